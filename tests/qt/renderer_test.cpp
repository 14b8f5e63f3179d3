// The main window through the Qt renderer: user input reaches the model at once, the
// widgets show what the model holds, and failures go to the error display.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QTabBar>
#include <QTableWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <QToolButton>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/qt/application.h"
#include "platform/qt/renderer.h"
#include "support/fixture.h"
#include "ui/kestrin.h"
#include "support/startup_fixture.h"

using kestrin_qt::FormRenderer;
using vcl::TEdit;

namespace {

// The main window on screen; what reaches the error display is recorded.
struct Window {
  // Each Window builds its own form directly, not from the sample folder, so a test starts from
  // the form's own initial state and its handlers and results do not leak into the next Window.
  TKestrinForm form;
  std::vector<std::string> messages;
  std::unique_ptr<FormRenderer> renderer;

  // The handler is installed before anything is shown, so a failure raised while the renderer is
  // built or shown is already recorded in messages.
  Window() {
    vcl::Application().OnException = [this](const std::string& m) { messages.push_back(m); };
  }
  // Building the renderer here rather than in the constructor lets a test set model handlers and
  // values first, so the widgets are created from that state.
  void Show() {
    renderer = std::make_unique<FormRenderer>(form);
    renderer->Show();
  }
  // The renderer goes first and the handler is cleared after it, so a report made while widgets
  // are torn down still lands in messages, and no handler capturing this outlives the Window.
  ~Window() {
    renderer.reset();
    vcl::Application().OnException = nullptr;
  }
  // qobject_cast gives null both for an unknown name and for a widget of another class; throwing
  // turns either into a failed test reported by gtest instead of a null dereference.
  template <class W>
  W& Get(const char* name) {
    W* w = qobject_cast<W*>(renderer->Find(name));
    if (!w) throw std::runtime_error(std::string("no widget ") + name);
    return *w;
  }
};

QRgb Rgb(int r, int g, int b) { return qRgb(r, g, b); }

// One typed string, sent a key at a time into Edit3, with what OnChange must observe and what the
// widget, model and error display must end with.
struct TypingCase {
  const char* what;
  std::function<void(TEdit&)> handler;  // the field's change handler, after the text is noted
  const char* typed;
  std::vector<std::string> seen;        // the field's text at each run of OnChange
  const char* shown;                    // the widget's text after the last keystroke
  // How many failures the error display must have received.
  size_t messages;
};

// In the second case, typing 1 runs OnChange with "1", the handler sets "0", which runs OnChange
// again with "0"; the handler then leaves it, so seen is {"1","0"}. The third chains 1 to 22 to
// 333 and stops because no branch matches "333".
const TypingCase kTyping[] = {
    {"every keystroke is an assignment", [](TEdit&) {}, "12", {"1", "12"}, "12", 0},
    {"a handler's text shows at once", [](TEdit& e) { if (e.Text() != "0") e.SetText("0"); }, "1", {"1", "0"}, "0", 0},
    {"nested assignments end on the last text",
     [](TEdit& e) {
       if (e.Text() == "1") e.SetText("22");
       else if (e.Text() == "22") e.SetText("333");
     },
     "1", {"1", "22", "333"}, "333", 0},
    {"a failing handler is shown once and typing goes on",
     [](TEdit& e) { if (e.Text() == "1") throw std::runtime_error("bad"); }, "12", {"1", "12"}, "12", 1},
};

}  // namespace

// A fresh Window per case keeps one case's handler and messages out of the next.
TEST(Renderer, TypingIntoAFieldAssignsItsText) {
  for (const TypingCase& c : kTyping) {
    SCOPED_TRACE(c.what);
    Window w;
    std::vector<std::string> seen;
    TEdit& edit = *w.form.Edit3;
    // The text is recorded before the case's handler runs, so seen shows each assigned text even
    // when the handler then replaces it or throws.
    edit.OnChange = [&] {
      seen.push_back(edit.Text());
      c.handler(edit);
    };
    w.Show();
    auto& widget = w.Get<QLineEdit>("Edit3");
    QTest::keyClicks(&widget, c.typed);
    EXPECT_EQ(seen, c.seen);
    EXPECT_EQ(widget.text().toStdString(), c.shown);
    // Widget and model must agree, so a handler's replacement text has to reach the widget and not
    // only the model.
    EXPECT_EQ(edit.Text(), c.shown);
    EXPECT_EQ(w.messages.size(), c.messages);
  }
}

