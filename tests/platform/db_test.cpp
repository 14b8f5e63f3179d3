// The database layer against a real SQLite file reached through a registered data source.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/ODBCAccess.h"
#include "platform/db/database.h"
#include "support/fixture.h"

namespace {

using db::EDatabaseError;
using db::Param;
using db::TDatabase;
using db::TQuery;
using db::TTable;
using kestrin_test::ExecSql;
using kestrin_test::OdbcFixture;

// Codes are declared NOCASE as in the site database, so "A1" and "a1" are different rows
// that a careless comparison would merge.
const char* kSchema = R"(
CREATE TABLE KODY (KOD TEXT COLLATE NOCASE, NAZEV TEXT, HODNOTA REAL, POCET INTEGER);
INSERT INTO KODY VALUES ('A1', 'alpha',       1.5,  10);
INSERT INTO KODY VALUES ('a1', 'alpha small', 2.0,  20);
INSERT INTO KODY VALUES ('B2', 'beta',        NULL, NULL);
INSERT INTO KODY VALUES ('C3', 'gamma',       3.25, 30);
CREATE TABLE "ODD ""NAME""" (X INTEGER);
INSERT INTO "ODD ""NAME""" VALUES (7);
)";

// Captures an EDatabaseError's text; empty when nothing was thrown.
template <class F>
std::string ErrorOf(F&& f) {
  try {
    f();
  } catch (const EDatabaseError& e) {
    return e.what();
  }
  return {};
}

class DbTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = odbc_.MakeFile("kody.sqlite", kSchema);
    odbc_.Connect("KDB", path_);
  }

  TQuery Query(const std::string& sql, std::vector<Param> params = {}) {
    TQuery q;
    q.DatabaseName = "KDB";
    q.SQL = {sql};
    q.Params = std::move(params);
    return q;
  }

  // Every value of one column, from the first passing row to the end.
  static std::vector<std::string> Column(db::TDataSet& ds, const std::string& name) {
    std::vector<std::string> out;
    for (ds.First(); !ds.Eof(); ds.Next()) out.push_back(ds.FieldByName(name).AsString());
    return out;
  }

  OdbcFixture odbc_;
  std::string path_;
};

TEST_F(DbTest, QueryWithParametersWalksRowsInOrder) {
  TQuery q;
  q.DatabaseName = "kdb";  // the connection is found without regard to case
  q.SQL = {"SELECT KOD, NAZEV FROM KODY", "WHERE POCET >= ? AND NAZEV <> ?", "ORDER BY POCET"};
  q.Params = {Param::Int(20), Param::Text("gamma")};
  q.Open();
  ASSERT_TRUE(q.Active());
  EXPECT_EQ(q.RecordCount(), 1);
  EXPECT_EQ(Column(q, "NAZEV"), std::vector<std::string>{"alpha small"});

  q.Params = {Param::Int(0), Param::Text("")};
  q.Open();  // an open dataset runs again with the new values
  EXPECT_EQ(q.RecordCount(), 3);
  EXPECT_EQ(Column(q, "KOD"), (std::vector<std::string>{"A1", "a1", "C3"}));
  q.Next();  // past the end stays at the end
  EXPECT_TRUE(q.Eof());
}

