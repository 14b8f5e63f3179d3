// The window's own handlers reached through real input events, offscreen, on the sample
// data: keystrokes in the numeric fields, clicks on the agent boxes and the tabs, the pick
// lists by mouse and keys, and keystrokes in a stand-parameter cell.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QScrollBar>
#include <QLineEdit>
#include <QListWidget>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <cstring>
#include <optional>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/qt/renderer.h"
#include "support/startup_fixture.h"
#include "ui/kestrin.h"

using kestrin_qt::FormRenderer;

namespace {

// The window as the program opens it on a copy of the sample application folder, on screen;
// what reaches the error display is recorded and must stay empty.
class SampleOnScreen {
 public:
  SampleOnScreen() : form(start_.Start()) {
    if (!start_.failure.empty()) throw std::runtime_error("start-up failed: " + start_.failure);
    vcl::Application().OnException = [this](const std::string& m) { messages.push_back(m); };
    renderer = std::make_unique<FormRenderer>(form);
    renderer->Show();
  }
  ~SampleOnScreen() {
    renderer.reset();
    start_.Stop();
    vcl::Application().OnException = nullptr;
  }
  template <class W>
  W& Get(const std::string& name) {
    W* w = qobject_cast<W*>(renderer->Find(name));
    if (!w) throw std::runtime_error("no widget " + name);
    return *w;
  }
  std::string Shown(const std::string& name) { return Get<QLineEdit>(name).text().toStdString(); }
  long Recalculations() const { return form.RecalculationCount; }

 private:
  kestrin_test::StartupFolder start_;

 public:
  TKestrinForm& form;
  std::unique_ptr<FormRenderer> renderer;
  std::vector<std::string> messages;
};

// Counts the runs of a field's bound change handler, nested runs included.
struct HandlerRuns {
  int runs = 0;
  HandlerRuns(vcl::TEdit& edit) {
    auto bound = edit.OnChange;
    edit.OnChange = [this, bound] {
      ++runs;
      bound();
    };
  }
};

void SelectAll(QWidget& w) { QTest::keyClick(&w, Qt::Key_A, Qt::ControlModifier); }

}  // namespace

