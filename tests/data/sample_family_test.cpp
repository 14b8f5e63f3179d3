// The sample family database keeps the cases the start-up tests rely on, and every code it
// uses exists in the sample site database.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

namespace {

// Opens the sample family database read-only with the sample site database attached as st, so one
// statement can check codes across both files.
class SampleFamilyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // KESTRIN_SAMPLE_DIR must expand to a string literal, which the compiler joins with the file
    // name.
    const std::string family = KESTRIN_SAMPLE_DIR "/vorant.mdb";
    const std::string site = KESTRIN_SAMPLE_DIR "/stanoviste.mdb";
    // An ASSERT in SetUp ends the test before its body runs when either database cannot be opened
    // or attached.
    ASSERT_EQ(sqlite3_open_v2(family.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK)
        << family;
    ASSERT_EQ(sqlite3_exec(db_, ("ATTACH '" + site + "' AS st").c_str(), nullptr, nullptr,
                           nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(db_);
  }
  // sqlite3_close accepts the null handle that a failed open leaves behind.
  void TearDown() override { sqlite3_close(db_); }

  // The single integer a statement gives; -1 when it fails.
  long long Value(const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    long long v = -1;
    // A statement that fails to prepare or returns no row yields -1. A NULL result reads as 0, so
    // in either case the expectation of 1 fails.
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
      v = sqlite3_column_int64(st, 0);
    // Finalizing a null statement does nothing, so this runs safely on every path.
    sqlite3_finalize(st);
    return v;
  }

  sqlite3* db_ = nullptr;
};

// The stands selected in PLOTS; several cases paste this in as a subquery.
const char* kSelected = "(SELECT stand FROM PLOTS WHERE filter = 1)";
// Every climate value of a row is there.
const char* kAllClimate =
    "N2O IS NOT NULL AND CO2 IS NOT NULL AND nutrient IS NOT NULL AND season IS NOT NULL AND "
    "amplitude IS NOT NULL AND temperature IS NOT NULL AND moisture IS NOT NULL AND "
    "rainfall IS NOT NULL";

TEST_F(SampleFamilyTest, KeepsTheCasesTheStartUpMeets) {
  const std::string selected = kSelected;
  struct Case {
    const char* what;
    std::string sql;  // gives 1 when the property holds
  };
  // Each case must evaluate to exactly 1. The first three cases check that codes used in the
  // family tables exist in the site tables. The rest check that the sample still holds the stands
  // the start-up must handle: mixed inputs, NULL climate, a duplicate selection, a selected stand
  // absent from SITES, SITES.filter disagreeing with PLOTS in both directions, a quote in a code,
  // and integer storage. In the "first selected row" case, ORDER BY stand, series picks the lowest
  // stand's first series; with no selected rows there is no row, so the value is -1.
  const Case cases[] = {
      {"every region is in LO",
       "SELECT NOT EXISTS (SELECT 1 FROM SITES WHERE ecoregion NOT IN (SELECT ID_LO FROM st.LO))"},
      {"every forest type is in LT",
       "SELECT NOT EXISTS (SELECT 1 FROM SITES WHERE type NOT IN (SELECT LT FROM st.LT))"},
      {"every species is in bonity",
       "SELECT NOT EXISTS (SELECT 1 FROM PARAMS WHERE species NOT IN (SELECT species FROM "
       "st.bonity))"},
      {"the first selected row is DETAILED with every climate value",
       "SELECT inputs = 'DETAILED' AND " + std::string(kAllClimate) +
           " FROM SITES WHERE stand IN " + selected + " ORDER BY stand, series LIMIT 1"},
      {"a selected stand with two series, whose second differs in inputs",
       "SELECT EXISTS (SELECT 1 FROM SITES a JOIN SITES b ON a.stand = b.stand AND a.series = 1 "
       "AND b.series = 2 AND a.inputs <> b.inputs WHERE a.stand IN " + selected + ")"},
      {"a selected stand with one series",
       "SELECT EXISTS (SELECT stand FROM SITES WHERE stand IN " + selected +
           " GROUP BY stand HAVING COUNT(*) = 1)"},
      {"inputs GENERALIZED, DETAILED and empty among the selected",
       "SELECT COUNT(DISTINCT inputs) = 3 FROM SITES WHERE inputs IN ('GENERALIZED', "
       "'DETAILED', '') AND stand IN " + selected},
      {"a selected DETAILED row with a NULL climate value",
       "SELECT EXISTS (SELECT 1 FROM SITES WHERE inputs = 'DETAILED' AND N2O IS NULL AND stand "
       "IN " + selected + ")"},
      {"a stand selected twice",
       "SELECT EXISTS (SELECT stand FROM PLOTS WHERE filter = 1 GROUP BY stand HAVING COUNT(*) > 1)"},
      {"a selected stand missing from SITES",
       "SELECT EXISTS (SELECT 1 FROM PLOTS WHERE filter = 1 AND stand NOT IN (SELECT stand FROM "
       "SITES))"},
      {"a stand in SITES that is not selected",
       "SELECT EXISTS (SELECT 1 FROM SITES WHERE stand NOT IN " + selected + ")"},
      {"stale filter both ways",
       "SELECT EXISTS (SELECT 1 FROM SITES WHERE filter = 0 AND stand IN " + selected +
           ") AND EXISTS (SELECT 1 FROM SITES WHERE filter = 1 AND stand NOT IN " + selected + ")"},
      {"a selected stand code with a quote",
       "SELECT EXISTS (SELECT 1 FROM SITES WHERE stand LIKE '%''%' AND stand IN " + selected + ")"},
      {"whole-number columns hold integers",
       "SELECT NOT EXISTS (SELECT 1 FROM SITES WHERE typeof(series) <> 'integer' OR "
       "typeof(filter) <> 'integer' OR typeof(duration) <> 'integer' OR typeof(year) <> "
       "'integer' OR typeof(season) NOT IN ('integer', 'null') OR typeof(rainfall) NOT IN "
       "('integer', 'null'))"},
  };
  // EXPECT rather than ASSERT reports every failing case in one run, each with its description and
  // SQL.
  for (const Case& c : cases) EXPECT_EQ(Value(c.sql), 1) << c.what << ": " << c.sql;
}

}  // namespace
