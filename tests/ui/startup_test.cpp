// The start-up on a copy of the sample application folder: which family file it takes, the
// order it exports and loads in, the first stand's site row, and every way the family
// database, the site database and language.ini can fail it.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "data/paths.h"
#include "data/startup_settings.h"
#include "engine/derived_climate.h"
#include "engine/site_derivation.h"
#include "platform/gis/layer.h"
#include "platform/vcl/ini_file.h"
#include "platform/vcl/number_text.h"
#include "support/startup_fixture.h"
#include "ui_fixture.h"

namespace {

namespace fs = std::filesystem;
using kestrin_test::ErrorDisplay;
using kestrin_test::ExecSql;
using kestrin_test::StartupFolder;

// The form's caption before start-up. With a family file, start-up appends kSuffix, the first
// selected stand and a closing bracket; every caption check here is built from these two parts.
const std::string kDesignedCaption = "VORANT - Kestrin";
const std::string kSuffix = " [Údaje pochádzajú z východiskového stavu porastu ";

// The whole file as raw bytes, used to prove that start-up left a file exactly as it was.
std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Rows of a query, each row's columns joined by '|', read straight from the file.
std::vector<std::string> Rows(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  std::vector<std::string> rows;
  // sqlite3_open_v2 can hand back a handle even when it fails, so the handle is closed before the
  // failure is recorded and an empty result is returned.
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    ADD_FAILURE() << "cannot open " << path;
    return rows;
  }
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
  while (sqlite3_step(st) == SQLITE_ROW) {
    std::string row;
    for (int c = 0; c < sqlite3_column_count(st); ++c) {
      const unsigned char* t = sqlite3_column_text(st, c);
      // A NULL column shows as the word NULL, so it cannot be taken for an empty string.
      row += (c ? "|" : "") + std::string(t ? reinterpret_cast<const char*>(t) : "NULL");
    }
    rows.push_back(row);
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return rows;
}

std::vector<std::string> SitesFilter(const std::string& family) {
  // filter is the mark that start-up writes for stands selected in PLOTS; rowid order keeps the
  // rows in the order they were inserted.
  return Rows(family, "SELECT stand, series, filter FROM SITES ORDER BY rowid");
}

std::string RegisteredFile(const StartupFolder& f, const std::string& dsn) {
  return vcl::TIniFile(f.OdbcIni()).ReadString(dsn, "Database", "<none>");
}

std::string ClimateTexts(const TKestrinForm& w) {
  // Edit7 .. Edit14, each followed by '|', so the eight values give eight separators.
  std::string s;
  for (int n = 7; n <= 14; ++n) s += w.Edit(n)->Text() + "|";
  return s;
}

// ---------------------------------------------------------------------------------------

TEST(StartupChoice, TheFamilyFileComesFromTheCommandLineOrTheDefaultPlace) {
  StartupFolder f;
  const std::string elsewhere = f.Dir() + "/elsewhere";
  fs::create_directories(elsewhere);
  const std::string other = elsewhere + "/family.mdb";
  fs::copy_file(f.FamilyFile(), other);
  // The copy differs from the default file only in that 101a is unselected, so its first selected
  // stand is 101b, and the caption shows which file was loaded.
  ExecSql(other, "UPDATE PLOTS SET filter = 0 WHERE stand = '101a'");

  struct Case {
    const char* what;
    std::vector<std::string> parameters;
    std::string file;
    std::string stand;
  } cases[] = {
      {"no parameter", {}, f.FamilyFile(), "101a"},
      {"/clone", {"/clone"}, f.FamilyFile(), "101a"},
      {"a missing file", {f.Dir() + "/nothing.mdb"}, f.FamilyFile(), "101a"},
      {"an existing file elsewhere", {other, "ignored"}, other, "101b"},
      {"a folder", {elsewhere}, f.FamilyFile(), "101a"},
  };
  // One folder serves every case, so each Start must register its file again; the folder case
  // proves this by going back to the default after the elsewhere case. Stop ends each run before
  // the next one.
  for (const Case& c : cases) {
    ErrorDisplay errors;
    // Only a first parameter that names an existing file replaces the default; /clone, a missing
    // file and a folder all keep it, and a second parameter is ignored.
    TKestrinForm& w = f.Start(c.parameters);
    EXPECT_EQ(f.failure, "") << c.what;
    EXPECT_EQ(w.Databaza, c.file) << c.what;
    EXPECT_EQ(RegisteredFile(f, "VORANT"), c.file) << c.what;
    EXPECT_EQ(w.Caption, kDesignedCaption + kSuffix + c.stand + "]") << c.what;
    EXPECT_EQ(w.Label38->Caption, "Drevina v poraste existuje") << c.what;
    EXPECT_NE(w.Edit34->Text(), "") << c.what;
    EXPECT_TRUE(errors.messages.empty()) << c.what;
    f.Stop();
  }
}

TEST(StartupChoice, WithoutAFamilyFileTheWindowKeepsItsCaptionAndShowsNoResults) {
  StartupFolder f;
  // With no family file, nothing is registered under VORANT and Label38 keeps its designed text,
  // yet a recalculation still runs.
  fs::remove(f.FamilyFile());
  ErrorDisplay errors;
  TKestrinForm& w = f.Start();
  EXPECT_EQ(f.failure, "");
  EXPECT_EQ(w.Databaza, "");
  EXPECT_EQ(RegisteredFile(f, "VORANT"), "<none>");
  EXPECT_EQ(w.Caption, kDesignedCaption);
  EXPECT_EQ(w.Label38->Caption, "Label38");
  EXPECT_EQ(w.Edit10->Text(), "");
  // Only separators come back, so every field that Results joins is empty.
  EXPECT_EQ(kestrin_test::Results(w), std::string(18, '|'));
  EXPECT_GT(w.RecalculationCount, 0);
  EXPECT_TRUE(errors.messages.empty());
}

TEST(StartupOrder, TheExportSeesTheGridHeadersAndTheStandsButNotTheLaterLists) {
  StartupFolder f;
  TKestrinForm& w = f.Start();
  ASSERT_EQ(f.failure, "");
  vcl::TIniFile ini(f.LanguageIni());
  auto read = [&](const std::string& key) { return ini.ReadString("KestrinForm", key, "<none>"); };
  // Row 0 of the grid holds headers set before the export; row 1 holds defaults filled in
  // afterwards, so its cells are absent.
  EXPECT_EQ(read("StringGrid2.RowCount[0,0]"), "% mort");
  EXPECT_EQ(read("StringGrid2.RowCount[5,0]"), "hd");
  // The stands are loaded before the export, and the region names after it.
  EXPECT_EQ(read("StandBox.Items[0]"), w.StandBox->Items.at(0));
  EXPECT_EQ(read("ListBox1.Items[0]"), "<none>");
  EXPECT_EQ(read("StringGrid2.RowCount[0,1]"), "<none>");
  EXPECT_EQ(read("StringGrid2.RowCount[2,1]"), "<none>");
  EXPECT_EQ(read("KestrinForm.Caption"), kDesignedCaption);
  EXPECT_EQ(read("Label2.Caption"), "Oblasť lesov:");
  EXPECT_EQ(read("btnZoom.Hint"), "Zväčšiť mapu");
  EXPECT_EQ(read("LabelListBox.Items[0]"), "nadmorská výška:");
  EXPECT_EQ(read("TabSet1.Tabs[0]"), "<none>");
  // After the export: the lists, the pages and the grid's defaults.
  EXPECT_FALSE(w.ListBox1->Items.empty());
  EXPECT_EQ(w.ListBox1->ItemIndex, 0);
  EXPECT_EQ(w.ZoznamID_LO.size(), w.ZoznamNAZOV_LO.size());
  EXPECT_EQ(w.ZoznamID_LT.size(), w.ZoznamNAZOV_LT.size());
  EXPECT_EQ(w.Notebook1->ActivePage(), "Hazard");
  for (auto* nb : {w.Notebook2, w.Notebook3, w.Notebook4}) EXPECT_EQ(nb->ActivePage(), "1");
  EXPECT_EQ(w.ComboBox1->Items, (std::vector<std::string>{"SM", "JD", "BO", "BK", "DB"}));
  EXPECT_EQ(w.ComboBox1->ItemIndex, 0);
  EXPECT_EQ(w.NMVLabel, "nadmorská výška:");
  EXPECT_EQ(w.ApplicationFolder, f.AppFolder());
  EXPECT_EQ(w.CloneID, 0);
  EXPECT_EQ(w.IniFile, nullptr);
  EXPECT_EQ(w.RunFile, "");
  EXPECT_EQ(GrowthModelVariant, 2);  // the settings path names a folder: "Model" has its default
  EXPECT_EQ(vcl::Screen().Cursor, vcl::crDefault);
}

TEST(StartupSiteRow, TheFirstSeriesOfTheFirstSelectedStandFillsTheInputs) {
  StartupFolder f;
  TKestrinForm& w = f.Start();
  ASSERT_EQ(f.failure, "");
  // The stored climate values of 101a series 1, read as they are; these fields stay enabled,
  // unlike those of a generalised stand.
  EXPECT_EQ(ClimateTexts(w), "322.4|389.6|0.62|178|19.7|13.8|0.55|512|");
  for (int n = 7; n <= 14; ++n) EXPECT_TRUE(w.Edit(n)->Enabled) << n;
  const std::pair<vcl::TEdit*, const char*> site[] = {
      {w.DurationEdit, "60"}, {w.Edit1, "17.01.00"}, {w.Edit15, "48.7215"}, {w.Edit16, "19.6483"},
      {w.Edit2, "612.5"},     {w.Edit3, "135.5"},    {w.Edit4, "12.5"},     {w.Edit5, "2010"},
      {w.Edit6, "3305"}};
  for (auto [field, text] : site) EXPECT_EQ(field->Text(), text) << field->Name();
  EXPECT_EQ(w.DBEdit2->Text(), "1");
  EXPECT_EQ(w.StandBox->GetTextProperty("Text"), "101a");
  // Sorted, because only the set of stands is checked here, not the order in the box.
  std::vector<std::string> stands = w.StandBox->Items;
  std::sort(stands.begin(), stands.end());
  EXPECT_EQ(stands, (std::vector<std::string>{"101a", "101b", "205", "307", "D'1"}));
  EXPECT_TRUE(w.FilterBox->Enabled);
  // Only the stands that PLOTS selects are marked, the one with a quote included.
  EXPECT_EQ(SitesFilter(f.FamilyFile()),
            (std::vector<std::string>{"101a|1|1", "101a|2|1", "101b|1|1", "205|1|1", "307|1|1", "412|1|0",
                                      "D'1|1|1", "D'1|2|1"}));
}

// A family file made by another tool may declare every number column REAL; the driver then
// writes a whole number as "490.0" and a selected stand's filter as "1.0". Rebuilds SITES
// and PLOTS so, with `stand` giving each row's stand in a column of type `standType`.
void DeclareNumberColumnsReal(const std::string& family, const std::string& standType,
                              const std::string& stand = "stand") {
  // INSERT ... SELECT names no target columns, so the selected columns must follow the new tables'
  // column order. The stand expression goes into both SELECTs, which lets a caller map stand names
  // to numbers.
  ExecSql(family, "ALTER TABLE SITES RENAME TO integer_SITES;"
                  "CREATE TABLE SITES (stand " + standType + ", series REAL, filter REAL, duration REAL,"
                  "  inputs TEXT COLLATE NOCASE, ecoregion TEXT COLLATE NOCASE, latitude REAL, longitude REAL,"
                  "  altitude REAL, aspect REAL, slope REAL, year REAL, type TEXT COLLATE NOCASE, N2O REAL,"
                  "  CO2 REAL, nutrient REAL, season REAL, amplitude REAL, temperature REAL, moisture REAL,"
                  "  rainfall REAL);"
                  "INSERT INTO SITES SELECT " + stand + ", series, filter, duration, inputs, ecoregion, latitude,"
                  "  longitude, altitude, aspect, slope, year, type, N2O, CO2, nutrient, season, amplitude,"
                  "  temperature, moisture, rainfall FROM integer_SITES;"
                  "DROP TABLE integer_SITES;"
                  "ALTER TABLE PLOTS RENAME TO integer_PLOTS;"
                  "CREATE TABLE PLOTS (stand " + standType + ", filter REAL);"
                  "INSERT INTO PLOTS SELECT " + stand + ", filter FROM integer_PLOTS;"
                  "DROP TABLE integer_PLOTS;");
}

TEST(StartupSiteRow, RealColumnsLoadAsNumberTextAndTheStandFilterKeepsTheSelected) {
  StartupFolder f;
  DeclareNumberColumnsReal(f.FamilyFile(), "TEXT COLLATE NOCASE");
  // Whole numbers stored in REAL columns, which must show as 490, 0 and 48 rather than 490.0.
  ExecSql(f.FamilyFile(), "UPDATE SITES SET altitude = 490, aspect = 0, slope = 0, latitude = 48 "
                          "WHERE stand = '101a' AND series = 1");
  TKestrinForm& w = f.Start();
  ASSERT_EQ(f.failure, "");
  // Seven series: 101a and D'1 have two each, and 101b, 205 and 307 one each.
  EXPECT_EQ(w.StandsQuery.RecordCount(), 7);  // the series of the five selected stands
  EXPECT_EQ(w.StandBox->Items.size(), 5u);
  EXPECT_EQ(w.StandBox->GetTextProperty("Text"), "101a");
  EXPECT_EQ(w.Caption, kDesignedCaption + kSuffix + "101a]");
  const std::pair<vcl::TEdit*, const char*> site[] = {
      {w.DurationEdit, "60"}, {w.Edit1, "17.01.00"}, {w.Edit15, "48"}, {w.Edit16, "19.6483"},
      {w.Edit2, "490"},       {w.Edit3, "0"},        {w.Edit4, "0"},   {w.Edit5, "2010"},
      {w.Edit6, "3305"},      {w.DBEdit2, "1"}};
  for (auto [field, text] : site) EXPECT_EQ(field->Text(), text) << field->Name();
  EXPECT_EQ(ClimateTexts(w), "322.4|389.6|0.62|178|19.7|13.8|0.55|512|");
  // The next series is found by the number the stand row hands on.
  w.DBNavigator1->ClickButton(vcl::nbNext);
  // The stand row hands on series 2 as a REAL, and the lookup still finds series 2, year 2030.
  EXPECT_EQ(w.DBEdit2->Text(), "2");
  EXPECT_EQ(w.Edit5->Text(), "2030");
}

// Stands numbered in a number column: the stand list, the caption and the site row's stand
// read as whole numbers, and the stand a row hands on finds its site row.
TEST(StartupSiteRow, NumberedStandsInARealColumnReadAsWholeNumbers) {
  StartupFolder f;
  // 101a, 101b and D'1 become 101, 102 and 500. The other stands keep their text, which SQLite's
  // REAL affinity stores as numbers such as 205.0 that read back as 205. The doubled quote in
  // 'D''1' is SQL's escaped apostrophe.
  DeclareNumberColumnsReal(f.FamilyFile(), "REAL",
                           "CASE stand WHEN '101a' THEN 101 WHEN '101b' THEN 102 WHEN 'D''1' THEN 500 ELSE stand END");
  TKestrinForm& w = f.Start();
  ASSERT_EQ(f.failure, "");
  std::vector<std::string> stands = w.StandBox->Items;
  std::sort(stands.begin(), stands.end());
  // 412 is absent because PLOTS leaves it unselected.
  EXPECT_EQ(stands, (std::vector<std::string>{"101", "102", "205", "307", "500"}));
  EXPECT_EQ(w.StandBox->GetTextProperty("Text"), "101");
  EXPECT_EQ(w.Caption, kDesignedCaption + kSuffix + "101]");
  EXPECT_EQ(w.Edit1->Text(), "17.01.00");
  EXPECT_EQ(w.Edit2->Text(), "612.5");
}

TEST(StartupSiteRow, AGeneralizedStandTakesTheClimateItsSiteImplies) {
  StartupFolder f;
  // With 101a unselected, the first selected stand is 101b, in region 13.01.00; its climate fields
  // come out disabled and computed rather than read.
  ExecSql(f.FamilyFile(), "UPDATE PLOTS SET filter = 0 WHERE stand = '101a'");
  TKestrinForm& w = f.Start();
  ASSERT_EQ(f.failure, "");
  ASSERT_EQ(w.Edit1->Text(), "13.01.00");
  for (int n = 7; n <= 14; ++n) EXPECT_FALSE(w.Edit(n)->Enabled) << n;
  using namespace engine;
  // Each expected text is built from the engine's own functions for region 13.01.00, forest type
  // 2201, year 2005 and the site numbers passed below, so the check follows the engine's formulas
  // rather than fixed numbers.
  auto text = [](Ext v) { return vcl::FloatToStr(v); };
  OpenKlimaForRegion(w, "13.01.00");
  auto climate = [&](TClimateValue v) { return text(SiteClimate(w, v, 455.5L, 8.5L, 90.5L)); };
  OpenForestType(w, "2201");
  const std::string expected = text(GasConcentration(cvN2O, 2005)) + "|" + text(GasConcentration(cvCO2, 2005)) +
                               "|" + text(NutrientIndex(GetTrofnost(w))) + "|" + climate(cvSeasonDays) + "|" +
                               climate(cvAmplitude) + "|" + climate(cvTemperature) + "|" +
                               text(MoistureIndex(GetVlhkost(w))) + "|" + climate(cvPrecipitation) + "|";
  EXPECT_EQ(ClimateTexts(w), expected);
  EXPECT_NE(w.Edit10->Text(), "190");  // the stored value is not read
}

TEST(StartupSiteRow, AMissingClimateValueIsReadAsNothingAndCorrectedToZero) {
  StartupFolder f;
  // Unselecting the first three stands makes 307 the first selected stand.
  ExecSql(f.FamilyFile(), "UPDATE PLOTS SET filter = 0 WHERE stand IN ('101a', '101b', '205')");
  TKestrinForm& w = f.Start();
  ASSERT_EQ(w.Caption, kDesignedCaption + kSuffix + "307]");
  // The empty stored value becomes 0, while Edit8 still shows its stored 399.5.
  EXPECT_EQ(w.Edit7->Text(), "0");
  EXPECT_EQ(w.Edit8->Text(), "399.5");
}

TEST(StartupSiteRow, WithoutASelectedStandTheCaptionEndsWithoutOne) {
  StartupFolder f;
  // With no stand selected, SITES is still queried and every filter mark is written as 0; the
  // caption ends with an empty bracket and no site row fills the inputs.
  ExecSql(f.FamilyFile(), "UPDATE PLOTS SET filter = 0");
  TKestrinForm& w = f.Start();
  EXPECT_EQ(f.failure, "");
  EXPECT_EQ(w.Caption, kDesignedCaption + kSuffix + "]");
  EXPECT_EQ(w.Label38->Caption, "Drevina v poraste existuje");
  EXPECT_TRUE(w.StandBox->Items.empty());
  EXPECT_EQ(w.StandBox->ItemIndex, -1);
  EXPECT_EQ(w.DBEdit2->Text(), "");
  EXPECT_EQ(w.Edit1->Text(), "");
  EXPECT_TRUE(w.SitesQuery.Active());
  // The last character of each stand|series|filter row is the filter mark.
  for (const std::string& row : SitesFilter(f.FamilyFile())) EXPECT_EQ(row.back(), '0') << row;
}

// The marking of the selected stands is all or nothing, and a family file that cannot be
// marked leaves the start-up without stands but otherwise whole.
TEST(StartupFamilyFailure, SitesStayAsTheyWereAndTheStartUpGoesOn) {
  struct Case {
    const char* what;
    std::function<void(StartupFolder&, sqlite3*&)> prepare;
  } cases[] = {
      {"a trigger refusing the second update",
       [](StartupFolder& f, sqlite3*&) {
         // The trigger aborts only an update that sets filter to 1. Updates that set 0 pass, so
         // any that ran before must be undone for the file to end as it started.
         ExecSql(f.FamilyFile(),
                 "CREATE TRIGGER refuse BEFORE UPDATE OF filter ON SITES WHEN NEW.filter = 1 "
                 "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
       }},
      {"a lock held by another program",
       [](StartupFolder& f, sqlite3*& holder) {
         // A second connection takes the write lock with BEGIN IMMEDIATE and a pending update, and
         // keeps it through the whole start-up, so start-up cannot mark any stand.
         ASSERT_EQ(sqlite3_open(f.FamilyFile().c_str(), &holder), SQLITE_OK);
         ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE; UPDATE PLOTS SET filter = filter;", nullptr, nullptr,
                                nullptr),
                   SQLITE_OK);
       }},
      {"a file that is no database",
       [](StartupFolder& f, sqlite3*&) { std::ofstream(f.FamilyFile(), std::ios::trunc) << "not a database\n"; }},
  };
  for (const Case& c : cases) {
    StartupFolder f;
    sqlite3* holder = nullptr;
    c.prepare(f, holder);
    // The bytes are taken after prepare and compared only once the holder has rolled back and
    // closed, so the file must end exactly as it was prepared.
    const std::string before = Bytes(f.FamilyFile());
    ErrorDisplay errors;
    TKestrinForm& w = f.Start();
    EXPECT_EQ(f.failure, "") << c.what;
    EXPECT_TRUE(errors.messages.empty()) << c.what;
    EXPECT_EQ(w.Caption, kDesignedCaption) << c.what;
    EXPECT_EQ(w.Label38->Caption, "Label38") << c.what;
    EXPECT_TRUE(w.StandBox->Items.empty()) << c.what;
    // The stands are dropped as a whole: no stand query is left open and no transaction is left
    // pending on the family connection.
    EXPECT_FALSE(w.StandsQuery.Active()) << c.what;
    EXPECT_FALSE(w.Database2->InTransaction()) << c.what;
    // With no stand row to override it, the first region from the site database stays in Edit1.
    EXPECT_EQ(w.Edit1->Text(), "01.01.00") << c.what;  // the site database's block ran
    EXPECT_GT(w.RecalculationCount, 0) << c.what;
    f.Stop();
    // The lock is released only after Stop, so the whole start-up ran while it was held.
    if (holder) {
      sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
      sqlite3_close(holder);
    }
    EXPECT_EQ(Bytes(f.FamilyFile()), before) << c.what;
  }
}