TEST(Renderer, TypingIntoAGridCellCommitsEveryKeystroke) {
  Window w;
  vcl::TStringGrid& grid = *w.form.StringGrid2;
  // The old "50" is set before Show; the expected first call carries "7", not "507", so the first
  // key replaces the old text.
  grid.Cells(1, 1) = "50";
  struct Call {
    int col, row;
    std::string value, cell;
    bool operator==(const Call&) const = default;
  };
  std::vector<Call> calls;
  // Reading the cell inside the handler shows whether the model's cell already holds the new value
  // when OnSetEditText runs; both calls expect it does.
  grid.OnSetEditText = [&](int col, int row, const std::string& v) { calls.push_back({col, row, v, grid.Cells(col, row)}); };
  w.Show();
  auto& table = w.Get<QTableWidget>("StringGrid2");
  // Qt takes row then column and the model's Cells takes column then row; both are 1 here, so it
  // is the same cell "50" went into.
  table.setCurrentCell(1, 1);
  // The first key opens the cell's editor over the old text; the next goes to the editor.
  QTest::keyClick(&table, '7');
  auto* editor = table.viewport()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  QTest::keyClick(editor, '5');
  EXPECT_EQ(calls, (std::vector<Call>{{1, 1, "7", "7"}, {1, 1, "75", "75"}}));
  EXPECT_TRUE(editor->isVisible()) << "the editor stays open";
  EXPECT_EQ(editor->text(), "75");
  EXPECT_EQ(editor->cursorPosition(), 2);
  EXPECT_EQ(table.item(1, 1)->text(), "75");
  // Qt's item(0, 1) is row 0, column 1: the top row of the grid.
  EXPECT_FALSE(table.item(0, 1)->flags() & Qt::ItemIsEditable) << "the header row is read-only";
}

// Setting ItemIndex from code must not fire OnChange; a key press in the widget must fire it once
// and move the model from 2 to 3.
TEST(Renderer, OnlyAUsersPickChangesTheSpecies) {
  Window w;
  vcl::TComboBox& species = *w.form.ComboBox1;
  species.Items = {"SM", "JD", "BO", "BK", "DB"};
  int changes = 0;
  species.OnChange = [&] { ++changes; };
  w.Show();
  auto& combo = w.Get<QComboBox>("ComboBox1");
  species.ItemIndex = 2;
  // Sync carries the model's index to the combo; the count staying 0 shows this path reports no
  // change.
  w.renderer->Sync();
  EXPECT_EQ(combo.currentIndex(), 2);
  EXPECT_EQ(changes, 0);
  QTest::keyClick(&combo, Qt::Key_Down);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(species.ItemIndex, 3);
}

// A second click on the already-down drag button must still run OnClick and leave it down instead
// of toggling it up.
TEST(Renderer, MapButtonsFormAnExclusiveGroup) {
  Window w;
  int dragClicks = 0;
  w.form.btnDrag->OnClick = [&] { ++dragClicks; };
  w.Show();
  auto& drag = w.Get<QToolButton>("btnDrag");
  auto& select = w.Get<QToolButton>("btnSelect");
  EXPECT_TRUE(select.isChecked());
  for (int click = 1; click <= 2; ++click) {
    SCOPED_TRACE(click);
    QTest::mouseClick(&drag, Qt::LeftButton);
    EXPECT_EQ(dragClicks, click);
    EXPECT_TRUE(w.form.btnDrag->Down);
    EXPECT_TRUE(drag.isChecked()) << "the pressed button stays down";
    EXPECT_FALSE(select.isChecked());
    EXPECT_FALSE(w.form.btnSelect->Down);
  }
}

