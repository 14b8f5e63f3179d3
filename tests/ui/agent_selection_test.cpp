// Agent boxes, result pages, the window's show and resize, species box, stand-parameter
// grid and label toggles, on the sample database.
#include <gtest/gtest.h>

#include <functional>

#include "engine/codes.h"
#include "engine/engine_fixture.h"
#include "ui_fixture.h"
#include "ui/demo.h"

using namespace vcl;
using kestrin_test::Contains;
using kestrin_test::ErrorDisplay;
using kestrin_test::Results;
using kestrin_test::SampleWindow;

namespace {

// Only the box of the given agent, out of 11, is flat and silver; every other box has no bevel and
// is white. The three notebooks each show the page named by the agent's number.
void ExpectSelected(const TKestrinForm& w, int agent) {
  for (int k = 1; k <= 11; ++k) {
    EXPECT_EQ(w.AgentBox(k)->BevelKind, k == agent ? bkFlat : bkNone) << "box of agent " << k;
    EXPECT_EQ(w.AgentBox(k)->Color, k == agent ? clSilver : clWhite) << "box of agent " << k;
  }
  for (auto* nb : {w.Notebook2, w.Notebook3, w.Notebook4})
    EXPECT_EQ(nb->ActivePage(), std::to_string(agent)) << nb->Name();
}

// The labels whose click toggles their own font colour.
const char* const kToggledLabels[] = {"Label2",  "Label3",  "Label4",  "Label5",  "Label6",  "Label7",
                                      "Label11", "Label12", "Label13", "Label14", "Label15", "Label16",
                                      "Label17", "Label18", "Label21", "Label23", "Label24"};

}  // namespace

TEST(AgentBoxes, AClickSelectsItsAgentShowsItsPicturesAndRecalculatesOnce) {
  ErrorDisplay errors;
  SampleWindow sample;
  auto& w = sample.W();
  // Before any click the unmarked boxes are clWindow. After a click ExpectSelected wants clWhite.
  for (int k = 2; k <= 11; ++k) EXPECT_EQ(w.AgentBox(k)->Color, clWindow) << k;  // before any click
  // A second window on the same data. Marking one agent on it and calling KalkulujRisk gives the
  // results the clicked window must show.
  auto ref = sample.Reference();

  for (int agent : {5, 1, 11, 2, 3, 4, 6, 7, 8, 9, 10}) {
    SCOPED_TRACE("agent " + std::to_string(agent));
    // The results to expect: the engine's for this agent alone marked.
    for (int k = 1; k <= 11; ++k) ref->AgentBox(k)->BevelKind = k == agent ? bkFlat : bkNone;
    ref->KalkulujRisk();
    // Clicking the box that is already selected recalculates again and gives the same results.
    for (int click = 1; click <= 2; ++click) {  // the selected box again: the same once more
      const long before = w.RecalculationCount;
      w.AgentBox(agent)->Click();
      EXPECT_EQ(w.RecalculationCount - before, 1);
      ExpectSelected(w, agent);
      EXPECT_EQ(w.Notebook1->ActivePage(), "Hazard");
      EXPECT_EQ(Results(w), Results(*ref));
      EXPECT_EQ(w.ListBox3->Items, ref->ListBox3->Items);
      EXPECT_EQ(w.ListBox4->Items, ref->ListBox4->Items);
    }
    EXPECT_NE(w.Edit28->Text(), "");
    // The box's own text is copied to Edit31.
    EXPECT_EQ(w.Edit31->Text(), w.AgentBox(agent)->Text());
    EXPECT_TRUE(Contains(w.ListBox4->Items, "SM " + engine::AgentCode(agent)));
  }
  EXPECT_TRUE(errors.messages.empty());
}

TEST(AgentBoxes, AClickMovesTheMarkWhileAnInputIsUnreadable) {
  ErrorDisplay errors;
  SampleWindow sample;
  auto& w = sample.W();
  // What Results is expected to give while no results are shown.
  const std::string blank(18, '|');
  long before = w.RecalculationCount;

  // An unreadable mortality cell recalculates once. Results stay blank and the protocol list stays
  // empty.
  w.StringGrid2->EditCell(0, 1, "abc");  // mortality
  EXPECT_EQ(Results(w), blank);
  // A click still moves the mark to agent 5 (Edit21) although the results stay blank.
  w.Edit21->Click();
  ExpectSelected(w, 5);
  EXPECT_EQ(Results(w), blank);
  EXPECT_TRUE(w.ListBox3->Items.empty());

  w.StringGrid2->EditCell(0, 1, "0");
  // The bad cell, the click and the fixed cell each recalculate once: 3 in all.
  EXPECT_EQ(w.RecalculationCount - before, 3);
  EXPECT_NE(w.Edit28->Text(), "");
  EXPECT_EQ(w.Edit31->Text(), w.Edit21->Text());
  EXPECT_TRUE(Contains(w.ListBox4->Items, "SM CROWNINSECT"));
  EXPECT_TRUE(errors.messages.empty());
}

