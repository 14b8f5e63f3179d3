// The stand navigator's handlers on the sample family database: moving between stands and
// series, the filter box, and the two handlers that add and delete a series.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <ctime>

#include "support/startup_fixture.h"
#include "ui_fixture.h"

namespace {

using kestrin_test::StartupFolder;

// Reads every kestrinS row of the family file in rowid order, five columns joined by '|', through
// a separate read-only connection, so the check sees only what the handlers wrote to the file; if
// the prepare fails, st stays null and no rows come back.
std::vector<std::string> KestrinSRows(const std::string& path) {
  sqlite3* db = nullptr;
  std::vector<std::string> rows;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "SELECT stand, series, year, filter, inputs FROM kestrinS ORDER BY rowid", -1, &st, nullptr);
  while (st && sqlite3_step(st) == SQLITE_ROW) {
    std::string row;
    for (int c = 0; c < 5; ++c) row += (c ? "|" : "") + std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, c)));
    rows.push_back(row);
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return rows;
}

// Each test starts the sample folder through StartupFolder and records every screen cursor change.
// TearDown removes both hooks and requires the default cursor and no shown error; the streamed
// message is evaluated only when that check fails, so front() is never read from an empty list.
class StandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TKestrinForm& w = f_.Start();
    ASSERT_EQ(f_.failure, "");
    w.AllocateHandles();
    vcl::Screen().OnCursorChange = [this](vcl::TCursor c) { cursors.push_back(c); };
  }
  void TearDown() override {
    vcl::Screen().OnCursorChange = nullptr;
    vcl::Application().OnMessageDlg = nullptr;
    EXPECT_EQ(vcl::Screen().Cursor, vcl::crDefault);
    EXPECT_TRUE(errors_.messages.empty()) << errors_.messages.front();
  }
  TKestrinForm& W() { return f_.W(); }
  // Stand box text, series and year in one string, for example 101a/2/2030 for the second series
  // of 101a.
  std::string Where() { return W().StandBox->GetTextProperty("Text") + "/" + W().DBEdit2->Text() + "/" + W().Edit5->Text(); }
  // Selects the first item equal to stand and then fires Click, as a user's pick would.
  void Pick(const std::string& stand) {
    auto& items = W().StandBox->Items;
    W().StandBox->ItemIndex = static_cast<int>(std::find(items.begin(), items.end(), stand) - items.begin());
    W().StandBox->Click();
  }

  StartupFolder f_;
  kestrin_test::ErrorDisplay errors_;
  std::vector<vcl::TCursor> cursors;
};

TEST_F(StandsTest, TheNavigatorMovesThroughTheSeriesAndLoadsEachRow) {
  const struct {
    vcl::TNavigateBtn button;
    const char* where;
    bool climateEnabled;
  } steps[] = {
      {vcl::nbNext, "101a/2/2030", false}, {vcl::nbNext, "101b/1/2005", false}, {vcl::nbLast, "D'1/2/2040", true},
      {vcl::nbPrior, "D'1/1/2025", false}, {vcl::nbFirst, "101a/1/2010", true},
  };
  // The steps run in order from 101a/1/2010, so each expected position follows from the one
  // before; every move must set the hourglass exactly once and then restore the default cursor.
  for (const auto& s : steps) {
    cursors.clear();
    W().DBNavigator1->ClickButton(s.button);
    EXPECT_EQ(Where(), s.where);
    EXPECT_EQ(W().Edit7->Enabled, s.climateEnabled) << s.where;
    EXPECT_EQ(cursors, (std::vector<vcl::TCursor>{vcl::crHourGlass, vcl::crDefault})) << s.where;
  }
}

TEST_F(StandsTest, PickingAStandGoesToItsFirstSeries) {
  Pick("205");
  EXPECT_EQ(Where(), "205/1/2020");
  EXPECT_EQ(W().Edit1->Text(), "09.01.00");
  Pick("D'1");
  EXPECT_EQ(Where(), "D'1/1/2025");
  // A stand that is not there leaves the rows on the last one.
  W().StandBox->Items.push_back("999");
  Pick("999");
  EXPECT_EQ(W().DBEdit2->Text(), "2");
  EXPECT_EQ(W().Edit5->Text(), "2040");
}