TEST_F(DbTest, ParametersOfEachKindCompareAsValues) {
  struct Case {
    const char* sql;
    Param param;
    std::vector<std::string> codes;
  };
  const Case cases[] = {
      {"SELECT KOD FROM KODY WHERE KOD = ? ORDER BY KOD", Param::Text("a1"), {"A1", "a1"}},
      {"SELECT KOD FROM KODY WHERE POCET = ?", Param::Int(30), {"C3"}},
      {"SELECT KOD FROM KODY WHERE HODNOTA = ?", Param::Float(3.25), {"C3"}},
      {"SELECT KOD FROM KODY WHERE HODNOTA > ? ORDER BY HODNOTA", Param::Float(1.75), {"a1", "C3"}},
      {"SELECT KOD FROM KODY WHERE POCET > ?", Param::Int(5000000000), {}},
      // A quote in a value is data, never statement text.
      {"SELECT KOD FROM KODY WHERE NAZEV = ?", Param::Text("x' OR '1'='1"), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    TQuery q = Query(c.sql, {c.param});
    q.Open();
    EXPECT_EQ(Column(q, "KOD"), c.codes);
  }
}

TEST_F(DbTest, WrongParameterCountFailsAndTheQueryStaysUsable) {
  TQuery q = Query("SELECT KOD FROM KODY WHERE POCET = ?");
  EXPECT_NE(ErrorOf([&] { q.Open(); }).find("parameter"), std::string::npos);
  EXPECT_FALSE(q.Active());
  q.Params = {Param::Int(10)};
  q.Open();
  EXPECT_EQ(Column(q, "KOD"), std::vector<std::string>{"A1"});
}

// Every value comes as text and is converted here; what cannot be converted is an error,
// never a silent 0.
TEST_F(DbTest, ConversionsOfStoredValues) {
  ExecSql(path_, R"(
    CREATE TABLE V (ID INTEGER, R REAL, I INTEGER, T TEXT);
    INSERT INTO V VALUES (1, 5.0, 5, '5');
    INSERT INTO V VALUES (2, 12.5, -2147483648, ' 42 ');
    INSERT INTO V VALUES (3, 'abc', 5000000000, 'abc');
    INSERT INTO V VALUES (4, -0.000125, 2147483647, '');
    INSERT INTO V VALUES (5, 1e300, 2147483648, '1,5');
  )");
  struct Expect {
    const char* column;
    const char* text;              // AsString
    std::optional<int32_t> whole;  // AsInteger, nullopt = fails
    std::optional<double> real;    // AsFloat, nullopt = fails
  };
  const std::vector<std::vector<Expect>> rows = {
      {{"R", "5", 5, 5.0}, {"I", "5", 5, 5.0}, {"T", "5", 5, 5.0}},
      {{"R", "12.5", {}, 12.5}, {"I", "-2147483648", INT32_MIN, -2147483648.0},
       {"T", " 42 ", 42, 42.0}},
      {{"R", "abc", {}, {}}, {"I", "5000000000", {}, 5e9}, {"T", "abc", {}, {}}},
      {{"R", "-0.000125", {}, -0.000125}, {"I", "2147483647", INT32_MAX, 2147483647.0},
       {"T", "", {}, {}}},
      {{"R", "1E300", {}, 1e300}, {"I", "2147483648", {}, 2147483648.0},
       {"T", "1,5", {}, {}}},
  };
  TQuery q = Query("SELECT * FROM V ORDER BY ID");
  q.Open();
  ASSERT_EQ(q.RecordCount(), int(rows.size()));
  for (const auto& row : rows) {
    for (const Expect& e : row) {
      SCOPED_TRACE(std::string(e.column) + " = '" + e.text + "'");
      db::TField f = q.FieldByName(e.column);
      EXPECT_FALSE(f.IsNull());
      EXPECT_EQ(f.AsString(), e.text);
      if (e.whole) {
        EXPECT_EQ(f.AsInteger(), *e.whole);
      } else {
        std::string why = ErrorOf([&] { f.AsInteger(); });
        EXPECT_NE(why.find(std::string("'") + e.text + "'"), std::string::npos) << why;
        EXPECT_NE(why.find(e.column), std::string::npos) << why;
      }
      if (e.real) {
        EXPECT_DOUBLE_EQ(f.AsFloat(), *e.real);
      } else {
        EXPECT_FALSE(ErrorOf([&] { f.AsFloat(); }).empty());
      }
    }
    q.Next();
  }
}

TEST_F(DbTest, NullReadsAsZeroAndEmpty) {
  TQuery q = Query("SELECT HODNOTA, POCET, NULL AS NIC FROM KODY WHERE KOD = 'B2'");
  q.Open();
  ASSERT_EQ(q.RecordCount(), 1);
  for (const char* name : {"HODNOTA", "POCET", "NIC"}) {
    SCOPED_TRACE(name);
    db::TField f = q.FieldByName(name);
    EXPECT_TRUE(f.IsNull());
    EXPECT_EQ(f.AsInteger(), 0);
    EXPECT_EQ(f.AsFloat(), 0.0);
    EXPECT_EQ(f.AsString(), "");
  }
  // An empty text is a value, not NULL.
  ExecSql(path_, "UPDATE KODY SET NAZEV = '' WHERE KOD = 'B2'");
  q.SQL = {"SELECT NAZEV FROM KODY WHERE KOD = 'B2'"};
  q.Open();
  EXPECT_FALSE(q.FieldByName("NAZEV").IsNull());
}

// Without a current row every column the dataset has reads as 0 or ""; a column it does not
// have is always an error.
TEST_F(DbTest, NoCurrentRowReadsEmptyButUnknownColumnFails) {
  TQuery empty = Query("SELECT KOD, HODNOTA FROM KODY WHERE KOD = ?", {Param::Text("none")});
  empty.Open();
  TQuery pastEnd = Query("SELECT KOD, HODNOTA FROM KODY WHERE KOD = 'C3'");
  pastEnd.Open();
  pastEnd.Next();
  for (TQuery* q : {&empty, &pastEnd}) {
    ASSERT_TRUE(q->Eof());
    EXPECT_EQ(q->FieldByName("kod").AsString(), "");
    EXPECT_EQ(q->FieldByName("HODNOTA").AsFloat(), 0.0);
    EXPECT_EQ(q->FieldByName("HODNOTA").AsInteger(), 0);
    EXPECT_TRUE(q->FieldByName("HODNOTA").IsNull());
    std::string why = ErrorOf([&] { q->FieldByName("NAZEV"); });
    EXPECT_NE(why.find("Field 'NAZEV' not found"), std::string::npos) << why;
  }
  EXPECT_EQ(empty.RecordCount(), 0);
}

TEST_F(DbTest, ColumnNamesMatchWithoutRegardToCase) {
  TQuery q = Query("SELECT k.KOD, k.NAZEV AS Popis, COUNT(*) AS Pocet_Radku FROM KODY k "
                   "WHERE k.KOD = 'C3'");
  q.Open();
  EXPECT_EQ(q.FieldByName("kod").AsString(), "C3");  // the table qualifier is not part of it
  EXPECT_EQ(q.FieldByName("POPIS").AsString(), "gamma");
  EXPECT_EQ(q.FieldByName("pocet_RADKU").AsInteger(), 1);
}

TEST_F(DbTest, FieldFollowsTheCursor) {
  TQuery q = Query("SELECT POCET FROM KODY WHERE POCET IS NOT NULL ORDER BY POCET");
  q.Open();
  db::TField f = q.FieldByName("POCET");
  std::vector<int> seen;
  for (q.First(); !q.Eof(); q.Next()) seen.push_back(f.AsInteger());
  EXPECT_EQ(seen, (std::vector<int>{10, 20, 30}));
}

// Values are fetched in blocks into fixed buffers; a longer value anywhere in the result
// must still come back whole, with every row exactly once.
TEST_F(DbTest, LongAndNonAsciiTextComeBackWhole) {
  std::vector<std::string> expected;
  for (int i = 1; i <= 40; ++i) expected.push_back("row " + std::to_string(i));
  expected[2] = std::string(255, 'a');                 // just fits
  expected[3] = std::string(256, 'b');                 // just does not
  expected[20] = "smrk ztepilý – Picea abies";         // several bytes per letter
  expected[35] = std::string(100000, 'x') + "end";     // in a later block
  std::string sql = "CREATE TABLE L (N INTEGER, T TEXT);";
  for (size_t i = 0; i < expected.size(); ++i)
    sql += "INSERT INTO L VALUES (" + std::to_string(i) + ", '" + expected[i] + "');";
  ExecSql(path_, sql);
  TQuery q = Query("SELECT T FROM L ORDER BY N");
  for (int run = 0; run < 2; ++run) {  // the second run reads piece by piece
    q.Open();
    EXPECT_EQ(Column(q, "T"), expected);
  }
  TQuery shortOnly = Query("SELECT T FROM L WHERE N < 3 ORDER BY N");
  shortOnly.Open();
  EXPECT_EQ(Column(shortOnly, "T"), std::vector<std::string>(expected.begin(), expected.begin() + 3));
}

TEST_F(DbTest, QueryFilterKeepsExactMatchesOnly) {
  TQuery q = Query("SELECT KOD, NAZEV FROM KODY ORDER BY NAZEV");
  q.SetFilter("kod", "a1");
  q.Filtered = true;
  q.Open();
  EXPECT_EQ(q.RecordCount(), 1);
  EXPECT_EQ(q.FieldByName("NAZEV").AsString(), "alpha small");  // First is the passing row

  struct Case {
    const char* value;
    std::vector<std::string> names;
  };
  const Case cases[] = {{"A1", {"alpha"}}, {"A1 ", {}}, {"", {}}, {"B2", {"beta"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    q.SetFilter("KOD", c.value);  // takes effect on the open query
    EXPECT_EQ(q.RecordCount(), int(c.names.size()));
    EXPECT_EQ(Column(q, "NAZEV"), c.names);
  }
  q.Filtered = false;
  EXPECT_EQ(q.RecordCount(), 4);
  q.Filtered = true;
  q.SetFilter("", "A1");  // no column, no filter
  EXPECT_EQ(q.RecordCount(), 4);

  q.SetFilter("MISSING", "A1");
  EXPECT_NE(ErrorOf([&] { q.RecordCount(); }).find("MISSING"), std::string::npos);
  EXPECT_NE(ErrorOf([&] { q.Open(); }).find("MISSING"), std::string::npos);
  EXPECT_FALSE(q.Active());
}

TEST_F(DbTest, TableReadsAllRowsOrFoldsAnExactFilter) {
  TTable t;
  t.DatabaseName = "KDB";
  t.TableName = "KODY";
  t.Open();
  EXPECT_EQ(t.RecordCount(), 4);

  t.SetFilter("KOD", "a1");
  t.Filtered = true;
  t.Open();
  EXPECT_EQ(Column(t, "NAZEV"), std::vector<std::string>{"alpha small"});
  t.SetFilter("KOD", "A1");  // a new value on the open table fetches that value's rows
  EXPECT_EQ(Column(t, "NAZEV"), std::vector<std::string>{"alpha"});
  t.SetFilter("KOD", "a");
  EXPECT_EQ(t.RecordCount(), 0);
  t.SetFilter("POCET", "30");  // a number column compares as a number
  EXPECT_EQ(Column(t, "KOD"), std::vector<std::string>{"C3"});
  t.Filtered = false;
  EXPECT_EQ(t.RecordCount(), 4);

  TTable odd;  // the name is quoted as an identifier
  odd.DatabaseName = "KDB";
  odd.TableName = "ODD \"NAME\"";
  odd.Open();
  EXPECT_EQ(odd.FieldByName("X").AsInteger(), 7);

  TTable missing;
  missing.DatabaseName = "KDB";
  missing.TableName = "NO_SUCH_TABLE";
  std::string why = ErrorOf([&] { missing.Open(); });
  EXPECT_NE(why.find("no such table"), std::string::npos) << why;
}

TEST_F(DbTest, OpenCloseAndClosedDataset) {
  TQuery q = Query("SELECT KOD FROM KODY");
  q.Close();  // closing a closed dataset does nothing
  EXPECT_FALSE(q.Active());
  EXPECT_TRUE(q.Eof());
  EXPECT_FALSE(ErrorOf([&] { q.RecordCount(); }).empty());
  EXPECT_FALSE(ErrorOf([&] { q.FieldByName("KOD"); }).empty());
  q.Open();
  db::TField f = q.FieldByName("KOD");
  q.Close();
  q.Close();
  EXPECT_FALSE(ErrorOf([&] { f.AsString(); }).empty());

  ExecSql(path_, "INSERT INTO KODY (KOD) VALUES ('D4')");
  q.Open();
  q.Open();
  EXPECT_EQ(q.RecordCount(), 5);  // runs the statement again: no result is remembered
}

// A failed Open leaves the dataset closed; once the cause is gone the same statement works.
TEST_F(DbTest, FailedOpenCanBeRetried) {
  TQuery q = Query("SELECT N FROM LATER WHERE N > ?", {Param::Int(0)});
  std::string why = ErrorOf([&] { q.Open(); });
  EXPECT_NE(why.find("no such table: LATER"), std::string::npos) << why;
  EXPECT_FALSE(q.Active());
  q.Close();
  ExecSql(path_, "CREATE TABLE LATER (N INTEGER); INSERT INTO LATER VALUES (1), (2);");
  q.Open();
  EXPECT_EQ(q.RecordCount(), 2);

  // The table changed behind the program's back: the same statement text sees the change.
  ExecSql(path_, "ALTER TABLE LATER ADD COLUMN M TEXT DEFAULT 'm'");
  TQuery all = Query("SELECT * FROM LATER");
  all.Open();
  ExecSql(path_, "ALTER TABLE LATER ADD COLUMN O TEXT DEFAULT 'o'");
  all.Open();
  EXPECT_EQ(all.FieldByName("O").AsString(), "o");
  ExecSql(path_, "DROP TABLE LATER");
  EXPECT_FALSE(ErrorOf([&] { all.Open(); }).empty());
  EXPECT_FALSE(ErrorOf([&] { q.Open(); }).empty());
}

// Statements are kept prepared between runs; a table made anew with other columns must not
// be read under the old column names.
TEST_F(DbTest, TableMadeAnewIsReadWithItsNewColumns) {
  ExecSql(path_, "CREATE TABLE T (A TEXT, B TEXT); INSERT INTO T VALUES ('a', 'b');");
  TQuery star = Query("SELECT * FROM T");
  TQuery named = Query("SELECT A FROM T WHERE B = ?", {Param::Text("b")});
  TTable table;
  table.DatabaseName = "KDB";
  table.TableName = "T";
  for (db::TDataSet* ds : {(db::TDataSet*)&star, (db::TDataSet*)&named, (db::TDataSet*)&table})
    ds->Open();

  ExecSql(path_, "DROP TABLE T; CREATE TABLE T (X TEXT, Y TEXT, B TEXT);"
                 "INSERT INTO T VALUES ('x', 'y', 'b');");
  for (db::TDataSet* ds : {(db::TDataSet*)&star, (db::TDataSet*)&table}) {
    ds->Open();
    EXPECT_EQ(ds->FieldByName("X").AsString(), "x");
    EXPECT_EQ(ds->FieldByName("B").AsString(), "b");
    EXPECT_FALSE(ErrorOf([&] { ds->FieldByName("A"); }).empty());
  }
  std::string why = ErrorOf([&] { named.Open(); });
  EXPECT_NE(why.find("no such column"), std::string::npos) << why;
}

TEST_F(DbTest, DatabaseNameSelectsTheConnection) {
  const std::string other = odbc_.MakeFile("other.sqlite", kSchema);
  ExecSql(other, "UPDATE KODY SET NAZEV = 'other ' || NAZEV");
  odbc_.Connect("OTHER", other);
  TQuery q = Query("SELECT NAZEV FROM KODY WHERE KOD = 'C3'");
  q.DatabaseName = "OTHER";
  q.Open();
  EXPECT_EQ(q.FieldByName("NAZEV").AsString(), "other gamma");

  ASSERT_NE(TDatabase::Find("other"), nullptr);
  TDatabase::Find("OTHER")->Close();
  EXPECT_EQ(TDatabase::Find("OTHER"), nullptr);
  std::string why = ErrorOf([&] { q.Open(); });
  EXPECT_NE(why.find("'OTHER' is not connected"), std::string::npos) << why;

  q.DatabaseName = "";
  EXPECT_FALSE(ErrorOf([&] { q.Open(); }).empty());
}

TEST_F(DbTest, DatabaseOpenAndCloseAreIdempotent) {
  TDatabase& d = *TDatabase::Find("KDB");
  d.Open();
  EXPECT_TRUE(d.Connected());
  TDatabase twin("KDB");  // one connection per name
  EXPECT_FALSE(ErrorOf([&] { twin.Open(); }).empty());
  EXPECT_EQ(TDatabase::Find("KDB"), &d);
  d.Close();
  d.Close();
  EXPECT_FALSE(d.Connected());
  d.Open();
  TQuery q = Query("SELECT KOD FROM KODY");
  q.Open();
  EXPECT_EQ(q.RecordCount(), 4);
}

// A data source whose file is gone must fail, and must not leave an empty database behind.
TEST_F(DbTest, MissingDatabaseFileFailsWithoutCreatingIt) {
  const std::string gone = odbc_.Dir() + "/gone.sqlite";
  ASSERT_TRUE(RegisterOdbcDsn("GONE", gone));
  TDatabase d("GONE");
  std::string why = ErrorOf([&] {
    d.Open();
    TQuery q;
    q.DatabaseName = "GONE";
    q.SQL = {"SELECT 1"};
    q.Open();
  });
  EXPECT_NE(why.find("GONE"), std::string::npos) << why;
  EXPECT_FALSE(d.Connected());
  EXPECT_FALSE(std::filesystem::exists(gone));

  TDatabase unknown("NOT_REGISTERED");
  EXPECT_FALSE(ErrorOf([&] { unknown.Open(); }).empty());
}

// Another program holding the file locked: the lookup fails after the short lock timeout of
// the data source instead of waiting on it. The future only guards against a hang (the
// driver's default wait is 100 s); it measures nothing.
TEST_F(DbTest, LockedDatabaseFailsInsteadOfHanging) {
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE; UPDATE KODY SET POCET = POCET + 1;", nullptr,
                         nullptr, nullptr),
            SQLITE_OK);

  TQuery q = Query("SELECT KOD FROM KODY WHERE KOD = ?", {Param::Text("A1")});
  auto result = std::async(std::launch::async, [&] { return ErrorOf([&] { q.Open(); }); });
  ASSERT_EQ(result.wait_for(std::chrono::seconds(60)), std::future_status::ready)
      << "the query waits on the lock";
  std::string why = result.get();
  EXPECT_NE(why.find("locked"), std::string::npos) << why;
  EXPECT_FALSE(q.Active());

  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  q.Open();
  EXPECT_EQ(q.RecordCount(), 2);  // 'A1' and 'a1': KOD is NOCASE
}

}  // namespace
