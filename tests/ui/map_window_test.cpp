// The map of forest regions in the main window, headless: the sample map at 1000 x 800 shown
// whole, on a copy of the sample site database, with the region lists and the altitude
// caption that start-up fills. Clicks and moves go in as the renderer feeds them, through
// the map control and its state; paints run as the event loop would run them.
#include <gtest/gtest.h>
#include <shapefil.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/vcl/number_text.h"
#include "support/fixture.h"
#include "ui/kestrin.h"
#include "ui_fixture.h"

using kestrin_test::ErrorDisplay;
using vcl::gisDrag;
using vcl::gisSelect;
using vcl::gisZoom;
using vcl::mbLeft;
using vcl::mbRight;

namespace {

const std::string kChosen = "17.01.00";
const std::string kChosenName = "Slovenské rudohorie – západ";
const std::string kStart = "01.01.00";     // the region the window starts on
const std::string kNotInList = "99.01.00";  // on the map, not in table LO

// Client pixels of the sample map at 1000 x 800, shown whole.
struct Pixel {
  int x, y;
};
constexpr Pixel kInChosen{590, 467};    // inside 17.01.00
constexpr Pixel kInOther{700, 300};     // inside 23.01.00
constexpr Pixel kInNotInList{731, 516};  // inside 99.01.00
constexpr Pixel kInBlank{890, 516};     // inside the region with an empty code
constexpr Pixel kOutside{500, 50};      // above the whole map

}  // namespace

class MapWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string sample = KESTRIN_SAMPLE_DIR;
    for (const char* file : {"stanoviste.mdb", "stanoviste.shp", "stanoviste.shx", "stanoviste.dbf"})
      std::filesystem::copy_file(sample + "/" + file, odbc_.Dir() + "/" + file);
    odbc_.Connect("STANOVISTE", odbc_.Dir() + "/stanoviste.mdb");
    form_ = NewWindow();
    TKestrinForm& w = *form_;
    w.LoadMapLayer();
    kestrin_test::FillSampleInputs(w);
    w.Edit1->SetText(kStart);
    w.AllocateHandles();
    // The event loop's first paint of the map.
    w.GIS->Paint();
    afterPaints_ = 0;
  }

  // A window as start-up leaves it before its map layer: application folder, region lists,
  // altitude caption, and a map of 1000 x 800 pixels. Counts the after-paint handler's runs.
  std::unique_ptr<TKestrinForm> NewWindow() {
    auto form = std::make_unique<TKestrinForm>();
    TKestrinForm& w = *form;
    w.ApplicationFolder = odbc_.Dir();
    db::TQuery q;
    q.DatabaseName = "STANOVISTE";
    q.SQL = {"SELECT DISTINCT ID_LO, NAZOV FROM LO ORDER BY ID_LO"};
    for (q.Open(); !q.Eof(); q.Next()) {
      w.ZoznamID_LO.push_back(q.FieldByName("ID_LO").AsString());
      w.ZoznamNAZOV_LO.push_back(q.FieldByName("NAZOV").AsString());
    }
    w.NMVLabel = w.LabelListBox->Items.at(0);
    w.GIS->SetBounds(w.GIS->Left, w.GIS->Top, 1000, 800);
    w.GIS->OnAfterPaint = [this, handler = w.GIS->OnAfterPaint] {
      ++afterPaints_;
      handler();
    };
    return form;
  }

  TKestrinForm& W() { return *form_; }
  std::string NameOf(const std::string& code) {
    for (size_t i = 0; i < W().ZoznamID_LO.size(); ++i)
      if (W().ZoznamID_LO[i] == code) return W().ZoznamNAZOV_LO.at(i);
    throw std::runtime_error("no region " + code);
  }
  void LoadMapLayer(TKestrinForm& w) { w.LoadMapLayer(); }
  void ShowRegion(const std::string& id, bool setAltitude) { W().ShowRegion(id, setAltitude); }
  void Exec(const std::string& sql) { kestrin_test::ExecSql(odbc_.Dir() + "/stanoviste.mdb", sql); }
  std::string MapFile(const std::string& ext) { return odbc_.Dir() + "/stanoviste" + ext; }

  // A press and release, as the renderer feeds a click.
  void Click(Pixel p, vcl::TMouseButton button = mbLeft) {
    W().GIS->MouseDown(button, 0, p.x, p.y);
    W().GIS->MouseUp(button, 0, p.x, p.y);
  }
  void Move(Pixel p) { W().GIS->MouseMove(0, p.x, p.y); }

  gis::TGIS_LayerVector& Layer() { return W().GIS->Items(0); }
  gis::TGIS_Shape& ShapeOf(const std::string& code) {
    for (int i = 0; i < Layer().ShapeCount(); ++i)
      if (Layer().Shape(i).IdLo() == code) return Layer().Shape(i);
    throw std::runtime_error("no shape " + code);
  }
  // The code of every shape shown red.
  std::vector<std::string> Red() {
    std::vector<std::string> red;
    for (int i = 0; i < Layer().ShapeCount(); ++i)
      if (W().GIS->Map().ShownColor(Layer().Shape(i)) == vcl::clRed) red.push_back(Layer().Shape(i).IdLo());
    return red;
  }
  // Every region with a code shown cream but `chosen`, which is red.
  void ExpectHighlight(const std::string& chosen) {
    for (int i = 0; i < Layer().ShapeCount(); ++i) {
      const gis::TGIS_Shape& s = Layer().Shape(i);
      if (s.IdLo().empty()) continue;
      EXPECT_EQ(W().GIS->Map().ShownColor(s), s.IdLo() == chosen ? vcl::clRed : vcl::clCream) << s.IdLo();
    }
  }

  // What a map action may change besides the coordinates: the region, altitude and every
  // other input, the region header and the picture.
  struct State {
    std::vector<std::string> texts;
    std::vector<std::optional<gis::TColor>> colors;
    bool operator==(const State&) const = default;
  };
  State Snapshot() {
    State s;
    for (int n = 1; n <= 14; ++n) s.texts.push_back(W().Edit(n)->Text());
    s.texts.push_back(W().Label8->Caption);
    s.texts.push_back(W().Label19->Caption);
    for (int i = 0; i < Layer().ShapeCount(); ++i) s.colors.push_back(W().GIS->Map().ShownColor(Layer().Shape(i)));
    return s;
  }

  int afterPaints_ = 0;

 private:
  kestrin_test::OdbcFixture odbc_;
  std::unique_ptr<TKestrinForm> form_;
};

TEST_F(MapWindowTest, AClickInARegionPicksItShowsItAndWritesThePoint) {
  auto& w = W();
  ErrorDisplay errors;
  Click(kInChosen);
  EXPECT_EQ(w.Edit1->Text(), kChosen);
  EXPECT_EQ(w.Label8->Caption, kChosenName);
  EXPECT_EQ(w.Label19->Caption, "nadmorská výška: 300 - 1300");
  EXPECT_EQ(w.Edit2->Text(), "800");
  ExpectHighlight(kChosen);
  // The map point under the pixel: Y into the latitude, X into the longitude.
  EXPECT_EQ(w.Edit15->Text(), "48.3776");
  EXPECT_EQ(w.Edit16->Text(), "20.2017");
  EXPECT_TRUE(errors.messages.empty());
}