TEST_F(StandsTest, TheFilterBoxShowsAllStandsOrTheSelectedOnes) {
  // The box starts ticked. The first click unticks it and shows all six stands, 412 among them;
  // the second ticks it again and leaves the five selected ones. Neither click moves off
  // 101a/1/2010.
  for (bool ticked : {false, true}) {
    W().FilterBox->Click();
    EXPECT_EQ(W().FilterBox->Checked, ticked);
    auto& items = W().StandBox->Items;
    EXPECT_EQ(std::find(items.begin(), items.end(), "412") != items.end(), !ticked);
    EXPECT_EQ(items.size(), ticked ? 5u : 6u);
    EXPECT_EQ(Where(), "101a/1/2010");
  }
  W().FilterBox->Click();
  W().DBNavigator1->ClickButton(vcl::nbLast);
  EXPECT_EQ(Where(), "D'1/2/2040");  // no filter: 412 comes before D'1
  W().DBNavigator1->ClickButton(vcl::nbPrior);
  W().DBNavigator1->ClickButton(vcl::nbPrior);
  EXPECT_EQ(Where(), "412/1/2000");
}

TEST_F(StandsTest, AddingASeriesWritesTheNextNumberForTheStandBound) {
  Pick("D'1");
  W().AddButtonClick();
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const std::string year = std::to_string(local.tm_year + 1900);
  // Series 3 is the next number after D'1's series 1 and 2; the year is the current local calendar
  // year.
  EXPECT_EQ(KestrinSRows(f_.FamilyFile()), (std::vector<std::string>{"D'1|3|" + year + "|1|DETAILED"}));
  EXPECT_EQ(Where(), "D'1/1/2025");  // back on the stand row it came from
}

TEST_F(StandsTest, DeletingASeriesAsksFirstAndRemovesOnlyThatRow) {
  kestrin_test::ExecSql(f_.FamilyFile(),
                        "INSERT INTO kestrinS (stand, series, year, filter, inputs) VALUES "
                        "('101a', 1, 2010, 1, 'x'), ('101a', 2, 2030, 1, 'x')");
  // Series 2 is the last series of 101a, the one the delete handler offers to remove.
  W().DBNavigator1->ClickButton(vcl::nbNext);
  ASSERT_EQ(Where(), "101a/2/2030");
  std::vector<std::string> asked;
  int answer = vcl::mrNo;
  // Replaces the message box: it records each text, requires a Yes/No confirmation and answers
  // with whatever answer holds at that moment.
  vcl::Application().OnMessageDlg = [&](const std::string& text, vcl::TMsgDlgType type, vcl::TMsgDlgButtons b) {
    asked.push_back(text);
    EXPECT_EQ(type, vcl::mtConfirmation);
    EXPECT_EQ(b, vcl::mbYes | vcl::mbNo);
    return answer;
  };
  // Answered No, so both inserted rows stay and the position does not move.
  W().DeleteButtonClick();
  EXPECT_EQ(KestrinSRows(f_.FamilyFile()).size(), 2u);
  EXPECT_EQ(Where(), "101a/2/2030");
  answer = vcl::mrYes;
  W().DeleteButtonClick();
  EXPECT_EQ(asked, (std::vector<std::string>(2, "Chceš skutočne odstrániť poslednú sériu ?")));
  EXPECT_EQ(KestrinSRows(f_.FamilyFile()), (std::vector<std::string>{"101a|1|2010|1|x"}));
  EXPECT_EQ(Where(), "101a/1/2010");  // on the row before
}

TEST(StandsClosed, WithoutTheFamilyDatabaseTheLoadersChangeNothingAndRestoreTheCursor) {
  StartupFolder f;
  // Without the family file there are no stand rows; each loader is then called directly and must
  // leave the results and the Edit1 and Edit2 texts as they were.
  std::filesystem::remove(f.FamilyFile());
  TKestrinForm& w = f.Start();
  const std::string before = kestrin_test::Results(w) + w.Edit1->Text() + w.Edit2->Text();
  w.GoToStand("101a");
  w.UpdateStandBox();
  w.AktualizujData(false);
  EXPECT_EQ(kestrin_test::Results(w) + w.Edit1->Text() + w.Edit2->Text(), before);
  EXPECT_TRUE(w.StandBox->Items.empty());
  EXPECT_EQ(vcl::Screen().Cursor, vcl::crDefault);
}

}  // namespace