// Each keystroke is one assignment: the field's handler and the recalculation run at once,
// with no batching, and what the handler wrote is on screen before the next key.
TEST(TypingInTheWindow, EveryKeystrokeRunsTheFieldsHandler) {
  struct Case {
    const char* field;
    bool selectAll;
    std::vector<int> keys;        // Qt keys, typed one by one
    const char* shownAfterLast;   // the widget's text right after the last key
    std::optional<int> handlerRuns, recalculations;
  };
  const Case cases[] = {
      // "1", "12", "12.", "12.5": each in range, each recalculates once.
      {"Edit12", true, {Qt::Key_1, Qt::Key_2, Qt::Key_Period, Qt::Key_5}, "12.5", 4, 4},
      // "3", "36", "365": the last one becomes "360" inside the same keystroke (the counts
      // depend on how the aspect moves the stand's climate).
      {"Edit3", true, {Qt::Key_3, Qt::Key_6, Qt::Key_5}, "360", std::nullopt, std::nullopt},
      // An emptied integer field reads "0" at once: the nested run and the outer run.
      {"Edit14", true, {Qt::Key_Backspace}, "0", 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    SampleOnScreen s;
    HandlerRuns runs(*s.form.Get<vcl::TEdit>(c.field));
    auto& edit = s.Get<QLineEdit>(c.field);
    edit.setFocus();
    if (c.selectAll) SelectAll(edit);
    const long before = s.Recalculations();
    std::string shown;
    for (int key : c.keys) {
      QTest::keyClick(&edit, static_cast<Qt::Key>(key));
      shown = edit.text().toStdString();
      EXPECT_EQ(shown, s.form.Get<vcl::TEdit>(c.field)->Text()) << "the widget lags behind the field";
    }
    EXPECT_EQ(shown, c.shownAfterLast);
    if (c.handlerRuns) {
      EXPECT_EQ(runs.runs, *c.handlerRuns);
    }
    if (c.recalculations) {
      EXPECT_EQ(s.Recalculations() - before, *c.recalculations);
    }
    EXPECT_TRUE(s.messages.empty());
  }
}

// A new altitude rewrites the four derived climate fields within the keystroke.
TEST(TypingInTheWindow, OneKeyInTheAltitudeUpdatesTheClimateWidgets) {
  SampleOnScreen s;
  const char* const climate[] = {"Edit10", "Edit11", "Edit12", "Edit14"};
  std::vector<std::string> before;
  for (const char* name : climate) before.push_back(s.Shown(name));
  auto& altitude = s.Get<QLineEdit>("Edit2");
  altitude.setFocus();
  SelectAll(altitude);
  QTest::keyClick(&altitude, Qt::Key_9);  // from the region's midpoint down to 9 m
  ASSERT_EQ(s.Shown("Edit2"), "9");
  for (size_t i = 0; i < std::size(climate); ++i) {
    SCOPED_TRACE(climate[i]);
    EXPECT_EQ(s.Shown(climate[i]), s.form.Get<vcl::TEdit>(climate[i])->Text());
    EXPECT_NE(s.Shown(climate[i]), before[i]);
  }
  EXPECT_TRUE(s.messages.empty());
}

// A mouse click on a box selects its agent: the mark moves, the pictures follow, the page
// shown stays, one recalculation.
TEST(ClicksInTheWindow, AClickOnAnAgentBoxSelectsItsAgent) {
  SampleOnScreen s;
  for (int agent : {5, 5, 11, 1}) {
    SCOPED_TRACE(agent);
    const std::string box = "Edit" + std::to_string(16 + agent);
    const long before = s.Recalculations();
    QTest::mouseClick(&s.Get<QLineEdit>(box), Qt::LeftButton);
    EXPECT_EQ(s.Recalculations() - before, 1);
    for (int k = 1; k <= 11; ++k) {
      const QLineEdit& w = s.Get<QLineEdit>("Edit" + std::to_string(16 + k));
      EXPECT_EQ(w.palette().color(QPalette::Base), k == agent ? QColor(0xC0, 0xC0, 0xC0) : QColor(0xFF, 0xFF, 0xFF))
          << "box " << k;
    }
    // Each picture notebook shows the agent's picture (on pages not shown at the moment).
    const std::pair<const char*, int> pictures[] = {{"Notebook2", 11}, {"Notebook3", 22}, {"Notebook4", 33}};
    for (auto [nb, first] : pictures) {
      EXPECT_EQ(s.form.Get<vcl::TNotebook>(nb)->ActivePage(), std::to_string(agent)) << nb;
      for (int k = 1; k <= 11; ++k)
        EXPECT_EQ(s.renderer->Find("Image" + std::to_string(first + k))->isVisibleTo(s.renderer->Find(nb)), k == agent)
            << nb << " picture " << k;
    }
    EXPECT_EQ(s.form.Notebook1->ActivePage(), "Hazard");
    EXPECT_EQ(s.Shown("Edit31"), s.Shown(box)) << "the risk page's share is the selected agent's";
  }
  EXPECT_TRUE(s.messages.empty());
}

// A tab click shows its page and recalculates nothing.
TEST(ClicksInTheWindow, ATabClickShowsItsPage) {
  SampleOnScreen s;
  auto& bar = s.Get<QTabBar>("TabSet1");
  const char* const pages[] = {"Hazard", "Exposure", "Vulnerability", "Risk"};
  for (int tab : {2, 3, 1, 0}) {
    SCOPED_TRACE(tab);
    const long before = s.Recalculations();
    QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.tabRect(tab).center());
    EXPECT_EQ(s.form.Notebook1->ActivePage(), pages[tab]);
    EXPECT_EQ(bar.currentIndex(), tab);
    for (int p = 0; p < 4; ++p) EXPECT_EQ(s.renderer->Find(pages[p])->isVisible(), p == tab) << pages[p];
    EXPECT_EQ(s.Recalculations() - before, 0);
  }
  EXPECT_TRUE(s.messages.empty());
}