// What changes the pages, the look or nothing at all, and never recalculates.
TEST(ResultPages, TabsLabelsResizeAndLeftoverHandlersDoNotRecalculate) {
  ErrorDisplay errors;
  SampleWindow sample;
  auto& w = sample.W();

  // Tabs -1 and 4 are out of range and leave "Risk". Each handler call is made with allowChange
  // true and false, and the handler must never change it.
  struct TabCase {
    int tab;
    const char* page;  // the page shown after, starting from "Risk"
  } tabs[] = {{-1, "Risk"}, {4, "Risk"}, {0, "Hazard"}, {1, "Exposure"}, {2, "Vulnerability"}, {3, "Risk"}};
  for (const auto& c : tabs) {
    w.Notebook1->SetActivePage("Risk");
    const long before = w.RecalculationCount;
    for (bool allow : {true, false}) {
      bool allowChange = allow;
      w.TabSet1Change(c.tab, allowChange);
      EXPECT_EQ(allowChange, allow) << c.tab;
    }
    EXPECT_EQ(w.Notebook1->ActivePage(), c.page) << c.tab;
    EXPECT_EQ(w.RecalculationCount, before) << c.tab;
  }
  // Through the tab set itself: the tab moves, the page follows.
  w.TabSet1->ClickTab(2);
  EXPECT_EQ(w.TabSet1->TabIndex, 2);
  EXPECT_EQ(w.Notebook1->ActivePage(), "Vulnerability");

  // Outer window widths and the left panel's expected width. Panel3 starts where Panel2 ends.
  struct ResizeCase {
    int outerWidth, panelWidth;
  } sizes[] = {{1000, 470}, {1001, 470}, {1003, 472}, {994, 467}, {1002, 471}};
  for (const auto& c : sizes) {
    w.Resize(c.outerWidth);
    EXPECT_EQ(w.Panel2->Width, c.panelWidth) << c.outerWidth;
    EXPECT_EQ(w.Panel3->Left, c.panelWidth) << c.outerWidth;  // the right half takes the rest
  }

  // Unbound leftovers: no page of their names, so nothing changes.
  const std::pair<const char*, void (TKestrinForm::*)()> leftovers[] = {{"GrafClick", &TKestrinForm::GrafClick},
                                                                         {"TabulkaClick", &TKestrinForm::TabulkaClick},
                                                                         {"ParametreClick", &TKestrinForm::ParametreClick},
                                                                         {"CiniteleClick", &TKestrinForm::CiniteleClick}};
  // The handlers must change no page, and no binding of the window may name them.
  for (auto& [name, handler] : leftovers) {
    (w.*handler)();
    EXPECT_EQ(w.Notebook1->ActivePage(), "Vulnerability") << name;
    for (auto& b : w.Bindings()) EXPECT_NE(b.handler, name);
  }

  // Typing into the last agent box changes its text only.
  const long before = w.RecalculationCount;
  // Edit27 has no handler that recalculates.
  w.Edit27->SetText("typed");
  EXPECT_EQ(w.Edit27->Text(), "typed");
  EXPECT_EQ(w.RecalculationCount, before);
  EXPECT_TRUE(errors.messages.empty());
}

TEST(ResultPages, EachLabelTogglesItsOwnColourOnly) {
  TKestrinForm w;
  // A plain TKestrinForm with no data, because a label click needs none.
  auto colour = [&](const char* name) { return w.Get<TLabel>(name)->Font().Color; };
  for (const char* label : kToggledLabels) {
    SCOPED_TRACE(label);
    EXPECT_EQ(colour(label), clWindowText);
    // The first click greys the label, the second brings back the window text colour. All other
    // labels stay unchanged each time.
    for (TColor expected : {clGrayText, clWindowText}) {
      w.Get<TLabel>(label)->Click();
      for (const char* other : kToggledLabels) EXPECT_EQ(colour(other), other == label ? expected : clWindowText) << other;
    }
    // Any colour other than the window text colour comes back to it.
    TFont red = w.Get<TLabel>(label)->Font();
    red.Color = clRed;
    w.Get<TLabel>(label)->SetFont(red);
    w.Get<TLabel>(label)->Click();
    EXPECT_EQ(colour(label), clWindowText);
  }
  // None of the 17 labels' clicks recalculates.
  EXPECT_EQ(w.RecalculationCount, 0);
  EXPECT_FALSE(w.Label9->OnClick);  // the class texts under the forest type take no click
}