// The family data source cannot be written: one message that says which source, which file
// and which ini file, and the start-up goes on as without a family file.
TEST(StartupFamilyFailure, ARegistrationThatCannotBeWrittenIsReportedOnce) {
  struct Case {
    const char* what;
    std::function<std::vector<std::string>(StartupFolder&, std::string& file, std::string& ini)> prepare;
    bool siteDatabase;  // the site database's registration still works; without it the first
                        // recalculation fails and ends the start-up with its own message
  } cases[] = {
      {"an ini file below a plain file",
       [](StartupFolder& f, std::string& file, std::string& ini) {
         std::ofstream(f.Dir() + "/plain") << "x";
         // The odbc.ini path lies below a plain file, so it cannot be created, and ODBCINI points
         // there. Neither data source can be registered, and the site database then fails the
         // first recalculation.
         ini = f.Dir() + "/plain/odbc.ini";
         setenv("ODBCINI", ini.c_str(), 1);
         file = f.FamilyFile();
         return std::vector<std::string>{};
       },
       false},
      {"a file name the ini file cannot carry",
       [](StartupFolder& f, std::string& file, std::string& ini) {
         // A file name ending in a space, which the ini file cannot keep; the site source still
         // registers normally.
         file = f.Dir() + "/family.mdb ";
         fs::copy_file(f.FamilyFile(), file);
         ini = f.OdbcIni();
         return std::vector<std::string>{file};
       },
       true},
  };
  for (const Case& c : cases) {
    StartupFolder f;
    std::string file, ini;
    const std::vector<std::string> parameters = c.prepare(f, file, ini);
    ErrorDisplay errors;
    TKestrinForm& w = f.Start(parameters);
    // ODBCINI is restored before any assertion, because a failing ASSERT below leaves the test at
    // once.
    setenv("ODBCINI", f.OdbcIni().c_str(), 1);
    EXPECT_EQ(f.failure, c.siteDatabase ? "" : "Database 'STANOVISTE' is not connected") << c.what;
    ASSERT_EQ(errors.messages.size(), 1u) << c.what;
    const std::string& m = errors.messages[0];
    for (const std::string& part : {std::string("VORANT"), file, ini}) EXPECT_NE(m.find(part), std::string::npos) << m;
    EXPECT_FALSE(w.StandsQuery.Active()) << c.what;
    EXPECT_EQ(w.Caption, kDesignedCaption) << c.what;
    EXPECT_TRUE(fs::exists(f.LanguageIni())) << c.what;
    // 01.01.00 appears only when the site database could be opened.
    EXPECT_EQ(w.Edit1->Text() == "01.01.00", c.siteDatabase) << c.what;
  }
}