// Pick lists: opened by their "..." button, confirmed by a double click or Enter, left by
// Esc; Enter and Esc count only while the list has the focus.
TEST(ClicksInTheWindow, PickListsByMouseAndKeys) {
  enum Close { kDoubleClick, kEnter, kEsc };
  struct Case {
    const char* what;
    const char* opener;
    const char* list;
    const char* field;
    Close close;
    bool writes;
  };
  const Case cases[] = {
      {"double click in the region list", "SpeedButton4", "ListBox1", "Edit1", kDoubleClick, true},
      {"Enter in the region list", "SpeedButton4", "ListBox1", "Edit1", kEnter, true},
      {"Esc in the region list", "SpeedButton4", "ListBox1", "Edit1", kEsc, false},
      {"double click in the forest-type list", "SpeedButton3", "ListBox2", "Edit6", kDoubleClick, true},
      {"Enter in the forest-type list", "SpeedButton3", "ListBox2", "Edit6", kEnter, true},
      {"Esc in the forest-type list", "SpeedButton3", "ListBox2", "Edit6", kEsc, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SampleOnScreen s;
    const bool regions = std::string(c.list) == "ListBox1";
    const std::vector<std::string>& codes = regions ? s.form.ZoznamID_LO : s.form.ZoznamID_LT;
    ASSERT_GE(codes.size(), 3u);
    const std::string before = s.Shown(c.field);
    auto& list = s.Get<QListWidget>(c.list);
    QWidget* strip = s.renderer->Find("Panel10");

    s.Get<QLineEdit>("Edit12").setFocus();
    QTest::mouseClick(&s.Get<QToolButton>(c.opener), Qt::LeftButton);
    ASSERT_TRUE(list.isVisible());
    EXPECT_TRUE(strip->isVisible());
    EXPECT_FALSE(list.hasFocus()) << "opening a list leaves the focus where it was";
    // Enter where the focus was before the list opened leaves the list open.
    QTest::keyClick(&s.Get<QLineEdit>("Edit12"), Qt::Key_Return);
    ASSERT_TRUE(list.isVisible());

    const long recalculations = s.Recalculations();
    const QPoint third = list.visualItemRect(list.item(2)).center();
    if (c.close == kDoubleClick) {
      QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, third);
    } else {
      // A click into the list gives it the focus and selects the second item; Down moves on.
      QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(1)).center());
      list.setFocus();
      QTest::keyClick(&list, Qt::Key_Down);
      EXPECT_EQ(s.form.Get<vcl::TListBox>(c.list)->ItemIndex, 2);
      QTest::keyClick(&list, c.close == kEnter ? Qt::Key_Return : Qt::Key_Escape);
    }
    EXPECT_FALSE(list.isVisible());
    EXPECT_FALSE(strip->isVisible());
    EXPECT_EQ(s.Shown(c.field), c.writes ? codes[2] : before);
    EXPECT_EQ(s.form.Get<vcl::TEdit>(c.field)->Text(), s.Shown(c.field));
    EXPECT_EQ(s.Recalculations() > recalculations, c.writes && codes[2] != before);
    if (regions && c.writes) {
      EXPECT_EQ(s.form.Label8->Caption, s.form.ZoznamNAZOV_LO[2]);
    }

    // The next opening shows the item last selected.
    QTest::mouseClick(&s.Get<QToolButton>(c.opener), Qt::LeftButton);
    EXPECT_EQ(list.currentRow(), 2);
    EXPECT_TRUE(s.messages.empty());
  }
}