TEST(SpeciesAndGrid, AUserPickAndEveryKeystrokeInAStandCellRecalculate) {
  ErrorDisplay errors;
  SampleWindow sample;
  auto& w = sample.W();
  // Saved so that the header-row edit can be shown to leave it unchanged.
  const std::string header = w.StringGrid2->Cells(1, 0);

  struct Case {
    const char* what;
    std::function<void()> act;
    long recalculations;
    const char* protocolLine;  // in the vulnerability protocol afterwards
  } cases[] = {
      {"pick pine", [&] { w.ComboBox1->Pick(2); }, 1, "BO WIND"},
      {"select beech from code", [&] { w.ComboBox1->ItemIndex = 3; }, 0, "BO WIND"},
      {"pick beech", [&] { w.ComboBox1->Pick(3); }, 1, "BK WIND"},
      {"two keystrokes in the age cell", [&] { w.StringGrid2->EditCell(1, 1, "6"); w.StringGrid2->EditCell(1, 1, "60"); },
       2, "BK WIND"},
      {"the header row", [&] { w.StringGrid2->EditCell(1, 0, "x"); }, 0, "BK WIND"},
  };
  for (const auto& c : cases) {
    const long before = w.RecalculationCount;
    c.act();
    EXPECT_EQ(w.RecalculationCount - before, c.recalculations) << c.what;
    EXPECT_TRUE(Contains(w.ListBox4->Items, c.protocolLine)) << c.what;
  }
  EXPECT_EQ(w.StringGrid2->Cells(1, 1), "60");
  // The second keystroke's age, 60, reaches the exposure protocol.
  EXPECT_TRUE(std::any_of(w.ListBox3->Items.begin(), w.ListBox3->Items.end(),
                          [](const std::string& l) { return l.rfind("age = 60; ", 0) == 0; }));
  EXPECT_EQ(w.StringGrid2->Cells(1, 0), header);
  EXPECT_TRUE(errors.messages.empty());
}

TEST(WindowShow, TheFirstShowingNamesTheTabsAndShowsTheAboutBoxOnce) {
  TDemoForm about;
  // The about box is reached through DemoForm. Restore clears it on every exit of the test.
  DemoForm = &about;
  struct Restore { ~Restore() { DemoForm = nullptr; } } restore;
  TKestrinForm w;
  auto& shown = Application().ModalShown;
  const size_t before = shown.size();
  w.EnviBox->Items.at(15) = "A";
  w.EnviBox->Items.at(16) = "B";
  w.EnviBox->Items.at(17) = "C";
  w.EnviBox->Items.at(18) = "D";
  w.DoShow();
  EXPECT_EQ(w.TabSet1->Tabs, (std::vector<std::string>{"A", "B", "C", "D"}));
  ASSERT_EQ(shown.size(), before + 1);
  EXPECT_EQ(shown.back(), "DemoForm");

  // A restore from minimised is reported as a show too; it runs nothing.
  w.EnviBox->Items.at(15) = "E";
  // The second show keeps the old tab names and opens no modal window.
  w.DoShow();
  EXPECT_EQ(w.TabSet1->Tabs.at(0), "A");
  EXPECT_EQ(shown.size(), before + 1);
}

// A failure escaping the recalculation goes to the error display once; what the handler
// set before it stays.
class HandlerFailure : public kestrin_test::EngineTest {};

TEST_F(HandlerFailure, ReachesTheErrorDisplayAndKeepsWhatWasSet) {
  // One region row is added so the sample inputs can be filled. Dropping LT afterwards makes every
  // recalculation fail.
  Load("INSERT INTO LO VALUES ('17.01.00', 'Podunajská nížina', 1);");
  auto& w = W();
  kestrin_test::FillSampleInputs(w);
  w.AllocateHandles();
  Exec("DROP TABLE LT");
  ErrorDisplay errors;

  struct Case {
    const char* what;
    std::function<void()> act;
  } cases[] = {
      {"agent box", [&] { w.Edit21->Click(); }},
      {"species pick", [&] { w.ComboBox1->Pick(1); }},
      {"grid keystroke", [&] { w.StringGrid2->EditCell(2, 1, "0.7"); }},
  };
  // Each action recalculates once and its failure reaches the error display once. The selection of
  // agent 5, the species index 1 and the cell value 0.7 remain set after the failures.
  for (const auto& c : cases) {
    errors.messages.clear();
    const long before = w.RecalculationCount;
    c.act();
    EXPECT_EQ(errors.messages.size(), 1u) << c.what;
    EXPECT_EQ(w.RecalculationCount - before, 1) << c.what;
  }
  ExpectSelected(w, 5);
  EXPECT_EQ(w.ComboBox1->ItemIndex, 1);
  EXPECT_EQ(w.StringGrid2->Cells(2, 1), "0.7");
}
