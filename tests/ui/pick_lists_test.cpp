// The region and forest-type pick lists: opening, confirming and closing, with the change
// handlers of the two code fields observed by the test itself.
#include <gtest/gtest.h>

#include <functional>

#include "engine/engine_fixture.h"
#include "ui_fixture.h"

using kestrin_test::ErrorDisplay;

namespace {

constexpr uint16_t kEnter = 13, kEsc = 27, kDown = 40;

const std::pair<const char*, const char*> kRegions[] = {
    {"01.01.00", "Záhorská nížina"}, {"17.01.00", "Podunajská nížina"}, {"20.02.00", "Slovenské rudohorie"}};
const std::pair<const char*, const char*> kTypes[] = {
    {"0110", "Lužné jelšiny"}, {"3305", "Bukové dúbravy"}, {"5301", "Bukové jedliny"}};

std::string Rows() {
  std::string sql;
  for (auto& [code, name] : kRegions)
    sql += std::string("INSERT INTO LO VALUES ('") + code + "', '" + name + "', 1);\n";
  for (auto& [code, name] : kTypes)
    sql += std::string("INSERT INTO LT VALUES ('") + code + "', '" + name + "', 5, 7, 5, 4);\n";
  return sql;
}

// One run of a field's change handler, as the test saw it.
struct Change {
  std::string field, text;
  bool listShown;  // the list was still shown when the handler ran
  bool operator==(const Change&) const = default;
};

class PickLists : public kestrin_test::EngineTest {
 protected:
  void SetUp() override {
    Load(Rows());
    auto& w = W();
    // The lists as start-up fills them: names in the list boxes, codes beside them, the
    // first item selected.
    for (auto& [code, name] : kRegions) {
      w.ZoznamID_LO.push_back(code);
      w.ListBox1->Items.push_back(name);
    }
    for (auto& [code, name] : kTypes) {
      w.ZoznamID_LT.push_back(code);
      w.ListBox2->Items.push_back(name);
    }
    w.ListBox1->ItemIndex = 0;
    w.ListBox2->ItemIndex = 0;
    w.Edit1->SetText("17.01.00");
    w.Edit6->SetText("3305");
    w.Edit1->OnChange = [this] { changes.push_back({"Edit1", W().Edit1->Text(), W().ListBox1->Visible}); };
    w.Edit6->OnChange = [this] { changes.push_back({"Edit6", W().Edit6->Text(), W().ListBox2->Visible}); };
    w.AllocateHandles();
  }
  // "closed", "regions" or "types"; anything else names a broken state of lists and strip.
  std::string State() {
    auto& w = W();
    const bool r = w.ListBox1->Visible, t = w.ListBox2->Visible, s = w.Panel10->Visible;
    if (!r && !t && !s) return "closed";
    if (r && !t && s) return "regions";
    if (!r && t && s) return "types";
    return std::string("broken:") + (r ? " list1" : "") + (t ? " list2" : "") + (s ? " strip" : "");
  }
  void Key(vcl::TListBox* list, uint16_t key) {
    uint16_t k = key;
    list->KeyDown(k, vcl::ssShift);
    EXPECT_EQ(k, key);  // the key passes on unchanged
  }

  std::vector<Change> changes;
  ErrorDisplay errors;
};

}  // namespace