// Without regions or forest types the inputs take the program's own defaults; with them,
// the first of each. No family file, so no site row overwrites them.
TEST(StartupSiteDatabase, EmptyListsGiveTheDefaultRegionAndForestType) {
  struct Case {
    const char* what;
    const char* sql;
    const char* region;
    const char* forestType;
    bool lists;
  } cases[] = {
      {"regions and forest types", "", "01.01.00", "1101", true},
      {"empty LO and LT", "DELETE FROM LO; DELETE FROM LT;", "17.01.00", "3305", false},
  };
  for (const Case& c : cases) {
    StartupFolder f;
    fs::remove(f.FamilyFile());
    // An empty sql leaves the site database as it was copied.
    ExecSql(f.SiteFile(), c.sql);
    TKestrinForm& w = f.Start();
    EXPECT_EQ(f.failure, "") << c.what;
    EXPECT_EQ(w.Edit1->Text(), c.region) << c.what;
    EXPECT_EQ(w.Edit6->Text(), c.forestType) << c.what;
    EXPECT_EQ(!w.ListBox1->Items.empty(), c.lists) << c.what;
    EXPECT_EQ(!w.ListBox2->Items.empty(), c.lists) << c.what;
    // With empty tables nothing is selected, so the index is -1 and the inputs fall back to
    // 17.01.00 and 3305.
    EXPECT_EQ(w.ListBox1->ItemIndex, c.lists ? 0 : -1) << c.what;
    EXPECT_EQ(w.ListBox2->ItemIndex, c.lists ? 0 : -1) << c.what;
    EXPECT_EQ(w.ComboBox1->Items.size(), 5u) << c.what;
  }
}