// The handler gets the clicked index before anything changes; with allow false both the model's
// TabIndex and the bar stay on tab 0.
TEST(Renderer, ATabClickAsksTheHandlerFirst) {
  for (bool allow : {true, false}) {
    SCOPED_TRACE(allow);
    Window w;
    std::vector<int> asked;
    w.form.TabSet1->OnChange = [&](int tab, bool& allowChange) {
      asked.push_back(tab);
      allowChange = allow;
    };
    w.Show();
    auto& bar = w.Get<QTabBar>("TabSet1");
    QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.tabRect(3).center());
    EXPECT_EQ(asked, std::vector<int>{3});
    EXPECT_EQ(w.form.TabSet1->TabIndex, allow ? 3 : 0);
    EXPECT_EQ(bar.currentIndex(), allow ? 3 : 0);
  }
}

// One pixel near the right edge at half height is sampled, where the background is expected;
// masking with 0xFFFFFF compares colour and ignores alpha.
TEST(Renderer, FieldsShowTheirColours) {
  struct Case {
    const char* name;
    QRgb inside;
  } const cases[] = {{"Edit15", Rgb(0xFF, 0xFB, 0xF0)}, {"Edit16", Rgb(0xFF, 0xFB, 0xF0)},
                     {"Edit34", Rgb(0xFF, 0xFB, 0xF0)}, {"Edit17", Rgb(0xC0, 0xC0, 0xC0)},
                     {"Edit18", Rgb(0xFF, 0xFF, 0xFF)}};
  Window w;
  w.Show();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QWidget& field = w.Get<QLineEdit>(c.name);
    const QImage image = field.grab().toImage();
    EXPECT_EQ(image.pixel(image.width() - 5, image.height() / 2) & 0xFFFFFF, c.inside & 0xFFFFFF);
  }
}

TEST(Renderer, LabelsShowTheirFonts) {
  struct Case {
    const char* name;
    int pixels;
    QRgb colour;
  } const cases[] = {{"Label8", 12, Rgb(0x80, 0x00, 0x00)}, {"Label31", 20, Rgb(0x00, 0x00, 0x80)}};
  Window w;
  w.Show();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QWidget* label = w.renderer->Find(c.name);
    ASSERT_NE(label, nullptr);
    // QFontInfo reports the font actually resolved, so a missing family or a size that was not
    // applied would show here.
    const QFontInfo font(label->font());
    EXPECT_EQ(font.family(), "Liberation Sans");
    EXPECT_EQ(font.pixelSize(), c.pixels);
    // The darkest pixel of the drawn text is the label's colour itself.
    const QImage image = label->grab().toImage();
    // Starting from white means a label that drew nothing yields white and fails the colour check.
    QRgb darkest = qRgb(255, 255, 255);
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (qGray(image.pixel(x, y)) < qGray(darkest)) darkest = image.pixel(x, y);
    EXPECT_EQ(darkest & 0xFFFFFF, c.colour & 0xFFFFFF);
  }
}