TEST_F(MapWindowTest, ClicksThatPickNothingNewWriteAtMostTheCoordinates) {
  auto& w = W();
  Click(kInChosen);
  w.Edit2->SetText("1000");
  struct Case {
    const char* what;
    vcl::TGIS_ViewerMode mode;
    Pixel at;
    bool coordinates;
  } cases[] = {
      {"the region already chosen", gisSelect, {592, 470}, true},
      {"outside every region", gisSelect, kOutside, true},
      {"zoom mode", gisZoom, kInOther, false},
      {"drag mode", gisDrag, kInOther, false},
  };
  for (const Case& c : cases) {
    w.GIS->SetMode(c.mode);
    w.GIS->FullExtent();
    w.GIS->Paint();
    const State before = Snapshot();
    const std::string lat = w.Edit15->Text(), lon = w.Edit16->Text();
    const gis::TGIS_Point p = w.GIS->ScreenToMap(c.at.x, c.at.y);
    w.GIS->MouseDown(mbLeft, 0, c.at.x, c.at.y);
    EXPECT_EQ(Snapshot(), before) << c.what;
    EXPECT_EQ(w.Edit2->Text(), "1000") << c.what;
    if (c.coordinates) {
      EXPECT_NE(w.Edit15->Text(), lat) << c.what;
      EXPECT_NEAR(double(vcl::StrToFloat(w.Edit15->Text())), p.Y, 0.5e-4) << c.what;
      EXPECT_NEAR(double(vcl::StrToFloat(w.Edit16->Text())), p.X, 0.5e-4) << c.what;
    } else {
      EXPECT_EQ(w.Edit15->Text(), lat) << c.what;
      EXPECT_EQ(w.Edit16->Text(), lon) << c.what;
    }
    w.GIS->MouseUp(mbLeft, 0, c.at.x, c.at.y);
  }
}

TEST_F(MapWindowTest, AnyButtonPicksInSelectModeAndOnlyThere) {
  auto& w = W();
  Click(kInOther, mbRight);
  EXPECT_EQ(w.Edit1->Text(), "23.01.00");
  w.btnZoom->Click();
  Click(kInChosen, mbRight);
  EXPECT_EQ(w.Edit1->Text(), "23.01.00");
  w.btnSelect->Click();
  Click(kInChosen, vcl::mbMiddle);
  EXPECT_EQ(w.Edit1->Text(), kChosen);
}

TEST_F(MapWindowTest, AMoveShowsTheRegionsHintAndTheCoordinateLine) {
  auto& w = W();
  vcl::Application().HintColor = vcl::clInfoBk;
  Move(kInChosen);
  EXPECT_EQ(w.GIS->Hint, "17.01.00 - " + kChosenName);
  EXPECT_TRUE(w.GIS->ShowHint);
  EXPECT_EQ(vcl::Application().HintColor, vcl::clBlack);
  ASSERT_TRUE(w.GIS->ShownHint());
  // A point of the main window's client area, not of the map's.
  EXPECT_EQ(w.GIS->ShownHint()->At, (vcl::TPoint{kInChosen.x + 10, kInChosen.y + 90}));
  EXPECT_EQ(w.GIS->ShownHint()->Text, w.GIS->Hint);

  // A region whose hint point falls right of the map: the hint is set but not shown.
  const int shown = w.GIS->HintActivations;
  Move({995, 270});
  EXPECT_EQ(w.GIS->Hint, "22.01.00 - " + NameOf("22.01.00"));
  EXPECT_EQ(w.GIS->HintActivations, shown);

  Move(kInNotInList);
  EXPECT_EQ(w.GIS->Hint, kNotInList);

  // In the other modes the hint stays as it was; the coordinate line follows every move.
  for (auto* button : {w.btnZoom, w.btnDrag}) {
    button->Click();
    Move(kOutside);
    EXPECT_EQ(w.GIS->Hint, kNotInList) << button->Name();
    EXPECT_TRUE(w.GIS->ShowHint) << button->Name();
  }
  w.btnSelect->Click();
  Move(kOutside);
  EXPECT_EQ(w.GIS->Hint, "");
  EXPECT_FALSE(w.GIS->ShowHint);
  EXPECT_FALSE(w.GIS->ShownHint());
}