// Each keystroke in a stand-parameter cell stores the cell's text and recalculates.
TEST(TypingInTheWindow, TwoKeystrokesInAGridCellRecalculateTwice) {
  SampleOnScreen s;
  auto& grid = s.Get<QTableWidget>("StringGrid2");
  grid.setFocus();
  grid.setCurrentCell(1, 1);  // age
  const long before = s.Recalculations();
  QTest::keyClick(&grid, Qt::Key_6);  // opens the cell's editor over the old text
  auto* editor = grid.viewport()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  QTest::keyClick(editor, Qt::Key_0);
  EXPECT_EQ(s.Recalculations() - before, 2);
  EXPECT_EQ(s.form.StringGrid2->Cells(1, 1), "60");
  EXPECT_EQ(grid.item(1, 1)->text(), "60");
  EXPECT_NE(s.Shown("Edit28"), "") << "60 years is a readable age: results stay";
  EXPECT_TRUE(s.messages.empty());
}

// A tab click that hides the field holding the keyboard focus leaves no field focused: the
// keys typed next change no field (the focus must not move on to the next field and select
// its text).
TEST(ClicksInTheWindow, HidingTheFocusedFieldLeavesNoFieldFocused) {
  SampleOnScreen s;
  QWidget& window = *s.renderer->Window();
  window.activateWindow();
  QApplication::setActiveWindow(&window);
  auto& box = s.Get<QLineEdit>("Edit21");
  QTest::mouseClick(&box, Qt::LeftButton);
  box.setFocus();
  ASSERT_TRUE(box.hasFocus());
  std::vector<std::string> before;
  for (int n = 1; n <= 16; ++n) before.push_back(s.Shown("Edit" + std::to_string(n)));

  auto& bar = s.Get<QTabBar>("TabSet1");
  QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.tabRect(2).center());
  QWidget* focus = QApplication::focusWidget();
  EXPECT_EQ(qobject_cast<QLineEdit*>(focus), nullptr) << focus->objectName().toStdString();
  QTest::keyClick(focus ? focus : &window, Qt::Key_7);
  for (int n = 1; n <= 16; ++n) EXPECT_EQ(s.Shown("Edit" + std::to_string(n)), before[n - 1]) << "Edit" << n;
  EXPECT_TRUE(s.messages.empty());
}

namespace {

// The keys typed into a field, one keystroke each: text, or a named key.
struct Key {
  Qt::Key key;
  Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};
std::vector<Key> Keys(const char* text) {
  std::vector<Key> keys;
  for (const char* c = text; *c; ++c)
    keys.push_back({*c == '-' ? Qt::Key_Minus : *c == '.' ? Qt::Key_Period : static_cast<Qt::Key>(Qt::Key_0 + (*c - '0'))});
  return keys;
}
const Key kSelectAll{Qt::Key_A, Qt::ControlModifier};

// The window made the active one, as the user's window is, so that the keyboard focus is real.
void Activate(QWidget& window) {
  window.activateWindow();
  QApplication::setActiveWindow(&window);
}

}  // namespace

