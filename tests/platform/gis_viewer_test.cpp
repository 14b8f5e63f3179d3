// The map control over the map state: input reaches the state's gestures before the
// control's events; the events fail as every handler does; the client size follows the
// control; a hint shows only at a point over the control.
#include "platform/vcl/gis_viewer.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace vcl;

namespace {

// One square, 0..10 on both axes, without any file.
class SquareLayer : public gis::TGIS_LayerVector {
 public:
  void Open() override {
    if (!IsOpen()) Fill({{"A", {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}}, {0}}});
  }
};

struct Window {
  TForm form{"Form"};
  TPanel* panel = form.Create<TPanel>("Panel");
  TGIS_ViewerWnd* map = form.Create<TGIS_ViewerWnd>("GIS");
  std::vector<std::string> events;
  Window() {
    panel->SetParent(&form);
    panel->SetBounds(20, 30, 300, 300);
    map->SetParent(panel);
    map->SetBounds(5, 6, 200, 100);
    map->Add(std::make_unique<SquareLayer>());
    map->OnAfterPaint = [this] { events.push_back("paint"); };
    map->OnMouseDown = [this](TMouseButton b, TShiftState s, int x, int y) {
      events.push_back("down " + std::to_string(b) + " " + std::to_string(s) + " " + std::to_string(x) + "," +
                       std::to_string(y));
    };
    map->OnMouseMove = [this](TShiftState, int x, int y) {
      events.push_back("move " + std::to_string(x) + "," + std::to_string(y));
    };
  }
};

class Recorder {
 public:
  Recorder() {
    Application().OnException = [this](const std::string& m) { messages.push_back(m); };
  }
  ~Recorder() { Application().OnException = nullptr; }
  std::vector<std::string> messages;
};

}  // namespace

TEST(MapControl, TheClientSizeFollowsTheControl) {
  Window w;
  EXPECT_EQ(w.map->Map().ClientWidth(), 200);
  EXPECT_EQ(w.map->Map().ClientHeight(), 100);
  w.map->SetBounds(0, 0, 640, 480);
  EXPECT_EQ(w.map->Map().ClientWidth(), 640);
  EXPECT_EQ(w.map->Map().ClientHeight(), 480);
}

TEST(MapControl, InputReachesTheMapsGesturesThenTheEvents) {
  Window w;
  w.map->FullExtent();
  const double zoom = w.map->Zoom();
  EXPECT_TRUE(w.map->Paint());
  EXPECT_FALSE(w.map->Paint());  // nothing stale: no second after-paint

  // A click in zoom mode zooms twice, and the press and the move still reach the events.
  w.map->SetMode(gisZoom);
  EXPECT_EQ(w.map->Map().Mode(), gisZoom);
  w.map->MouseDown(mbRight, ssShift, 100, 50);  // not the zoom button
  w.map->MouseUp(mbRight, ssShift, 100, 50);
  EXPECT_DOUBLE_EQ(w.map->Zoom(), zoom);
  w.map->MouseDown(mbLeft, 0, 100, 50);
  w.map->MouseMove(ssLeft, 101, 50);
  w.map->MouseUp(mbLeft, 0, 101, 50);
  EXPECT_DOUBLE_EQ(w.map->Zoom(), 2 * zoom);
  EXPECT_DOUBLE_EQ(w.map->ZoomEx(), 2);

  // Esc puts a dragged map back.
  w.map->SetMode(gisDrag);
  const gis::TGIS_Point centre = w.map->Map().Center();
  w.map->MouseDown(mbLeft, 0, 100, 50);
  w.map->MouseMove(ssLeft, 130, 50);
  EXPECT_NE(w.map->Map().Center(), centre);
  w.map->EscapePressed();
  EXPECT_EQ(w.map->Map().Center(), centre);
  w.map->Paint();

  EXPECT_EQ(w.events, (std::vector<std::string>{"paint", "down 1 1 100,50", "down 0 0 100,50", "move 101,50",
                                                "down 0 0 100,50", "move 130,50", "paint"}));
}

TEST(MapControl, AFailingEventGoesIntoTheCallerBeforeHandlesAndToTheErrorDisplayAfter) {
  struct Case {
    const char* what;
    std::function<void(Window&)> fail;  // makes one event throw
    std::function<void(Window&)> act;   // sets it off
  } cases[] = {
      {"after paint", [](Window& w) { w.map->OnAfterPaint = [] { throw std::runtime_error("after paint"); }; },
       [](Window& w) {
         w.map->FullExtent();
         w.map->Paint();
       }},
      {"mouse down",
       [](Window& w) { w.map->OnMouseDown = [](TMouseButton, TShiftState, int, int) { throw std::runtime_error("mouse down"); }; },
       [](Window& w) { w.map->MouseDown(mbLeft, 0, 1, 1); }},
      {"mouse move",
       [](Window& w) { w.map->OnMouseMove = [](TShiftState, int, int) { throw std::runtime_error("mouse move"); }; },
       [](Window& w) { w.map->MouseMove(0, 1, 1); }},
  };
  for (const Case& c : cases) {
    Window w;
    c.fail(w);
    EXPECT_THROW(c.act(w), std::runtime_error) << c.what;
    w.form.AllocateHandles();
    Recorder display;
    EXPECT_NO_THROW(c.act(w)) << c.what;
    EXPECT_EQ(display.messages, std::vector<std::string>{c.what});
  }
}

TEST(MapControl, AHintShowsOnlyAtAPointOverTheControl) {
  // The control lies at 25..224 x 36..135 in the form's client area.
  struct Case {
    TPoint at;
    bool showHint;
    const char* hint;
    bool shown;
  } cases[] = {
      {{25, 36}, true, "A", true},      {{224, 135}, true, "A", true}, {{225, 100}, true, "A", false},
      {{100, 136}, true, "A", false},   {{24, 100}, true, "A", false}, {{100, 100}, false, "A", false},
      {{100, 100}, true, "", false},
  };
  for (const Case& c : cases) {
    Window w;
    int notified = 0;
    w.map->OnHintActivated = [&] { ++notified; };
    w.map->Hint = c.hint;
    w.map->ShowHint = c.showHint;
    w.map->ActivateHint(c.at);
    EXPECT_EQ(bool(w.map->ShownHint()), c.shown) << c.at.X << "," << c.at.Y;
    EXPECT_EQ(notified, c.shown ? 1 : 0);
    if (!c.shown) continue;
    EXPECT_EQ(w.map->ShownHint()->At, c.at);
    EXPECT_EQ(w.map->ShownHint()->Text, "A");
    w.map->ShowHint = false;  // a later move that finds nothing takes it away
    EXPECT_FALSE(w.map->ShownHint());
  }
}