// The first recalculation then fails on the missing database, and that failure is the one
// that ends the start-up.
TEST(StartupSiteDatabase, AMissingSiteDatabaseEndsItsBlockAndIsNotMadeEmpty) {
  StartupFolder f;
  fs::remove(f.SiteFile());
  ErrorDisplay errors;
  TKestrinForm& w = f.Start();
  // A missing site database is not recreated, so the first recalculation fails with this text and
  // start-up ends there.
  EXPECT_EQ(f.failure, "Database 'STANOVISTE' is not connected");
  EXPECT_FALSE(fs::exists(f.SiteFile()));
  EXPECT_FALSE(w.KlimaTable.Active());
  EXPECT_TRUE(w.ListBox1->Items.empty());
  EXPECT_EQ(w.Edit1->Text(), "");
  EXPECT_EQ(w.Caption, kDesignedCaption);
  EXPECT_TRUE(w.StandsQuery.Active());  // the family database opened before
  EXPECT_EQ(w.NMVLabel, "nadmorská výška:");
  // That failure reaches f.failure, not the error display.
  EXPECT_TRUE(errors.messages.empty());
}

// Map files copied from another system often carry their extensions in upper or mixed case;
// the start-up still loads the map and goes on to the end.
TEST(StartupMap, CompanionsWithExtensionsInAnyCaseLoadTheMap) {
  const char* const kSampleNames[] = {"stanoviste.shp", "stanoviste.shx", "stanoviste.dbf"};
  struct Case {
    const char* what;
    std::vector<std::string> names;  // the sample's three files renamed, in that order
  } cases[] = {
      {"upper-case companions", {"stanoviste.shp", "stanoviste.SHX", "stanoviste.DBF"}},
      {"mixed-case companions", {"stanoviste.shp", "stanoviste.Shx", "stanoviste.dBf"}},
      {"every extension upper case", {"stanoviste.SHP", "stanoviste.SHX", "stanoviste.DBF"}},
  };
  for (const Case& c : cases) {
    StartupFolder f;
    const std::string base = f.AppFolder() + "/stanoviste";
    // The sample's shape count is taken before renaming, with a layer that goes out of scope
    // inside the lambda; the renamed files must still give the same count.
    const int shapes = [&] {
      gis::TGIS_LayerSHP sample;
      sample.Path = base + ".shp";
      sample.Open();
      return sample.ShapeCount();
    }();
    // Sample file i is renamed to names[i]; only the case of the extension changes.
    for (size_t i = 0; i < c.names.size(); ++i)
      fs::rename(f.AppFolder() + "/" + kSampleNames[i], f.AppFolder() + "/" + c.names[i]);
    ErrorDisplay errors;
    TKestrinForm& w = f.Start();
    EXPECT_EQ(f.failure, "") << c.what;
    EXPECT_TRUE(errors.messages.empty()) << c.what;
    ASSERT_FALSE(w.GIS->IsEmpty()) << c.what;
    EXPECT_EQ(w.GIS->Items(0).ShapeCount(), shapes) << c.what;
    EXPECT_EQ(w.Caption, kDesignedCaption + kSuffix + "101a]") << c.what;
    EXPECT_GT(w.RecalculationCount, 0) << c.what;
  }
}