// An emptied field shows "0" at once; what the user types next follows that "0" instead of
// going in front of it. A text in range stays as typed, the caret where the user left it.
TEST(TypingInTheWindow, TheCaretFollowsAReplacedTextToItsEnd) {
  struct Case {
    const char* what;
    const char* field;
    std::vector<Key> clear;  // the keys that empty or select the field's text
    const char* typed;
    const char* shown;  // the field's text at the end, as the program reads it
    int caret;          // where the caret stands at the end; -1: at the end of the text
  };
  const Case cases[] = {
      {"End and five BackSpaces empty the altitude; 450 follows the 0", "Edit2",
       {{Qt::Key_End}, {Qt::Key_Backspace}, {Qt::Key_Backspace}, {Qt::Key_Backspace}, {Qt::Key_Backspace}, {Qt::Key_Backspace}},
       "450", "0450", -1},
      {"select all and Delete in the altitude, then 55", "Edit2", {kSelectAll, {Qt::Key_Delete}}, "55", "055", -1},
      {"select all and Delete in the aspect, then 55", "Edit3", {kSelectAll, {Qt::Key_Delete}}, "55", "055", -1},
      {"select all and Delete in the slope, then 55", "Edit4", {kSelectAll, {Qt::Key_Delete}}, "55", "055", -1},
      {"select all and Delete in the season days, then 55", "Edit10", {kSelectAll, {Qt::Key_Delete}}, "55", "055", -1},
      {"a lone minus in the year becomes 0, and the 5 follows it", "Edit5", {kSelectAll}, "-5", "05", -1},
      {"a 0 typed in front of the altitude stays, the caret after it", "Edit2", {{Qt::Key_Home}}, "0", "0612.5", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SampleOnScreen s;
    ASSERT_EQ(s.Shown("Edit2"), "612.5") << "the sample's first stand";
    auto& edit = s.Get<QLineEdit>(c.field);
    edit.setFocus();
    std::vector<Key> keys = c.clear;
    for (const Key& k : Keys(c.typed)) keys.push_back(k);
    for (const Key& k : keys) {
      QTest::keyClick(&edit, k.key, k.modifiers);
      ASSERT_EQ(edit.text().toStdString(), s.form.Get<vcl::TEdit>(c.field)->Text()) << "the widget lags behind the field";
    }
    EXPECT_EQ(s.Shown(c.field), c.shown);
    EXPECT_EQ(edit.cursorPosition(), c.caret < 0 ? edit.text().size() : c.caret);
    EXPECT_TRUE(s.messages.empty());
  }
}

// A text that the program writes into a field the user is not typing in leaves that field's
// caret where it stood.
TEST(TypingInTheWindow, AFieldRewrittenByTheProgramKeepsItsCaret) {
  SampleOnScreen s;
  auto& days = s.Get<QLineEdit>("Edit10");
  const std::string before = s.Shown("Edit10");
  days.setCursorPosition(1);
  auto& altitude = s.Get<QLineEdit>("Edit2");
  altitude.setFocus();
  QTest::keyClick(&altitude, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(&altitude, "9");  // a new altitude rewrites the derived season days
  ASSERT_NE(s.Shown("Edit10"), before);
  EXPECT_EQ(days.cursorPosition(), 1);
  EXPECT_TRUE(s.messages.empty());
}

// While a pick list lies over the site fields, the keys the user types reach none of them:
// the field that had the focus gives it up, and Tab passes over the covered fields. The list
// itself does not take the focus.
TEST(TypingInTheWindow, KeysTypedWithAListOpenChangeNoFieldUnderIt) {
  struct Case {
    const char* what;
    const char* focused;  // the field the user clicked into before opening the list
    const char* opener;
    const char* list;
  } const cases[] = {
      {"altitude, region list", "Edit2", "SpeedButton4", "ListBox1"},
      {"latitude, forest-type list", "Edit15", "SpeedButton3", "ListBox2"},
  };
  const char* const site[] = {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6", "Edit15", "Edit16"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SampleOnScreen s;
    QWidget& window = *s.renderer->Window();
    Activate(window);
    std::vector<std::string> before;
    for (int n = 1; n <= 16; ++n) before.push_back(s.Shown("Edit" + std::to_string(n)));
    auto& field = s.Get<QLineEdit>(c.focused);
    QTest::mouseClick(&field, Qt::LeftButton);
    ASSERT_TRUE(field.hasFocus());

    QTest::mouseClick(&s.Get<QToolButton>(c.opener), Qt::LeftButton);
    auto& list = s.Get<QListWidget>(c.list);
    ASSERT_TRUE(list.isVisible());
    EXPECT_FALSE(list.hasFocus()) << "opening a list leaves the focus out of it";
    EXPECT_FALSE(field.hasFocus()) << "the covered field keeps the focus";
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : &window, Qt::Key_9);
    // Round the whole focus chain with Tab: the list and the fields in sight take the focus,
    // the covered site fields never.
    for (int tab = 0; tab < 80; ++tab) {
      QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &window, Qt::Key_Tab);
      const QString name = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
      for (const char* covered : site) EXPECT_NE(name.toStdString(), covered) << "after " << tab + 1 << " Tabs";
    }
    QTest::mouseClick(&s.Get<QToolButton>("SpeedButton5"), Qt::LeftButton);  // closes the list
    ASSERT_FALSE(list.isVisible());
    for (int n = 1; n <= 16; ++n) EXPECT_EQ(s.Shown("Edit" + std::to_string(n)), before[n - 1]) << "Edit" << n;
    EXPECT_TRUE(s.messages.empty());
  }
}

