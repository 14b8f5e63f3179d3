// The main window's map handlers fed through the map control, as the renderer feeds them, with
// mouse positions out to the ends of the integer range: a window system may report any of
// them, and none may overflow in the handlers' own arithmetic (this executable also runs under
// the sanitizers).
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include "map_fixture.h"
#include "platform/gis/layer.h"
#include "support/fixture.h"
#include "ui/kestrin.h"

using namespace kestrin_test;

TEST(MapWindowInput, EveryMousePositionReachesTheHandlersWithoutOverflow) {
  // A region over the whole plane: every position, however far off, lies in it, so every move
  // computes the hint's place.
  MapFolder folder;
  TKestrinForm w;
  DetachChangeHandlers(w);
  w.GIS->SetBounds(w.GIS->Left, w.GIS->Top, 1000, 800);
  auto layer = std::make_unique<gis::TGIS_LayerSHP>();
  layer->Path =
      folder.Write("plane", "shape big\nring\n-1.7e308 -1.7e308\n-1.7e308 1.7e308\n1.7e308 1.7e308\n1.7e308 -1.7e308\n");
  w.GIS->Add(std::move(layer));
  w.AllocateHandles();

  constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
  struct Case {
    int x, y;
  } cases[] = {{kMax, kMax}, {kMax - 9, kMax - 89}, {kMax - 10, kMax - 90}, {kMin, kMin}, {kMax, kMin}, {kMin, kMax}};
  vcl::TSpeedButton* modes[] = {w.btnSelect, w.btnZoom, w.btnDrag};
  for (vcl::TSpeedButton* mode : modes) {
    for (const Case& c : cases) {
      SCOPED_TRACE(mode->Name() + " at " + std::to_string(c.x) + ", " + std::to_string(c.y));
      mode->Click();
      w.GIS->FullExtent();
      w.edCoord->SetText("");
      w.GIS->MouseMove(0, c.x, c.y);
      EXPECT_EQ(w.edCoord->Text().rfind("LONG : ", 0), 0u);
      if (mode == w.btnSelect) {
        EXPECT_EQ(w.GIS->Hint, "big");
        EXPECT_TRUE(w.GIS->ShowHint);
        // The hint's place lies far outside the map: nothing is shown.
        EXPECT_FALSE(w.GIS->ShownHint());
      }
      w.GIS->MouseDown(vcl::mbLeft, vcl::ssLeft, c.x, c.y);
      w.GIS->MouseMove(vcl::ssLeft, c.y, c.x);
      w.GIS->MouseUp(vcl::mbLeft, 0, c.y, c.x);
      if (mode == w.btnSelect) {
        EXPECT_EQ(w.Edit1->Text(), "big");
      }
    }
  }
}