TEST(Renderer, ListKeysGoToTheHandlerFirst) {
  struct Case {
    int key;
    uint16_t seen;   // the key code the handler gets
    bool swallow;    // the handler zeroes the key
    int itemIndex;   // afterwards, from item 0
  } const cases[] = {{Qt::Key_Return, 13, false, 0}, {Qt::Key_Escape, 27, false, 0},
                     {Qt::Key_Down, 40, false, 1},   {Qt::Key_Down, 40, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    Window w;
    vcl::TListBox& list = *w.form.ListBox1;
    list.Items = {"a", "b", "c"};
    list.ItemIndex = 0;
    list.Visible = true;
    std::vector<uint16_t> seen;
    list.OnKeyDown = [&](uint16_t& key, vcl::TShiftState) {
      seen.push_back(key);
      if (c.swallow) key = 0;
    };
    w.Show();
    QTest::keyClick(w.renderer->Find("ListBox1"), static_cast<Qt::Key>(c.key));
    EXPECT_EQ(seen, std::vector<uint16_t>{c.seen});
    EXPECT_EQ(list.ItemIndex, c.itemIndex);
  }
}

TEST(Renderer, AListDoubleClickSelectsTheItemFirst) {
  Window w;
  vcl::TListBox& list = *w.form.ListBox1;
  list.Items = {"a", "b", "c"};
  list.ItemIndex = 0;
  list.Visible = true;
  std::vector<int> atDoubleClick;
  list.OnDblClick = [&] { atDoubleClick.push_back(list.ItemIndex); };
  w.Show();
  auto* widget = qobject_cast<QListWidget*>(w.renderer->Find("ListBox1"));
  ASSERT_NE(widget, nullptr);
  // The click lands on the centre of the third item while item 0 is selected; the handler must see
  // 2, so selection is updated before OnDblClick runs.
  const QPoint at = widget->visualItemRect(widget->item(2)).center();
  // Mouse input of a list widget goes to its viewport, not to the list itself.
  QTest::mouseDClick(widget->viewport(), Qt::LeftButton, {}, at);
  EXPECT_EQ(atDoubleClick, std::vector<int>{2});
}

TEST(Renderer, ShowingTheWindowRunsOnShowAndReportsItsOuterWidth) {
  Window w;
  int shows = 0, resizes = 0;
  w.form.OnShow = [&] { ++shows; };
  w.form.OnResize = [&] { ++resizes; };
  w.Show();
  EXPECT_EQ(shows, 1);
  // Showing can resize more than once, so only a lower bound is checked, while OnShow must run
  // exactly once.
  EXPECT_GE(resizes, 1);
  // OuterWidth must match the frame width, which includes the window decoration, not just the
  // client area.
  EXPECT_EQ(w.form.OuterWidth(), w.renderer->Window()->frameGeometry().width());
  EXPECT_TRUE(w.form.HandleAllocated());
}

// A modal window that OnShow opens (the about box at start) comes over the window already on
// the screen, which shows what the model holds at that moment.
TEST(Renderer, AModalWindowOpenedByOnShowComesOverTheShownWindow) {
  // The braces destroy the Window before the globals are reset below, so its destructor does not
  // run against a freshly reset application.
  kestrin_qt::InstallApplicationHooks();
  {
    Window w;
    vcl::TForm box("DemoForm");
    box.SetClientSize(200, 80);
    bool behindOnScreen = false;
    std::string shownBehind;
    // This runs inside ShowModal; setting ModalResult to mrOk ends the box without input, after
    // noting whether the main window was visible and what Edit27 showed at that moment.
    box.OnShow = [&] {
      QWindow* behind = w.renderer->Window()->windowHandle();
      behindOnScreen = behind && behind->isVisible();
      shownBehind = w.Get<QLineEdit>("Edit27").text().toStdString();
      box.ModalResult = vcl::mrOk;
    };
    // Edit27 is set just before the box opens, so "77" in shownBehind shows the widget was updated
    // before the modal loop began.
    w.form.OnShow = [&] {
      w.form.Edit27->SetText("77");
      EXPECT_EQ(box.ShowModal(), vcl::mrOk);
    };
    w.Show();
    EXPECT_TRUE(behindOnScreen);
    EXPECT_EQ(shownBehind, "77");
    EXPECT_TRUE(w.messages.empty());
  }
  // Replacing the global application drops the hooks and handlers this test installed; the
  // screen's cursor handler is a separate global and is cleared on its own.
  vcl::Application() = vcl::TApplication();
  vcl::Screen().OnCursorChange = nullptr;
}

// The window as the program opens it on the sample data, kept as a picture for review.
TEST(Renderer, ScreenshotAfterTheStartUp) {
  kestrin_test::StartupFolder start;
  TKestrinForm& form = start.Start();
  // failure holds the start-up error text; an empty string means the sample opened.
  ASSERT_EQ(start.failure, "");
  std::vector<std::string> messages;
  vcl::Application().OnException = [&](const std::string& m) { messages.push_back(m); };
  kestrin_qt::FormRenderer renderer(form);
  renderer.Show();
  QCoreApplication::processEvents();  // the map paints from the event loop
  const QImage shot = renderer.Window()->grab().toImage();
  // The exact size relies on the one-pixel-per-device-pixel setup applied by the test main.
  EXPECT_EQ(shot.size(), QSize(994, 821));
  // Agents 1 to 11 map to Edit17 to Edit27 (16 + agent); each text must have at least one
  // character before a trailing '%'.
  for (int agent = 1; agent <= 11; ++agent) {
    const std::string text = form.AgentBox(agent)->Text();
    EXPECT_TRUE(text.size() > 1 && text.back() == '%') << agent << ": " << text;
    auto* box = renderer.Find("Edit" + std::to_string(16 + agent));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(static_cast<QLineEdit*>(box)->text().toStdString(), text);
  }
  EXPECT_NE(form.Caption.find("[Údaje pochádzajú z východiskového stavu porastu "), std::string::npos) << form.Caption;
  EXPECT_TRUE(messages.empty());
  vcl::Application().OnException = nullptr;
  // The folder is created if missing; save returns false if the file cannot be written, which
  // fails the check.
  std::filesystem::create_directories(KESTRIN_ARTIFACT_DIR);
  const std::string file = std::string(KESTRIN_ARTIFACT_DIR) + "/main-window.png";
  EXPECT_TRUE(shot.save(QString::fromStdString(file), "PNG")) << file;
}

TEST(Renderer, HintsAreTooltips) {
  const std::pair<const char*, const char*> hints[] = {
      {"Image1", "Vietor"}, {"btnZoom", "Zväčšiť mapu"}, {"SpeedButton6", "Potvrdiť výber"}, {"Edit1", ""}};
  Window w;
  w.Show();
  for (auto [name, hint] : hints) EXPECT_EQ(w.renderer->Find(name)->toolTip().toStdString(), hint) << name;
}

TEST(Renderer, AFailureOutsideAnyHandlerStillReachesTheErrorDisplay) {
  Window w;
  w.Show();
  // The thrown exception's what() text must reach OnException exactly once.
  w.renderer->Dispatch([] { throw std::out_of_range("Grid index out of range"); });
  EXPECT_EQ(w.messages, std::vector<std::string>{"Grid index out of range"});
}

TEST(Renderer, AModalFormEndsWithItsButtonsResultOrCancel) {
  enum Ending { kButton, kCloseBox, kEsc, kNoClientArea };
  const std::pair<Ending, int> cases[] = {
      {kButton, vcl::mrOk}, {kCloseBox, vcl::mrCancel}, {kEsc, vcl::mrCancel}, {kNoClientArea, vcl::mrCancel}};
  for (auto [ending, result] : cases) {
    SCOPED_TRACE(ending);
    kestrin_qt::InstallApplicationHooks();
    vcl::TForm box("DemoForm");
    // Without SetClientSize the box is expected never to show, so ShowModal must return mrCancel
    // with no input.
    if (ending != kNoClientArea) box.SetClientSize(200, 80);
    auto* ok = box.Create<vcl::TBitBtn>("OKButton");
    ok->SetParent(&box);
    ok->SetBounds(10, 10, 80, 24);
    ok->ModalResult = vcl::mrOk;
    // Ends the box from inside its own event loop; a box that never shows is never reached.
    QTimer::singleShot(0, [ending = ending] {
      for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() != "DemoForm" || !top->isVisible()) continue;
        if (ending == kButton) QTest::mouseClick(top->findChild<QPushButton*>("OKButton"), Qt::LeftButton);
        else if (ending == kEsc) QTest::keyClick(top, Qt::Key_Escape);
        else top->close();
      }
    });
    EXPECT_EQ(box.ShowModal(), result);
    // Running pending events here fires a timer left by a box that never showed, so it cannot fire
    // during the next case's ShowModal and act on that box with this case's ending.
    QCoreApplication::processEvents();  // the timer of a box that never showed
    vcl::Application() = vcl::TApplication();
    vcl::Screen().OnCursorChange = nullptr;
  }
}
