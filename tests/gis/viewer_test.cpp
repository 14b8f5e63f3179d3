/*
 * Exercises TViewerState: how screen pixels map to map coordinates, the full-extent zoom, the zoom
 * and drag modes, when a resize follows the whole extent, and when a paint actually happens. The
 * SquaresMap fixture counts every event through its handlers, sets the client size before adding
 * the layer, and reads the view as centre X, centre Y and Zoom. The tests drive the viewer only
 * through mouse, key, size and paint calls and then compare the view and the counters.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "map_fixture.h"
#include "platform/gis/viewer.h"

using namespace gis;
using namespace kestrin_test;

namespace {

constexpr TColor kCream = 0xF0FBFF;
constexpr TColor kRed = 255;

// The squares map (extent 0..60 x 0..30) in a 600 x 400 client: Zoom 10, centre (30, 15),
// with every event counted.
struct SquaresMap : testing::Test {
  MapFolder folder;
  TViewerState map;
  int afterPaints = 0, invalidations = 0, downs = 0, moves = 0;
  std::vector<int> drawn;  // records whose colour changed on a current picture

  void SetUp() override {
    map.OnAfterPaint = [this] { ++afterPaints; };
    map.OnInvalidate = [this] { ++invalidations; };
    map.OnMouseDown = [this](TMouseButton, TShiftState, int, int) { ++downs; };
    map.OnMouseMove = [this](TShiftState, int, int) { ++moves; };
    map.OnShapeDrawn = [this](const TGIS_Shape& s) { drawn.push_back(s.Uid()); };
    // The size is set before Add, so adding the layer fits its 60 x 30 extent into 600 x 400:
    // min(600/60, 400/30) = 10.
    map.SetClientSize(600, 400);
    auto layer = std::make_unique<TGIS_LayerSHP>();
    layer->Path = folder.Write("squares", kSquares);
    // This layer colour is what a full paint shows for every shape.
    layer->Params.Area.Color = kCream;
    map.Add(std::move(layer));
  }
  TGIS_LayerVector& Layer() { return map.Items(0); }
  void Click(TMouseButton b, int x, int y) {
    map.MouseDown(b, 0, x, y);
    map.MouseUp(b, 0, x, y);
  }
  // The button stays down; each caller releases it with MouseUp or cancels with EscapePressed.
  void Press(int x, int y, int toX, int toY) {
    map.MouseDown(mbLeft, ssLeft, x, y);
    map.MouseMove(ssLeft, toX, toY);
  }
  std::vector<double> View() { return {map.Center().X, map.Center().Y, map.Zoom()}; }
};

using V = std::vector<double>;

}  // namespace

TEST_F(SquaresMap, FullExtentCentresTheMapAtTheSmallerAxisScale) {
  EXPECT_EQ(View(), (V{30, 15, 10}));
  EXPECT_EQ(map.ZoomEx(), 1);
  struct Case {
    int w, h;
    double zoom;
  } cases[] = {{600, 400, 10}, {1200, 300, 10}, {120, 900, 2}, {0, 0, 1.0 / 60}, {0, 300, 1.0 / 60}};
  for (const Case& c : cases) {
    map.SetClientSize(c.w, c.h);
    map.FullExtent();
    EXPECT_EQ(View(), (V{30, 15, c.zoom})) << c.w << "x" << c.h;
    EXPECT_EQ(map.ZoomEx(), 1);
  }
}

TEST_F(SquaresMap, ScreenYRunsDownAndMapYUp) {
  struct Case {
    int x, y;
    TGIS_Point p;
  } cases[] = {{300, 200, {30, 15}}, {0, 0, {0, 35}}, {600, 400, {60, -5}}, {310, 190, {31, 16}}};
  for (const Case& c : cases) {
    EXPECT_EQ(map.ScreenToMap(c.x, c.y), c.p) << c.x << "," << c.y;
    TScreenPoint s = map.MapToScreen(c.p);
    // The reverse mapping must give back the exact pixel.
    EXPECT_EQ((V{s.X, s.Y}), (V{double(c.x), double(c.y)}));
  }
}

TEST_F(SquaresMap, ResizeKeepsCentreAndZoom) {
  map.SetClientSize(800, 600);
  EXPECT_EQ(View(), (V{30, 15, 10}));
  EXPECT_DOUBLE_EQ(map.ZoomEx(), 10 / (40.0 / 3));  // full extent at 800 x 600: min(800/60, 600/30)
  // A resize alone marks the picture for repainting.
  EXPECT_TRUE(map.PictureStale());
}

TEST_F(SquaresMap, TheWholeExtentStaysInViewThroughResizesUntilTheUserMovesTheView) {
  struct Size {
    int w, h;
    double fullZoom;
  } sizes[] = {{800, 600, 40.0 / 3}, {467, 700, 467.0 / 60}, {120, 900, 2}, {600, 400, 10}};
  auto resizeAll = [&](const char* what) {
    for (const Size& s : sizes) {
      map.SetClientSize(s.w, s.h);
      EXPECT_EQ(View(), (V{30, 15, s.fullZoom})) << what << " " << s.w << "x" << s.h;
      EXPECT_EQ(map.ZoomEx(), 1) << what;
    }
  };
  map.FullExtent();
  resizeAll("after FullExtent");

  // A drag abandoned with Esc leaves the whole extent in view, and it goes on following.
  map.SetMode(gisDrag);
  Press(300, 200, 350, 200);
  map.EscapePressed();
  map.MouseUp(mbLeft, 0, 350, 200);
  resizeAll("after an abandoned drag");

  // Once the user zooms or drags, a resize keeps the user's centre and Zoom.
  Press(300, 200, 350, 200);
  map.MouseUp(mbLeft, 0, 350, 200);
  map.SetClientSize(800, 600);
  EXPECT_EQ(View(), (V{25, 15, 10}));

  map.SetClientSize(600, 400);
  map.FullExtent();
  map.SetMode(gisZoom);
  // The zoom click moves the centre to map X 45 and doubles Zoom, and the resize to 300 x 300
  // keeps both.
  Click(mbLeft, 450, 200);
  map.SetClientSize(300, 300);
  EXPECT_EQ(View(), (V{45, 15, 20}));
}

TEST_F(SquaresMap, ZoomModeZoomsTwiceAtAClickOrToADraggedBox) {
  map.SetMode(gisZoom);
  // Pixel (450, 200) is map point (45, 15); a left click in zoom mode centres there and doubles
  // Zoom.
  Click(mbLeft, 450, 200);
  EXPECT_EQ(View(), (V{45, 15, 20}));
  EXPECT_DOUBLE_EQ(map.ZoomEx(), 2);

  map.FullExtent();
  Press(100, 100, 300, 200);
  ASSERT_TRUE(map.ZoomBox());
  EXPECT_EQ((std::vector<int>{map.ZoomBox()->Left, map.ZoomBox()->Top, map.ZoomBox()->Right, map.ZoomBox()->Bottom}),
            (std::vector<int>{100, 100, 300, 200}));
  EXPECT_EQ(View(), (V{30, 15, 10}));  // nothing moves before the button is released
  map.MouseUp(mbLeft, 0, 300, 200);
  EXPECT_FALSE(map.ZoomBox());
  EXPECT_EQ(View(), (V{20, 20, 30}));  // box 200 x 100 pixels into 600 x 400: x3, around (20, 20)

  map.FullExtent();
  Press(100, 100, 300, 200);
  // Esc drops the box, so the release after it zooms nothing.
  map.EscapePressed();
  map.MouseUp(mbLeft, 0, 300, 200);
  EXPECT_EQ(View(), (V{30, 15, 10}));

  Click(mbRight, 450, 200);  // only the left button zooms
  Click(mbMiddle, 450, 200);
  EXPECT_EQ(View(), (V{30, 15, 10}));
  EXPECT_EQ(downs, 5);  // every press reaches the handler
}

TEST_F(SquaresMap, ZoomStaysFiniteAfterManyClicks) {
  map.SetMode(gisZoom);
  // Doubling 2000 times would pass the largest double, so Zoom has to stop growing somewhere for
  // these checks to hold.
  for (int i = 0; i < 2000; ++i) Click(mbLeft, 300, 200);
  EXPECT_TRUE(std::isfinite(map.Zoom()) && map.Zoom() > 0);
  EXPECT_TRUE(std::isfinite(map.ZoomEx()) && map.ZoomEx() > 0);
  TGIS_Point p = map.ScreenToMap(0, 0);
  EXPECT_TRUE(std::isfinite(p.X) && std::isfinite(p.Y));
}

TEST_F(SquaresMap, DragModePansKeepsTheExtentInReachAndEscPutsItBack) {
  map.SetMode(gisDrag);
  // 100 pixels right and 50 up are 10 and 5 units at Zoom 10, so the centre moves from (30, 15) to
  // (20, 10).
  Press(300, 200, 400, 150);  // the map point under the mouse follows it
  EXPECT_EQ(View(), (V{20, 10, 10}));
  map.MouseMove(ssLeft, 1000000, 1000000);  // far off: the centre stops at the extent's corner
  EXPECT_EQ(View(), (V{0, 30, 10}));
  map.EscapePressed();
  EXPECT_EQ(View(), (V{30, 15, 10}));
  map.MouseMove(0, 400, 150);  // the drag is over
  EXPECT_EQ(View(), (V{30, 15, 10}));

  Press(300, 200, 350, 200);
  // The release point counts: 60 pixels right moves the centre 6 units, to 24.
  map.MouseUp(mbLeft, 0, 360, 200);
  EXPECT_EQ(View(), (V{24, 15, 10}));
  map.MouseMove(0, 0, 0);
  EXPECT_EQ(View(), (V{24, 15, 10}));

  Press(300, 200, 350, 200);
  map.SetMode(gisSelect);  // a mode change ends the drag where it stands
  map.MouseMove(ssLeft, 0, 200);
  // The press to 350 already moved the centre from 24 to 19; after the mode change the move to 0
  // changes nothing.
  EXPECT_EQ(View(), (V{19, 15, 10}));
}

TEST_F(SquaresMap, SelectModeMovesNothing) {
  // Without SetMode the viewer stays in its default mode, and a press, move and release leave the
  // view as it was.
  Press(300, 200, 400, 100);
  map.MouseUp(mbLeft, 0, 400, 100);
  EXPECT_EQ(View(), (V{30, 15, 10}));
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(moves, 1);
  EXPECT_FALSE(map.ZoomBox());
}

TEST_F(SquaresMap, OnePaintAfterManyViewChangesAndNoneWithoutOne) {
  EXPECT_TRUE(map.PictureStale());  // Add changed the view; nothing painted yet
  EXPECT_EQ(afterPaints, 0);
  EXPECT_TRUE(map.Paint());
  EXPECT_EQ(afterPaints, 1);
  EXPECT_EQ(map.FullPaintCount(), 1);
  for (int i = 0; i < Layer().ShapeCount(); ++i) EXPECT_EQ(map.ShownColor(Layer().Shape(i)), kCream);
  EXPECT_FALSE(map.Paint());  // an expose or a hint: nothing stale, no after-paint
  EXPECT_EQ(afterPaints, 1);

  map.FullExtent();  // the same view again still counts as a change
  // FullExtent and two resizes before one Paint still give a single after-paint.
  map.SetClientSize(700, 400);
  map.SetClientSize(700, 400);
  EXPECT_TRUE(map.Paint());
  EXPECT_EQ(afterPaints, 2);
  EXPECT_EQ(map.FullPaintCount(), 2);
}

TEST_F(SquaresMap, DrawRepaintsOneShapeInItsOwnColourAndRunsNothing) {
  map.Paint();
  TGIS_Shape& a = Layer().Shape(0);
  a.Params.Area.Color = kRed;
  a.Draw();
  a.Draw();  // already red: no pixel work
  EXPECT_EQ(map.ShownColor(a), kRed);
  EXPECT_EQ(map.ShownColor(Layer().Shape(1)), kCream);
  // Shape 0 has Uid 1, and the second Draw with an unchanged colour records nothing.
  EXPECT_EQ(drawn, std::vector<int>{1});
  EXPECT_EQ(afterPaints, 1);
  EXPECT_FALSE(map.PictureStale());

  // A full paint shows every shape in the layer's colour again, own colour or not.
  map.FullExtent();
  Layer().Shape(1).Params.Area.Color = kRed;
  Layer().Shape(1).Draw();  // on a stale picture: recorded, nothing to show yet
  EXPECT_EQ(drawn, std::vector<int>{1});
  // The full paint brings back the layer colour, though the shape's own colour is still red.
  map.Paint();
  EXPECT_EQ(map.ShownColor(a), kCream);
  EXPECT_EQ(map.ShownColor(Layer().Shape(1)), kCream);
}

TEST_F(SquaresMap, TheAfterPaintHandlerHighlightsOnTheFinishedPicture) {
  map.OnAfterPaint = [this] {
    ++afterPaints;
    // Drawing from inside the after-paint handler must neither mark the picture stale nor start
    // another paint.
    for (TGIS_Shape* s = Layer().FindFirst({-8.5e307, -8.5e307, 8.5e307, 8.5e307}, "ID_LO", Compare::Equal, "B"); s;
         s = Layer().FindNext()) {
      s->Params.Area.Color = kRed;
      s->Draw();
    }
  };
  map.Paint();
  EXPECT_EQ(map.ShownColor(Layer().Shape(1)), kRed);
  EXPECT_EQ(map.ShownColor(Layer().Shape(0)), kCream);
  EXPECT_EQ(afterPaints, 1);
  EXPECT_FALSE(map.PictureStale());
}

TEST(Viewer, EmptyMapPaintsNothingAndKeepsAFiniteZoom) {
  TViewerState map;
  int afterPaints = 0;
  map.OnAfterPaint = [&] { ++afterPaints; };
  EXPECT_TRUE(map.IsEmpty());
  // With no layer, Items throws out_of_range instead of returning a reference.
  EXPECT_THROW(map.Items(0), std::out_of_range);
  map.SetClientSize(300, 200);
  map.FullExtent();
  EXPECT_FALSE(map.Paint());
  EXPECT_EQ(afterPaints, 0);
  EXPECT_EQ(map.Zoom(), 1);
  EXPECT_EQ(map.ZoomEx(), 1);
  map.SetMode(gisZoom);
  map.MouseDown(mbLeft, 0, 10, 10);
  map.MouseUp(mbLeft, 0, 10, 10);
  EXPECT_EQ(map.Zoom(), 1);
}

TEST(Viewer, FlatOrPointExtentsStillGiveAFiniteZoom) {
  struct Case {
    const char* outline;
    double zoom;  // in a 100 x 50 client
  } cases[] = {
      {"shape\nring\n0 5\n10 5\n20 5\n", 5},    // flat: the width alone decides
      {"shape\nring\n3 0\n3 25\n3 10\n", 2},    // upright: the height alone
      {"shape\nring\n7 7\n7 7\n7 7\n7 7\n", 1},  // one point
  };
  for (const Case& c : cases) {
    MapFolder folder;
    TViewerState map;
    map.SetClientSize(100, 50);
    auto layer = std::make_unique<TGIS_LayerSHP>();
    layer->Path = folder.Write("flat", c.outline);
    map.Add(std::move(layer));
    EXPECT_EQ(map.Zoom(), c.zoom) << c.outline;
    EXPECT_EQ(map.ZoomEx(), 1);
    // A zero client on a degenerate extent must still give a finite, positive Zoom.
    map.SetClientSize(0, 0);
    map.FullExtent();
    EXPECT_TRUE(std::isfinite(map.Zoom()) && map.Zoom() > 0);
  }
}

TEST(Viewer, WholePlaneCoordinatesNeitherOverflowNorStall) {
  MapFolder folder;
  TViewerState map;
  map.SetClientSize(1000, 800);
  auto layer = std::make_unique<TGIS_LayerSHP>();
  // The extent is 3.4e308 wide, more than a double holds, yet Zoom must stay finite and the centre
  // must come out at (0, 0).
  layer->Path = folder.Write("huge", "shape big\nring\n-1.7e308 -1.7e308\n-1.7e308 1.7e308\n1.7e308 1.7e308\n1.7e308 -1.7e308\n");
  map.Add(std::move(layer));
  EXPECT_TRUE(std::isfinite(map.Zoom()) && map.Zoom() > 0);
  EXPECT_TRUE(std::isfinite(map.ZoomEx()));
  EXPECT_EQ(map.Center(), (TGIS_Point{0, 0}));
  EXPECT_NE(map.Items(0).FindFirst({-8.5e307, -8.5e307, 8.5e307, 8.5e307}, "ID_LO", Compare::Equal, "big"), nullptr);
  // Locate must find the shape at X = 1e308, far inside its huge ring.
  EXPECT_NE(map.Items(0).Locate({1e308, 0}, 0), nullptr);
}
