// What the windows show, against what their descriptions say: the coordinate line above the
// map, the about box and the detail window, the whole map at start, and a walk over every
// property the descriptions set against what the renderer does with it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <utility>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/qt/application.h"
#include "platform/qt/renderer.h"
#include "support/fixture.h"
#include "support/startup_fixture.h"
#include "ui/Detail.h"
#include "ui/demo.h"
#include "ui/kestrin.h"

using kestrin_qt::FormRenderer;

namespace {

std::string ArtifactPath(const std::string& name) {
  std::filesystem::create_directories(KESTRIN_ARTIFACT_DIR);
  return std::string(KESTRIN_ARTIFACT_DIR) + "/" + name;
}

void Keep(const QImage& shot, const std::string& name) {
  const std::string file = ArtifactPath(name);
  EXPECT_TRUE(shot.save(QString::fromStdString(file), "PNG")) << file;
}

}  // namespace

// The line the map writes on every move, at the start view, deep in a zoom, far off the map
// and at the ends of what the map can show: each is shown whole in the field.
TEST(WindowLook, TheCoordinateLineShowsWholeAtEveryZoom) {
  const std::string huge = "1" + std::string(150, '0') + ".0000";
  struct Case {
    const char* what;
    std::string line;
    int minPixels;  // the smallest font size still acceptable for it
  } const cases[] = {
      {"start view", "LONG : 19.7362 | LAT : 48.6571, Zoom : 80.1706 | ZoomEx : 1.0000", 10},
      {"zoomed in", "LONG : 20.3321 | LAT : 49.3981, Zoom : 5644.6336 | ZoomEx : 64.0000", 10},
      {"negative and far off", "LONG : -1234.5678 | LAT : -987.6543, Zoom : 0.0021 | ZoomEx : 0.0001", 10},
      {"many digits", "LONG : -17654321.1234 | LAT : -4876543.9876, Zoom : 123456789.1234 | ZoomEx : 1048576.0000", 7},
      {"largest zoom", "LONG : 20.3321 | LAT : 49.3981, Zoom : " + huge + " | ZoomEx : " + huge, 1},
  };
  TKestrinForm form;
  FormRenderer renderer(form);
  renderer.Show();
  auto* field = qobject_cast<QLineEdit*>(renderer.Find("edCoord"));
  ASSERT_NE(field, nullptr);
  const int designPixels = QFontInfo(field->font()).pixelSize();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    form.edCoord->SetText(c.line);
    renderer.Sync();
    EXPECT_EQ(field->text().toStdString(), c.line);
    EXPECT_TRUE(kestrin_qt::LineEditShowsWhole(*field, field->font(), field->text(), field->size()))
        << field->font().pixelSize() << " px";
    EXPECT_GE(field->font().pixelSize(), c.minPixels);
    EXPECT_LE(field->font().pixelSize(), designPixels);
  }
  // A short text goes back to the field's own font.
  form.edCoord->SetText("LONG : 1.0000");
  renderer.Sync();
  EXPECT_EQ(field->font().pixelSize(), designPixels);
  // A field the user can reach scrolls as it always did: its font stays.
  form.Edit2->SetText(cases[3].line);
  renderer.Sync();
  EXPECT_EQ(renderer.Find("Edit2")->font().pixelSize(), designPixels);
}

// Start-up asks for the whole map while the map has its design width; the window's first
// layout narrows it. On screen the whole layer is in view, at ZoomEx 1.
TEST(WindowLook, TheMapShowsTheWholeLayerAtStart) {
  kestrin_test::StartupFolder start;
  TKestrinForm& form = start.Start();
  ASSERT_EQ(start.failure, "");
  FormRenderer renderer(form);
  renderer.Show();
  QCoreApplication::processEvents();  // the map paints from the event loop
  const gis::TViewerState& map = form.GIS->Map();
  ASSERT_FALSE(map.IsEmpty());
  EXPECT_LT(map.ClientWidth(), 500);
  EXPECT_EQ(renderer.Find("GIS")->width(), map.ClientWidth());
  const gis::TGIS_Extent layer = map.Items(0).Extent();
  const gis::TScreenPoint low = map.MapToScreen({layer.XMin, layer.YMin}), high = map.MapToScreen({layer.XMax, layer.YMax});
  EXPECT_GE(low.X, 0);
  EXPECT_LE(high.X, map.ClientWidth());
  EXPECT_GE(high.Y, 0);
  EXPECT_LE(low.Y, map.ClientHeight());
  EXPECT_DOUBLE_EQ(form.GIS->ZoomEx(), 1);
  // The coordinate line as the first move over the map writes it.
  const QWidget* canvas = renderer.Find("GIS");
  form.GIS->MouseMove(0, canvas->width() / 2, canvas->height() / 2);
  renderer.Sync();
  EXPECT_NE(form.edCoord->Text().find("| ZoomEx : 1.0000"), std::string::npos) << form.edCoord->Text();
  Keep(renderer.Window()->grab().toImage(), "start-map.png");
}