TEST_F(MapWindowTest, TheCoordinateLineIsTheOnlyThingAMoveWritesOutsideSelectMode) {
  auto& w = W();
  for (auto* button : {w.btnZoom, w.btnDrag}) {
    button->Click();
    w.edCoord->SetText("");
    const State before = Snapshot();
    const std::string lat = w.Edit15->Text(), lon = w.Edit16->Text();
    Move({613, 287});
    EXPECT_EQ(w.edCoord->Text(), "LONG : 20.3321 | LAT : 49.3981, Zoom : 176.3948 | ZoomEx : 1.0000") << button->Name();
    EXPECT_EQ(Snapshot(), before) << button->Name();
    EXPECT_EQ(w.Edit15->Text() + w.Edit16->Text(), lat + lon) << button->Name();
  }
}

TEST_F(MapWindowTest, ARegionOutsideTheListShowsItsCodeAloneAndNoRange) {
  auto& w = W();
  Click(kInNotInList);
  EXPECT_EQ(w.Edit1->Text(), kNotInList);
  EXPECT_EQ(w.Label8->Caption, "");
  EXPECT_EQ(w.Label19->Caption, "nadmorská výška:  - ");
  EXPECT_EQ(w.Edit2->Text(), "0");
  ExpectHighlight(kNotInList);
}

TEST_F(MapWindowTest, NoRealCodesHighlightTouchesTheRegionWithoutCode) {
  gis::TGIS_Shape& blank = ShapeOf("");
  for (Pixel p : {kInChosen, kInNotInList}) {
    Click(p);
    W().GIS->FullExtent();
    W().GIS->Paint();
    EXPECT_FALSE(blank.Params.Area.Color) << p.x;
  }
  // Picked itself, its empty code is the region, and it alone is red.
  Click(kInBlank);
  EXPECT_EQ(W().Edit1->Text(), "");
  EXPECT_EQ(Red(), std::vector<std::string>{""});
}

TEST_F(MapWindowTest, OnlyAChangeOfViewRepaintsAndBlanksTheRange) {
  auto& w = W();
  Click(kInChosen);
  ASSERT_EQ(w.Label19->Caption, "nadmorská výška: 300 - 1300");
  // Repaints without a change of view (an expose, a hint) run nothing.
  w.GIS->Paint();
  EXPECT_EQ(afterPaints_, 0);
  EXPECT_EQ(w.Label19->Caption, "nadmorská výška: 300 - 1300");

  w.btnFullExtent->Click();
  EXPECT_EQ(afterPaints_, 0);  // not inside the handler: at the next paint
  w.GIS->Paint();
  EXPECT_EQ(afterPaints_, 1);
  EXPECT_EQ(w.Label19->Caption, "");
  EXPECT_EQ(w.Label8->Caption, kChosenName);
  ExpectHighlight(kChosen);

  // Many changes, one paint.
  w.btnZoom->Click();
  Click({400, 400});
  w.GIS->SetBounds(w.GIS->Left, w.GIS->Top, 900, 700);
  w.btnFullExtent->Click();
  w.GIS->Paint();
  w.GIS->Paint();
  EXPECT_EQ(afterPaints_, 2);
  ExpectHighlight(kChosen);
}

TEST_F(MapWindowTest, TheLayerSetUpPaintsNothing) {
  auto w = NewWindow();
  afterPaints_ = 0;
  w->btnZoom->Click();
  LoadMapLayer(*w);
  EXPECT_EQ(afterPaints_, 0);
  EXPECT_EQ(w->GIS->Map().FullPaintCount(), 0);
  EXPECT_TRUE(w->GIS->Map().PictureStale());
  // Select mode with its button down, the whole map in view, cream.
  EXPECT_EQ(w->GIS->Mode(), gisSelect);
  EXPECT_TRUE(w->btnSelect->Down);
  EXPECT_FALSE(w->btnZoom->Down);
  EXPECT_DOUBLE_EQ(w->GIS->ZoomEx(), 1);
  EXPECT_EQ(w->GIS->Items(0).Name, "LO");
  EXPECT_EQ(w->GIS->Items(0).Params.Area.Color, vcl::clCream);
  w->GIS->Paint();
  EXPECT_EQ(afterPaints_, 1);
}

