// The map canvas on the window as the program opens it on the sample folder: the picture
// drawn from the event loop, mouse and Esc into the map, the region hint, and no failure
// reaching Qt.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <QWindow>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/qt/renderer.h"
#include "platform/vcl/number_text.h"
#include "support/startup_fixture.h"
#include "ui/kestrin.h"

namespace {

const gis::TGIS_Point kInStart{20.2, 48.38};  // inside 17.01.00, the region of the sample's first stand
const gis::TGIS_Point kInOther{17.4, 48.62};  // inside 01.01.00
const QColor kCream(0xFF, 0xFB, 0xF0), kRed(0xFF, 0, 0);

struct MapOnScreen {
  kestrin_test::StartupFolder start;
  TKestrinForm& form;
  std::vector<std::string> messages;
  std::unique_ptr<kestrin_qt::FormRenderer> renderer;
  QWidget* canvas = nullptr;

  MapOnScreen() : form(start.Start()) {
    vcl::Application().OnException = [this](const std::string& m) { messages.push_back(m); };
    renderer = std::make_unique<kestrin_qt::FormRenderer>(form);
    renderer->Show();
    canvas = renderer->Find("GIS");
    QCoreApplication::processEvents();  // the first paint of the map, from the event loop
  }
  ~MapOnScreen() {
    renderer.reset();
    vcl::Application().OnException = nullptr;
  }
  QPoint At(const gis::TGIS_Point& p) const {
    const gis::TScreenPoint s = form.GIS->Map().MapToScreen(p);
    return QPoint(static_cast<int>(std::lround(s.X)), static_cast<int>(std::lround(s.Y)));
  }
  QColor Pixel(const gis::TGIS_Point& p) const { return canvas->grab().toImage().pixelColor(At(p)); }
};

}  // namespace

TEST(MapCanvas, TheZoomButtonReleasesTheSelectButtonAndSwitchesTheMode) {
  MapOnScreen w;
  auto* zoom = static_cast<QToolButton*>(w.renderer->Find("btnZoom"));
  auto* select = static_cast<QToolButton*>(w.renderer->Find("btnSelect"));
  ASSERT_TRUE(select->isChecked());
  QTest::mouseClick(zoom, Qt::LeftButton);
  EXPECT_TRUE(w.form.btnZoom->Down);
  EXPECT_FALSE(w.form.btnSelect->Down);
  EXPECT_TRUE(zoom->isChecked());
  EXPECT_FALSE(select->isChecked());
  EXPECT_EQ(w.form.GIS->Mode(), vcl::gisZoom);
}

TEST(MapCanvas, APressReachesThePickAndTheChosenRegionTurnsRed) {
  MapOnScreen w;
  ASSERT_EQ(w.start.failure, "");
  ASSERT_FALSE(w.form.GIS->IsEmpty());
  EXPECT_EQ(w.form.GIS->Map().FullPaintCount(), 1);
  ASSERT_EQ(w.form.Edit1->Text(), "17.01.00");
  EXPECT_EQ(w.Pixel(kInStart), kRed);
  EXPECT_EQ(w.Pixel(kInOther), kCream);

  QTest::mouseClick(w.canvas, Qt::LeftButton, {}, w.At(kInOther));
  EXPECT_EQ(w.form.Edit1->Text(), "01.01.00");
  EXPECT_EQ(w.form.Edit2->Text(), "225");
  EXPECT_NEAR(double(vcl::StrToFloat(w.form.Edit15->Text())), kInOther.Y, 2 / w.form.GIS->Zoom());
  EXPECT_NEAR(double(vcl::StrToFloat(w.form.Edit16->Text())), kInOther.X, 2 / w.form.GIS->Zoom());
  QCoreApplication::processEvents();
  EXPECT_EQ(w.Pixel(kInOther), kRed);
  EXPECT_EQ(w.Pixel(kInStart), kCream);
  // The recolouring drew on the current picture: no full paint ran for it.
  EXPECT_EQ(w.form.GIS->Map().FullPaintCount(), 1);
  EXPECT_TRUE(w.messages.empty());
}