// A language.ini that must not be written over ends the start-up at the export, untouched.
TEST(StartupExport, AFileThatCannotBeWrittenEndsTheStartUpWithItsError) {
  struct Case {
    const char* what;
    std::string bytes;
    mode_t mode;
  } cases[] = {
      {"read-only", "[KestrinForm]\nLabel2.Caption=old\n", 0444},
      {"a folder", "", 0755},
  };
  for (const Case& c : cases) {
    StartupFolder f;
    // An empty bytes string marks the folder case: language.ini is made a directory, which the
    // check below expects Bytes to read as empty.
    if (c.bytes.empty()) fs::create_directory(f.LanguageIni());
    else std::ofstream(f.LanguageIni(), std::ios::binary) << c.bytes;
    // Mode 0444 takes write permission away from the file; the folder case keeps 0755.
    chmod(f.LanguageIni().c_str(), c.mode);
    TKestrinForm& w = f.Start();
    EXPECT_NE(f.failure.find(f.LanguageIni()), std::string::npos) << c.what << ": " << f.failure;
    EXPECT_EQ(Bytes(f.LanguageIni()), c.bytes) << c.what;
    EXPECT_TRUE(w.StandsQuery.Active()) << c.what;  // what came before the export stays
    EXPECT_EQ(w.Edit1->Text(), "") << c.what;        // nothing after it ran
    // No recalculation ran, which shows the export comes before the first one.
    EXPECT_EQ(w.RecalculationCount, 0) << c.what;
  }
}

}  // namespace