namespace {

// The left and right margins of the darkest pixels of an image's text, in the rows that have
// any.
std::pair<int, int> TextMargins(const QImage& image) {
  int left = image.width(), right = image.width();
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 96) {
        left = std::min(left, x);
        right = std::min(right, image.width() - 1 - x);
      }
  return {left, right};
}

}  // namespace

// The about box: no title, a tool window's frame, the credits centred in a memo without
// scroll bars, and an OK button with its glyph. The detail window: a tool window whose memo
// has its vertical scroll bar for good.
TEST(WindowLook, TheAboutBoxAndTheDetailWindowAsDescribed) {
  TDemoForm demo;
  FormRenderer about(demo);
  about.Show();
  QWidget* box = about.Window();
  EXPECT_TRUE(box->windowTitle().trimmed().isEmpty()) << box->windowTitle().toStdString();
  EXPECT_EQ(box->windowType(), Qt::Tool);
  EXPECT_FALSE(box->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  EXPECT_EQ(box->size(), QSize(347, 175));

  auto* memo = qobject_cast<QPlainTextEdit*>(about.Find("Memo1"));
  ASSERT_NE(memo, nullptr);
  EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_EQ(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  const auto [left, right] = TextMargins(memo->viewport()->grab().toImage());
  EXPECT_LT(left, memo->width());
  EXPECT_NEAR(left, right, 4) << "the credits are centred";

  auto* ok = qobject_cast<QPushButton*>(about.Find("BitBtn1"));
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->text(), "OK");
  EXPECT_FALSE(ok->icon().isNull());
  EXPECT_FALSE(ok->icon().pixmap(16).isNull());
  Keep(box->grab().toImage(), "about-box.png");

  TDetailForm detail;
  detail.Memo1->Lines.assign(60, "a line of the detail text");
  FormRenderer viewer(detail);
  viewer.Show();
  EXPECT_EQ(viewer.Window()->windowTitle(), "DetailForm");
  EXPECT_EQ(viewer.Window()->windowType(), Qt::Tool);
  auto* text = qobject_cast<QPlainTextEdit*>(viewer.Find("Memo1"));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_TRUE(text->verticalScrollBar()->isVisible());
  detail.Memo1->Lines = {""};
  viewer.Sync();
  EXPECT_TRUE(text->verticalScrollBar()->isVisible()) << "also with nothing to scroll";
  Keep(viewer.Window()->grab().toImage(), "detail-window.png");
}

namespace {

// What the renderer does with each property a window description sets. "drawn": the widget
// shows it; "model": the component model acts on it (layout, behaviour, data) and the widgets
// show the outcome; "none": it has no visible effect here, for the reason given.
struct Honoured {
  const char* cls;  // "TControl" rows hold for every control, "TForm" rows for every form
  const char* property;
  const char* how;
};

const Honoured kHonoured[] = {
    {"TControl", "Left", "drawn"},
    {"TControl", "Top", "drawn"},
    {"TControl", "Width", "drawn"},
    {"TControl", "Height", "drawn"},
    {"TControl", "Align", "model: the layout places the control; drawn at its place"},
    {"TControl", "Visible", "drawn"},
    {"TControl", "Enabled", "drawn"},
    {"TControl", "Color", "drawn"},
    {"TControl", "Hint", "drawn: a tooltip"},
    {"TControl", "ShowHint", "drawn: a tooltip"},
    {"TControl", "Font.Name", "drawn: Liberation faces of the same metrics"},
    {"TControl", "Font.Height", "drawn"},
    {"TControl", "Font.Color", "drawn"},
    {"TControl", "Font.Style", "drawn: bold"},
    {"TForm", "Caption", "drawn: the title; none shows a blank title"},
    {"TForm", "BorderStyle", "drawn: fixed, sizeable or tool-window frame"},
    {"TForm", "BorderIcons", "drawn: the frame's buttons"},
    {"TForm", "Position", "drawn: centred on the screen"},
    {"TForm", "Scaled", "drawn: positions are pixels at 96 dpi, never scaled by font"},
    {"TForm", "ClientWidth", "drawn"},
    {"TForm", "ClientHeight", "drawn"},
    {"TForm", "Visible", "model: a form appears only when it is shown"},
    {"TPanel", "Caption", "drawn"},
    {"TPanel", "BevelInner", "drawn"},
    {"TPanel", "BevelOuter", "drawn"},
    {"TLabel", "Caption", "drawn"},
    {"TEdit", "ReadOnly", "drawn"},
    {"TEdit", "BevelKind", "drawn: the flat bevel's frame"},
    {"TDBEdit", "DataSource", "model: the data link"},
    {"TDBEdit", "DataField", "model: the data link"},
    {"TMemo", "Lines.Strings", "drawn"},
    {"TMemo", "ReadOnly", "drawn"},
    {"TMemo", "Alignment", "drawn"},
    {"TMemo", "ScrollBars", "drawn: for good or not at all"},
    {"TListBox", "Items.Strings", "drawn"},
    {"TComboBox", "Style", "drawn: a drop-down list without free text"},
    {"TCheckBox", "Caption", "drawn"},
    {"TCheckBox", "Checked", "drawn"},
    {"TSpeedButton", "Caption", "drawn"},
    {"TSpeedButton", "Glyph", "drawn"},
    {"TSpeedButton", "Down", "drawn"},
    {"TSpeedButton", "GroupIndex", "model: the exclusive group; drawn through Down"},
    {"TBitBtn", "Kind", "drawn: caption and glyph; model: the modal result"},
    {"TStringGrid", "ColCount", "drawn"},
    {"TStringGrid", "RowCount", "drawn"},
    {"TStringGrid", "FixedCols", "drawn"},
    {"TStringGrid", "FixedRows", "drawn"},
    {"TStringGrid", "DefaultColWidth", "drawn"},
    {"TStringGrid", "DefaultRowHeight", "drawn"},
    {"TStringGrid", "Editing", "drawn: editable cells"},
    {"TStringGrid", "GradientCells", "drawn"},
    {"TTabSet", "Tabs.Strings", "drawn"},
    {"TTabSet", "TabIndex", "drawn"},
    {"TTabSet", "TabPosition", "drawn"},
    {"TTabSet", "SoftTop", "none: the desktop style draws every tab with a soft top"},
    {"TImage", "Picture", "drawn"},
    {"TImage", "Center", "drawn"},
    {"TDBNavigator", "DataSource", "model: the data link"},
    {"TDBNavigator", "VisibleButtons", "drawn"},
    {"TGIS_ViewerWnd", "Mode", "model: the mouse modes"},
    {"TGIS_ViewerWnd", "MouseButton", "model: the left button zooms and drags"},
    {"TGIS_ViewerWnd", "RestrictedDrag", "model: the map stays in reach"},
    {"TGIS_ViewerWnd", "InterruptByEsc", "model: Esc abandons a zoom box or a drag"},
    {"TGIS_ViewerWnd", "AutoCenter", "none: off, nothing is centred"},
    {"TGIS_ViewerWnd", "Cached", "drawn: the canvas keeps its picture between paints"},
    {"TGIS_ViewerWnd", "IncrementalPaint", "none: the whole picture is drawn at once, in a frame's time"},
    {"TGIS_ViewerWnd", "FullPaint", "drawn: every shape at every paint"},
    {"TGIS_ViewerWnd", "BigExtentMargin", "none: the map's reach is its extent"},
    {"TGIS_ViewerWnd", "SelectionWidth", "none: the window never selects a shape"},
    {"TGIS_ViewerWnd", "SelectionTransparency", "none: the window never selects a shape"},
    {"TGIS_ViewerWnd", "Renderer", "none: the canvas draws through Qt"},
};

// Components without a window: their settings are the model's alone.
bool NonVisual(const vcl::TComponent& c) { return dynamic_cast<const vcl::TNonVisual*>(&c) != nullptr; }

const Honoured* Find(const vcl::TComponent& c, const std::string& property) {
  const bool form = dynamic_cast<const vcl::TForm*>(&c) != nullptr;
  const bool control = dynamic_cast<const vcl::TControl*>(&c) != nullptr;
  for (const Honoured& h : kHonoured) {
    if (h.property != property) continue;
    const std::string cls = h.cls;
    if (cls == c.ClassName() || (form && cls == "TForm") || (control && cls == "TControl")) return &h;
    if (cls == "TEdit" && dynamic_cast<const vcl::TEdit*>(&c)) return &h;
  }
  return nullptr;
}

}  // namespace

// Every property the windows' descriptions set is one the renderer draws, leaves to the
// model, or has a stated reason to leave undrawn; a property nobody decided on fails here.
TEST(WindowLook, EveryDescribedPropertyIsHonoured) {
  TKestrinForm main;
  TDemoForm demo;
  TDetailForm detail;
  for (const vcl::TForm* form : std::initializer_list<const vcl::TForm*>{&main, &demo, &detail}) {
    ASSERT_FALSE(form->DesignProperties.empty()) << form->Name();
    for (const auto& [component, property] : form->DesignProperties) {
      if (NonVisual(*component)) continue;
      EXPECT_NE(Find(*component, property), nullptr)
          << form->Name() << ": " << component->Name() << " (" << component->ClassName() << ")." << property
          << " is set by the description; say what the renderer does with it";
    }
  }
}