TEST(MapCanvas, AHoverShowsTheRegionsHintInWhiteOnBlack) {
  MapOnScreen w;
  vcl::Application().HintColor = vcl::clInfoBk;
  QTest::mouseMove(w.canvas, w.At(kInOther));
  QCoreApplication::processEvents();
  EXPECT_EQ(vcl::Application().HintColor, vcl::clBlack);
  ASSERT_TRUE(QToolTip::isVisible());
  EXPECT_EQ(QToolTip::text().toStdString(), "01.01.00 - Záhorská nížina");
  EXPECT_EQ(QToolTip::palette().color(QPalette::ToolTipBase), QColor(Qt::black));
  EXPECT_EQ(QToolTip::palette().color(QPalette::ToolTipText), QColor(Qt::white));
  // Off every region the hint goes.
  QTest::mouseMove(w.canvas, QPoint(2, 2));
  EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000));
}

TEST(MapCanvas, ZoomAndDragComeFromTheCanvasAndEscPutsADragBack) {
  MapOnScreen w;
  const double zoom = w.form.GIS->Zoom();
  w.form.btnZoom->Click();
  QTest::mouseClick(w.canvas, Qt::LeftButton, {}, w.At(kInOther));
  EXPECT_DOUBLE_EQ(w.form.GIS->Zoom(), 2 * zoom);
  EXPECT_EQ(w.form.Edit1->Text(), "17.01.00");  // zoom mode picks nothing
  QCoreApplication::processEvents();
  EXPECT_EQ(w.form.GIS->Map().FullPaintCount(), 2);

  w.form.btnDrag->Click();
  const gis::TGIS_Point centre = w.form.GIS->Map().Center();
  QTest::mousePress(w.canvas, Qt::LeftButton, {}, QPoint(100, 100));
  QTest::mouseMove(w.canvas, QPoint(160, 120));
  EXPECT_NE(w.form.GIS->Map().Center(), centre);
  QTest::keyClick(w.canvas, Qt::Key_Escape);
  EXPECT_EQ(w.form.GIS->Map().Center(), centre);
  QTest::mouseRelease(w.canvas, Qt::LeftButton, {}, QPoint(160, 120));
  EXPECT_EQ(w.form.GIS->Map().Center(), centre);
}

TEST(MapCanvas, AFailingAfterPaintIsShownOnceAndThePictureStillDrawn) {
  MapOnScreen w;
  w.form.GIS->OnAfterPaint = [] { throw std::runtime_error("after paint failed"); };
  w.form.btnFullExtent->Click();
  w.form.btnFullExtent->Click();
  QCoreApplication::processEvents();
  EXPECT_EQ(w.messages, std::vector<std::string>{"after paint failed"});
  EXPECT_EQ(w.Pixel(kInStart), kCream);  // in the layer's colour, the highlight having failed
}

// Zoomed in so far that the region's outline lies millions of pixels off the canvas: the
// part in view is still filled.
TEST(MapCanvas, ADeepZoomStillFillsTheRegionInView) {
  MapOnScreen w;
  w.form.btnZoom->Click();
  for (int step = 0; step < 40; ++step) {
    const QPoint at = w.At(kInOther);
    w.form.GIS->MouseDown(vcl::mbLeft, 0, at.x(), at.y());
    w.form.GIS->MouseUp(vcl::mbLeft, 0, at.x(), at.y());
  }
  QCoreApplication::processEvents();
  EXPECT_GT(w.form.GIS->ZoomEx(), 1e12);
  const QImage shot = w.canvas->grab().toImage();
  for (QPoint at : {QPoint(1, 1), w.canvas->rect().center(), w.canvas->rect().bottomRight() - QPoint(1, 1)})
    EXPECT_EQ(shot.pixelColor(at), kCream) << at.x() << "," << at.y();
}

// The hint shows just below the mouse, where the user goes on to click: it takes no mouse
// input, so that a click on it picks the region beneath and the moves over it reach the map
// (the window system routes them past a window marked so).
TEST(MapCanvas, TheRegionHintLetsTheMouseThroughToTheMap) {
  MapOnScreen w;
  for (const gis::TGIS_Point& region : {kInOther, kInStart}) {
    QTest::mouseMove(w.canvas, w.At(region));
    QCoreApplication::processEvents();
    ASSERT_TRUE(QToolTip::isVisible());
    QWidget* hint = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->inherits("QTipLabel") && top->isVisible()) hint = top;
    ASSERT_NE(hint, nullptr);
    ASSERT_NE(hint->windowHandle(), nullptr);
    EXPECT_TRUE(hint->windowHandle()->flags().testFlag(Qt::WindowTransparentForInput));
    EXPECT_TRUE(hint->testAttribute(Qt::WA_TransparentForMouseEvents));
  }
}