// A click on the current cell followed at once by typing: every key lands in the cell, the
// first one included, and each recalculates with the new text. Waiting for the editor first
// gives the same.
TEST(TypingInTheWindow, KeysTypedRightAfterAClickOnTheCurrentCellAllLand) {
  struct Case {
    const char* what;
    int col;
    const char* typed;
    bool waitForTheEditor;
  } const cases[] = {
      {"age, typed at once", 1, "120", false},
      {"stocking, typed at once", 2, "0.8", false},
      {"age, typed once the editor is open", 1, "120", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SampleOnScreen s;
    Activate(*s.renderer->Window());
    auto& grid = s.Get<QTableWidget>("StringGrid2");
    const QPoint cell = grid.visualRect(grid.model()->index(1, c.col)).center();
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell);  // the cell becomes current
    QTest::keyClick(&grid, Qt::Key_Escape);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell);
    auto editorOpen = [&] {
      auto* editor = grid.viewport()->findChild<QLineEdit*>();
      return editor && editor->isVisible();
    };
    if (c.waitForTheEditor) {
      ASSERT_TRUE(QTest::qWaitFor(editorOpen, 5000));
      EXPECT_EQ(grid.viewport()->findChild<QLineEdit*>()->text().toStdString(), s.form.StringGrid2->Cells(c.col, 1));
    }
    const long before = s.Recalculations();
    for (const char* k = c.typed; *k; ++k) {
      QWidget* focus = QApplication::focusWidget();
      QTest::keyClicks(focus ? focus : &grid, QString(QLatin1Char(*k)));
    }
    EXPECT_EQ(s.form.StringGrid2->Cells(c.col, 1), c.typed);
    EXPECT_EQ(s.Recalculations() - before, static_cast<long>(std::strlen(c.typed)));
    // The double-click time passes: the editor keeps what was typed.
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    EXPECT_EQ(s.form.StringGrid2->Cells(c.col, 1), c.typed);
    ASSERT_TRUE(editorOpen());
    EXPECT_EQ(grid.viewport()->findChild<QLineEdit*>()->text().toStdString(), c.typed);
    EXPECT_TRUE(s.messages.empty());
  }
}