TEST_F(PickLists, OpenConfirmAndClose) {
  auto& w = W();
  auto openRegions = [&] { w.SpeedButton4->Click(); };
  auto openTypes = [&] { w.SpeedButton3->Click(); };
  auto select = [&](vcl::TListBox* list, int i) { list->ItemIndex = i; };
  struct Case {
    const char* what;
    std::function<void()> act;
    const char* state;
    const char *edit1, *edit6;
    std::vector<Change> changes;
  } cases[] = {
      {"open regions", openRegions, "regions", "17.01.00", "3305", {}},
      {"open types", openTypes, "types", "17.01.00", "3305", {}},
      {"double click a region", [&] { openRegions(); w.ListBox1->DblClick(); }, "closed", "01.01.00", "3305",
       {{"Edit1", "01.01.00", true}}},
      {"Enter on a moved region", [&] { openRegions(); select(w.ListBox1, 2); Key(w.ListBox1, kEnter); }, "closed",
       "20.02.00", "3305", {{"Edit1", "20.02.00", true}}},
      {"confirm button on regions", [&] { openRegions(); select(w.ListBox1, 2); w.SpeedButton6->Click(); }, "closed",
       "20.02.00", "3305", {{"Edit1", "20.02.00", true}}},
      {"Esc on regions", [&] { openRegions(); select(w.ListBox1, 2); Key(w.ListBox1, kEsc); }, "closed", "17.01.00",
       "3305", {}},
      {"close button on regions", [&] { openRegions(); w.SpeedButton5->Click(); }, "closed", "17.01.00", "3305", {}},
      {"another key in regions", [&] { openRegions(); Key(w.ListBox1, kDown); }, "regions", "17.01.00", "3305", {}},
      {"double click a type", [&] { openTypes(); select(w.ListBox2, 2); w.ListBox2->DblClick(); }, "closed",
       "17.01.00", "5301", {{"Edit6", "5301", true}}},
      {"Enter on types", [&] { openTypes(); Key(w.ListBox2, kEnter); }, "closed", "17.01.00", "0110",
       {{"Edit6", "0110", true}}},
      {"confirm button on types", [&] { openTypes(); w.SpeedButton6->Click(); }, "closed", "17.01.00", "0110",
       {{"Edit6", "0110", true}}},
      {"Esc on types", [&] { openTypes(); Key(w.ListBox2, kEsc); }, "closed", "17.01.00", "3305", {}},
      {"close button on types", [&] { openTypes(); w.SpeedButton5->Click(); }, "closed", "17.01.00", "3305", {}},
      {"confirming the code shown", [&] { openRegions(); select(w.ListBox1, 1); w.ListBox1->DblClick(); }, "closed",
       "17.01.00", "3305", {}},
      {"confirm button without a selection", [&] { openTypes(); select(w.ListBox2, -1); w.SpeedButton6->Click(); },
       "types", "17.01.00", "3305", {}},
      {"double click without a selection", [&] { openRegions(); select(w.ListBox1, -1); w.ListBox1->DblClick(); },
       "closed", "17.01.00", "3305", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    w.ListBox1->SetVisible(false);
    w.ListBox2->SetVisible(false);
    w.Panel10->SetVisible(false);
    w.ListBox1->ItemIndex = 0;
    w.ListBox2->ItemIndex = 0;
    w.Edit1->SetText("17.01.00");
    w.Edit6->SetText("3305");
    changes.clear();
    c.act();
    EXPECT_EQ(State(), c.state);
    EXPECT_EQ(w.Edit1->Text(), c.edit1);
    EXPECT_EQ(w.Edit6->Text(), c.edit6);
    EXPECT_EQ(changes, c.changes);
  }
  EXPECT_TRUE(errors.messages.empty());
}

TEST_F(PickLists, TheSelectionSurvivesClosingAndOpeningDoesNotFollowTheField) {
  auto& w = W();
  // Esc after moving the selection: the field stays, the next opening shows the moved item.
  w.SpeedButton4->Click();
  w.ListBox1->ItemIndex = 2;
  w.SpeedButton5->Click();
  w.SpeedButton4->Click();
  EXPECT_EQ(w.ListBox1->ItemIndex, 2);
  EXPECT_EQ(w.Edit1->Text(), "17.01.00");
  w.SpeedButton5->Click();

  // A region set on the map: confirming the list at once writes the list's item, not the map's.
  w.ListBox1->ItemIndex = 0;
  w.Edit1->SetText("20.02.00");
  w.SpeedButton4->Click();
  EXPECT_EQ(w.ListBox1->ItemIndex, 0);
  w.SpeedButton6->Click();
  EXPECT_EQ(w.Edit1->Text(), "01.01.00");
  EXPECT_EQ(changes, (std::vector<Change>{{"Edit1", "20.02.00", false}, {"Edit1", "01.01.00", true}}));
  EXPECT_EQ(State(), "closed");
}

TEST_F(PickLists, EmptyListsWriteNothing) {
  auto& w = W();
  for (auto* list : {w.ListBox1, w.ListBox2}) {
    list->Items.clear();
    list->ItemIndex = -1;
  }
  w.ZoznamID_LO.clear();
  w.ZoznamID_LT.clear();
  struct Case {
    const char* what;
    vcl::TSpeedButton* open;
    vcl::TListBox* list;
    std::function<void()> act;
    const char* state;
  } cases[] = {
      {"double click regions", w.SpeedButton4, w.ListBox1, [&] { w.ListBox1->DblClick(); }, "closed"},
      {"Enter on regions", w.SpeedButton4, w.ListBox1, [&] { Key(w.ListBox1, kEnter); }, "closed"},
      {"confirm button on regions", w.SpeedButton4, w.ListBox1, [&] { w.SpeedButton6->Click(); }, "regions"},
      {"double click types", w.SpeedButton3, w.ListBox2, [&] { w.ListBox2->DblClick(); }, "closed"},
      {"Enter on types", w.SpeedButton3, w.ListBox2, [&] { Key(w.ListBox2, kEnter); }, "closed"},
      {"confirm button on types", w.SpeedButton3, w.ListBox2, [&] { w.SpeedButton6->Click(); }, "types"},
      {"Esc on types", w.SpeedButton3, w.ListBox2, [&] { Key(w.ListBox2, kEsc); }, "closed"},
      {"close button on regions", w.SpeedButton4, w.ListBox1, [&] { w.SpeedButton5->Click(); }, "closed"},
  };
  for (const auto& c : cases) {
    c.open->Click();
    c.act();
    EXPECT_EQ(State(), c.state) << c.what;
    EXPECT_EQ(c.list->ItemIndex, -1) << c.what;
    w.SpeedButton5->Click();  // an open list still closes
    EXPECT_EQ(State(), "closed") << c.what;
  }
  EXPECT_EQ(w.Edit1->Text(), "17.01.00");
  EXPECT_EQ(w.Edit6->Text(), "3305");
  EXPECT_TRUE(changes.empty());
  EXPECT_TRUE(errors.messages.empty());
}

// A failing recalculation in the field's change handler is shown once by the error display;
// the new code stays in the field and the list and its strip close.
TEST_F(PickLists, AConfirmWhoseRecalculationFailsShowsOneMessageAndCloses) {
  auto& w = W();
  kestrin_test::FillSampleInputs(w);
  w.Edit1->SetText("17.01.00");
  w.Edit6->SetText("3305");
  changes.clear();
  w.Edit1->OnChange = [&] { w.KalkulujRisk(); };
  w.Edit6->OnChange = [&] { w.KalkulujRisk(); };
  Exec("DROP TABLE LT");
  struct Case {
    vcl::TSpeedButton* open;
    vcl::TListBox* list;
    vcl::TEdit* field;
    const char* code;
  } cases[] = {{w.SpeedButton3, w.ListBox2, w.Edit6, "5301"}, {w.SpeedButton4, w.ListBox1, w.Edit1, "20.02.00"}};
  for (const auto& c : cases) {
    errors.messages.clear();
    const long before = w.RecalculationCount;
    c.open->Click();
    c.list->ItemIndex = 2;
    c.list->DblClick();
    EXPECT_EQ(errors.messages.size(), 1u) << c.code;
    EXPECT_EQ(w.RecalculationCount - before, 1) << c.code;
    EXPECT_EQ(c.field->Text(), c.code);
    EXPECT_EQ(State(), "closed") << c.code;
  }
}

// A list box holding more names than codes: the missing code is a failure shown once, not
// a read beyond the list, and the field stays.
TEST_F(PickLists, AnItemWithoutACodeIsAFailureNotAStrayRead) {
  auto& w = W();
  w.ZoznamID_LT.pop_back();
  w.SpeedButton3->Click();
  w.ListBox2->ItemIndex = 2;
  w.ListBox2->DblClick();
  ASSERT_EQ(errors.messages.size(), 1u);
  EXPECT_EQ(errors.messages[0], "List index out of bounds (2)");
  EXPECT_EQ(w.Edit6->Text(), "3305");
  EXPECT_TRUE(changes.empty());
}