// Start-up asks for the whole map while the map still has its design size; the window's first
// layout then narrows the map panel to half the window. The whole layer stays in view through
// it, while a view the user chose stays as it is through a later resize.
TEST_F(MapWindowTest, TheWholeMapStaysInViewThroughTheFirstLayout) {
  auto w = NewWindow();  // its map is larger than the window's layout leaves it
  LoadMapLayer(*w);
  const gis::TGIS_Extent layer = w->GIS->Items(0).Extent();
  auto wholeInView = [&] {
    const gis::TViewerState& map = w->GIS->Map();
    const gis::TScreenPoint low = map.MapToScreen({layer.XMin, layer.YMin}), high = map.MapToScreen({layer.XMax, layer.YMax});
    return low.X >= 0 && high.X <= map.ClientWidth() && high.Y >= 0 && low.Y <= map.ClientHeight();
  };
  for (int outerWidth : {994, 1000, 980}) {
    w->Resize(outerWidth);
    EXPECT_LT(w->Panel2->Width, 500) << outerWidth;
    EXPECT_TRUE(wholeInView()) << outerWidth;
    EXPECT_DOUBLE_EQ(w->GIS->ZoomEx(), 1) << outerWidth;
  }
  w->btnZoom->Click();
  w->GIS->MouseDown(mbLeft, 0, 200, 300);
  w->GIS->MouseUp(mbLeft, 0, 200, 300);
  const gis::TGIS_Point centre = w->GIS->Map().Center();
  const double zoom = w->GIS->Zoom();
  w->Resize(1100);
  EXPECT_EQ(w->GIS->Map().Center(), centre);
  EXPECT_EQ(w->GIS->Zoom(), zoom);
}

TEST_F(MapWindowTest, ACodeWithQuotesIsAValueThatMatchesNoRegion) {
  ErrorDisplay errors;
  W().Edit1->SetText("x' OR ID_LO <> '");
  W().GIS->FullExtent();
  W().GIS->Paint();
  EXPECT_TRUE(Red().empty());
  EXPECT_TRUE(errors.messages.empty());
  ShowRegion(kChosen, false);
  EXPECT_EQ(Red(), std::vector<std::string>{kChosen});
}

TEST_F(MapWindowTest, AFailingRegionCascadeIsShownAndTheCoordinatesAreStillWritten) {
  auto& w = W();
  Exec("DROP TABLE LT");
  ErrorDisplay errors;
  Click(kInChosen);
  EXPECT_EQ(w.Edit1->Text(), kChosen);
  EXPECT_FALSE(errors.messages.empty());
  EXPECT_EQ(w.Edit15->Text(), "48.3776");
  EXPECT_EQ(w.Edit16->Text(), "20.2017");
}

namespace {

int RecordCount(const std::string& base) {
  DBFHandle dbf = DBFOpen((base + ".dbf").c_str(), "rb");
  const int n = DBFGetRecordCount(dbf);
  DBFClose(dbf);
  return n;
}

// Writes the .dbf anew with one field and `extra` rows more than it had.
void WriteDbf(const std::string& base, const char* field, DBFFieldType type, int extra) {
  const int records = RecordCount(base) + extra;
  std::filesystem::remove(base + ".dbf");
  DBFHandle dbf = DBFCreate((base + ".dbf").c_str());
  DBFAddField(dbf, field, type, 10, 0);
  for (int i = 0; i < records; ++i) DBFWriteStringAttribute(dbf, i, 0, "1");
  DBFClose(dbf);
}

// Replaces the .shp and .shx by a point file of as many records as the sample.
void WritePoints(const std::string& base) {
  const int n = RecordCount(base);
  SHPHandle shp = SHPCreate(base.c_str(), SHPT_POINT);
  for (int i = 0; i < n; ++i) {
    double x = 17, y = 48;
    SHPObject* o = SHPCreateSimpleObject(SHPT_POINT, 1, &x, &y, nullptr);
    SHPWriteObject(shp, -1, o);
    SHPDestroyObject(o);
  }
  SHPClose(shp);
}

void Resize(const std::string& path, std::uintmax_t size) { std::filesystem::resize_file(path, size); }

}  // namespace