// A protocol line longer than its box is read whole with a horizontal scroll bar; a box whose
// lines all fit shows none.
TEST(ClicksInTheWindow, ALongProtocolLineCanBeScrolledIntoView) {
  struct Case {
    const char* what;
    const char* list;
    int tab;
    std::vector<std::string> lines;  // none: the protocol as calculated
    bool scrolls;
  };
  const Case cases[] = {
      {"the bark-beetle agent's exposure protocol", "ListBox3", 1, {}, true},
      {"a long amount-modifier line", "ListBox4", 2,
       {"Amount modifier: SM STEMINSECT factor 1 (site position) = 1.0345", "short"}, true},
      {"short exposure lines", "ListBox3", 1, {"short", "lines"}, false},
      {"short vulnerability lines", "ListBox4", 2, {"short", "lines"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SampleOnScreen s;
    // The bark-beetle agent, whose factor names make the longest lines.
    QTest::mouseClick(&s.Get<QLineEdit>("Edit20"), Qt::LeftButton);
    auto& bar = s.Get<QTabBar>("TabSet1");
    QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.tabRect(c.tab).center());
    vcl::TListBox& model = *s.form.Get<vcl::TListBox>(c.list);
    if (!c.lines.empty()) {
      model.Items = c.lines;
      s.renderer->Sync();
    }
    QCoreApplication::processEvents();  // the list lays out its lines from the event loop
    auto& list = s.Get<QListWidget>(c.list);
    ASSERT_TRUE(list.isVisible());
    const QFontMetrics fm(list.font());
    int widest = 0;
    for (const std::string& line : model.Items) widest = std::max(widest, fm.horizontalAdvance(QString::fromStdString(line)));
    ASSERT_EQ(widest > list.viewport()->width(), c.scrolls) << widest << " pixels in a box of " << list.viewport()->width();
    EXPECT_EQ(list.horizontalScrollBar()->isVisible(), c.scrolls);
    if (c.scrolls) {
      EXPECT_LE(widest - list.horizontalScrollBar()->maximum(), list.viewport()->width()) << "the line's end is out of reach";
    }
  }
}

// The item a pick list shows selected is the one the model holds, whatever the user clicks or
// presses: Ctrl with a click or Space on the selected item leaves it selected, and the confirm
// button takes the item shown. A list that shows no selection confirms nothing and stays open.
TEST(ClicksInTheWindow, APickListConfirmsTheItemItShowsSelected) {
  enum Action { kCtrlClickSelected, kCtrlSpaceOnSelected, kCtrlClickThird, kNoItemHeld };
  struct Case {
    const char* what;
    Action action;
    int shown;  // the row shown selected afterwards, -1 for none
  } const cases[] = {
      {"Ctrl+click on the selected item", kCtrlClickSelected, 0},
      {"Ctrl+Space on the selected item", kCtrlSpaceOnSelected, 0},
      {"Ctrl+click on the third item", kCtrlClickThird, 2},
      {"the model holds no item", kNoItemHeld, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SampleOnScreen s;
    vcl::TListBox& model = *s.form.ListBox1;
    ASSERT_EQ(model.ItemIndex, 0);
    const std::string region = s.Shown("Edit1");
    ASSERT_NE(region, s.form.ZoznamID_LO[0]);
    QTest::mouseClick(&s.Get<QToolButton>("SpeedButton4"), Qt::LeftButton);
    auto& list = s.Get<QListWidget>("ListBox1");
    ASSERT_TRUE(list.isVisible());
    const QPoint first = list.visualItemRect(list.item(0)).center(), third = list.visualItemRect(list.item(2)).center();
    switch (c.action) {
      case kCtrlClickSelected: QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ControlModifier, first); break;
      case kCtrlSpaceOnSelected:
        list.setFocus();
        QTest::keyClick(&list, Qt::Key_Space, Qt::ControlModifier);
        break;
      case kCtrlClickThird: QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ControlModifier, third); break;
      case kNoItemHeld:
        model.ItemIndex = -1;
        s.renderer->Sync();
        break;
    }
    const QList<QListWidgetItem*> selected = list.selectedItems();
    EXPECT_EQ(selected.isEmpty() ? -1 : list.row(selected.front()), c.shown);
    EXPECT_EQ(model.ItemIndex, c.shown);

    QTest::mouseClick(&s.Get<QToolButton>("SpeedButton6"), Qt::LeftButton);  // the tick
    EXPECT_EQ(list.isVisible(), c.shown < 0) << "only a list without a selected item stays open";
    EXPECT_EQ(s.Shown("Edit1"), c.shown < 0 ? region : s.form.ZoznamID_LO[c.shown]);
    EXPECT_TRUE(s.messages.empty());
  }
}
