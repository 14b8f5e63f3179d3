// The stand-in start-up on the sample data and on a missing database.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>

#include "support/fixture.h"
#include "ui/kestrin.h"
#include "ui/startup_standin.h"

namespace fs = std::filesystem;

namespace {

// An application folder holding a copy of the sample database.
struct SampleFolder {
  // odbc is declared first because folder is initialised from odbc.Dir(), and members are
  // initialised in declaration order.
  kestrin_test::OdbcFixture odbc;
  std::string folder = odbc.Dir() + "/VORANT";
  SampleFolder() {
    fs::create_directories(folder);
    // Each SampleFolder gets a fresh copy, so a test that edits the database leaves the sample
    // itself unchanged.
    fs::copy_file(std::string(KESTRIN_SAMPLE_DIR) + "/stanoviste.mdb", folder + "/stanoviste.mdb");
  }
};

std::string ThisYear() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_year counts years since 1900.
  return std::to_string(local.tm_year + 1900);
}

}  // namespace

TEST(StartupStandIn, FillsTheWindowFromTheFirstRegionAndForestType) {
  SampleFolder sample;
  TKestrinForm w;
  std::unique_ptr<db::TDatabase> site;
  // StartupStandIn hands the opened site database back through site, and the window is filled from
  // it.
  StartupStandIn(w, sample.folder, site);
  ASSERT_TRUE(site && site->Connected());
  // The sample's first region by code is 01.01.00 (150 .. 300 m), its first forest type 1101.
  const std::pair<vcl::TEdit*, const char*> inputs[] = {
      {w.Edit1, "01.01.00"}, {w.Edit2, "225"}, {w.Edit3, "0"}, {w.Edit4, "0"}, {w.Edit6, "1101"}};
  // The control's Name() is streamed so that a failing field is identified.
  for (auto [edit, text] : inputs) EXPECT_EQ(edit->Text(), text) << edit->Name();
  EXPECT_EQ(w.Edit5->Text(), ThisYear());
  // The pick lists hold the sample's 35 regions and 55 forest types, names beside codes.
  ASSERT_EQ(w.ZoznamID_LO.size(), 35u);
  EXPECT_EQ(w.ZoznamNAZOV_LO.front(), "Záhorská nížina");
  EXPECT_EQ(w.ListBox1->Items, w.ZoznamNAZOV_LO);
  ASSERT_EQ(w.ZoznamID_LT.size(), 55u);
  EXPECT_EQ(w.ZoznamID_LT.front(), "1101");
  EXPECT_EQ(w.ListBox2->Items, w.ZoznamNAZOV_LT);
  EXPECT_EQ(w.NMVLabel, "nadmorská výška:");
  EXPECT_EQ(w.ComboBox1->Items, (std::vector<std::string>{"SM", "JD", "BO", "BK", "DB"}));
  EXPECT_EQ(w.ComboBox1->ItemIndex, 0);
  const char* header[] = {"% mort", "vek", "zakm", "% zast", "bonita", "hd"};
  const char* row[] = {"0", "50", "0.8", "80", "20", "0.9"};
  for (int c = 0; c < 6; ++c) {
    EXPECT_EQ(w.StringGrid2->Cells(c, 0), header[c]);
    EXPECT_EQ(w.StringGrid2->Cells(c, 1), row[c]);
  }
  for (int n = 7; n <= 14; ++n) EXPECT_NE(w.Edit(n)->Text(), "") << n;
  // The last recalculation found every input readable: every agent has its share.
  for (int agent = 1; agent <= 11; ++agent) EXPECT_EQ(w.AgentBox(agent)->Text().back(), '%') << agent;
}

TEST(StartupStandIn, AltitudeIsTheRangesMiddleRoundedToEven) {
  const struct {
    const char *low, *high, *altitude;
  } cases[] = {{"100", "125", "112"}, {"100", "127", "114"}, {"150", "301", "226"}};
  for (auto& c : cases) {
    SCOPED_TRACE(std::string(c.low) + " .. " + c.high);
    // A new folder for each case, since each case rewrites the first region's range in its own
    // copy.
    SampleFolder sample;
    kestrin_test::ExecSql(sample.folder + "/stanoviste.mdb", std::string("UPDATE klima SET NMV1 = ") + c.low +
                                                                 ", NMV2 = " + c.high + " WHERE LO = '01.01.00'");
    TKestrinForm w;
    std::unique_ptr<db::TDatabase> site;
    StartupStandIn(w, sample.folder, site);
    EXPECT_EQ(w.Edit2->Text(), c.altitude);
  }
}

TEST(StartupStandIn, AMissingDatabaseIsReportedAndNotCreated) {
  kestrin_test::OdbcFixture odbc;
  const std::string folder = odbc.Dir() + "/VORANT";
  TKestrinForm w;
  std::unique_ptr<db::TDatabase> site;
  // The VORANT folder is never created, so no database is there; StartupStandIn throws instead of
  // creating one, and it writes nothing into the window and runs no recalculation.
  EXPECT_THROW(StartupStandIn(w, folder, site), std::runtime_error);
  EXPECT_FALSE(fs::exists(folder + "/stanoviste.mdb"));
  EXPECT_EQ(w.Edit1->Text(), "");
  EXPECT_EQ(w.RecalculationCount, 0);
}