TEST_F(MapWindowTest, ABadLayerFileFailsOnceNamingItAndLeavesTheMapEmptyAndIdle) {
  const std::string base = MapFile("");
  struct Case {
    const char* what;
    const char* file;
    std::function<void()> damage;
  } cases[] = {
      {"shp missing", ".shp", [&] { std::filesystem::remove(base + ".shp"); }},
      {"shx missing", ".shx", [&] { std::filesystem::remove(base + ".shx"); }},
      {"dbf missing", ".dbf", [&] { std::filesystem::remove(base + ".dbf"); }},
      {"shp empty", ".shp", [&] { Resize(base + ".shp", 0); }},
      {"shx empty", ".shx", [&] { Resize(base + ".shx", 0); }},
      {"dbf empty", ".dbf", [&] { Resize(base + ".dbf", 0); }},
      {"shp truncated", ".shp", [&] { Resize(base + ".shp", 150); }},
      {"shx truncated", ".shx", [&] { Resize(base + ".shx", 104); }},
      {"dbf truncated", ".dbf", [&] { Resize(base + ".dbf", 70); }},
      {"no ID_LO", ".dbf", [&] { WriteDbf(base, "KOD", FTString, 0); }},
      {"numeric ID_LO", ".dbf", [&] { WriteDbf(base, "ID_LO", FTInteger, 0); }},
      {"record counts differ", ".dbf", [&] { WriteDbf(base, "ID_LO", FTString, 1); }},
      {"points", ".shp", [&] { WritePoints(base); }},
      {"NaN vertex", ".shp", [&] {
         std::fstream f(base + ".shp", std::ios::in | std::ios::out | std::ios::binary);
         const double nan = std::nan("");
         f.seekp(156);
         f.write(reinterpret_cast<const char*>(&nan), sizeof nan);
       }},
  };
  const std::string sample = KESTRIN_SAMPLE_DIR;
  for (const Case& c : cases) {
    for (const char* ext : {".shp", ".shx", ".dbf"})
      std::filesystem::copy_file(sample + "/stanoviste" + ext, base + ext,
                                 std::filesystem::copy_options::overwrite_existing);
    c.damage();
    auto w = NewWindow();
    std::string message;
    try {
      LoadMapLayer(*w);
    } catch (const std::exception& e) {
      message = e.what();
    }
    EXPECT_NE(message.find(base + c.file), std::string::npos) << c.what << ": " << message;
    EXPECT_TRUE(w->GIS->IsEmpty()) << c.what;

    // The mouse handlers do nothing; the region field still names and ranges its region.
    w->AllocateHandles();
    ErrorDisplay errors;
    w->GIS->MouseMove(0, kInChosen.x, kInChosen.y);
    w->GIS->MouseDown(mbLeft, 0, kInChosen.x, kInChosen.y);
    EXPECT_EQ(w->edCoord->Text() + w->Edit1->Text() + w->Edit15->Text() + w->Edit16->Text(), "") << c.what;
    EXPECT_FALSE(w->GIS->ShowHint) << c.what;
    EXPECT_TRUE(errors.messages.empty()) << c.what;
    w->Edit1->SetText(kChosen);
    EXPECT_EQ(w->Label8->Caption, kChosenName) << c.what;
    EXPECT_EQ(w->Edit2->Text(), "800") << c.what;
  }
}
