// Walking a dataset both ways, bookmarks, and queries that follow the current row of another
// dataset (master and detail), against a real SQLite file through a registered data source.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/db/database.h"
#include "support/fixture.h"

namespace {

using db::EDatabaseError;
using db::Param;
using db::TBookmark;
using db::TDataLink;
using db::TDataSource;
using db::TQuery;
using kestrin_test::ExecSql;
using kestrin_test::OdbcFixture;

// Stands with numbered series (as the family database keeps them) and one detail row per
// stand and series. Stand codes are NOCASE; "D'1" carries a quote.
const char* kSchema = R"(
CREATE TABLE M (stand TEXT COLLATE NOCASE, series INTEGER, filter INTEGER);
INSERT INTO M VALUES ('A', 1, 1), ('A', 2, 1), ('B', 1, 0), ('C', 1, 1), ('D''1', 1, 1);
CREATE TABLE D (stand TEXT COLLATE NOCASE, series INTEGER, val TEXT);
INSERT INTO D VALUES ('A', 1, 'a1'), ('A', 2, 'a2'), ('B', 1, 'b1'), ('C', 1, 'c1'),
                     ('D''1', 1, 'd1');
)";

template <class F>
std::string ErrorOf(F&& f) {
  try {
    f();
  } catch (const EDatabaseError& e) {
    return e.what();
  }
  return {};
}

// Counts how often the dataset of its data source was reported changed.
class Recorder : public TDataLink {
 public:
  int told = 0;

 protected:
  void DataChanged() override { ++told; }
};

class MasterDetailTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = odbc_.MakeFile("family.sqlite", kSchema);
    odbc_.Connect("FAM", path_);
    master_ = Query("SELECT stand, series, filter FROM M ORDER BY stand, series");
    source_.SetDataSet(&master_);
    detail_ = Query("SELECT val FROM D WHERE stand = :STAND AND series = :Series");
    detail_.SetDataSource(&source_);
    recorder_.SetDataSource(&source_);
  }

  static TQuery Query(const std::string& sql) {
    TQuery q;
    q.DatabaseName = "FAM";
    q.SQL = {sql};
    return q;
  }

  // The master's current stand and series ("-" without a current row) and the detail's value,
  // the detail read first, so that it has to bring the master up to date itself.
  std::string Where() {
    std::string d = detail_.Active() ? detail_.FieldByName("val").AsString() : "closed";
    std::string m = master_.Eof() ? "-" : master_.FieldByName("stand").AsString() + "/" +
                                              master_.FieldByName("series").AsString();
    return m + " " + d;
  }

  OdbcFixture odbc_;
  std::string path_;
  TQuery master_;
  TDataSource source_;
  TQuery detail_;
  Recorder recorder_;
};

// The cursor in both directions: Bof holds on the first row after First, Open or a Prior that
// could not move; past the last row there is no current row.
TEST_F(MasterDetailTest, CursorWalksBothWays) {
  master_.Open();
  struct Step {
    const char* name;
    void (TQuery::*move)();
    const char* row;  // stand/series, "-" without a current row
    bool bof, eof;
  };
  const Step steps[] = {
      {"Next", &TQuery::Next, "A/2", false, false},
      {"Last", &TQuery::Last, "D'1/1", false, false},
      {"Next", &TQuery::Next, "-", false, true},
      {"Next", &TQuery::Next, "-", false, true},
      {"Prior", &TQuery::Prior, "D'1/1", false, false},
      {"First", &TQuery::First, "A/1", true, false},
      {"Next", &TQuery::Next, "A/2", false, false},
      {"Prior", &TQuery::Prior, "A/1", false, false},
      {"Prior", &TQuery::Prior, "A/1", true, false},
      {"Next", &TQuery::Next, "A/2", false, false},
  };
  EXPECT_TRUE(master_.Bof());
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    (master_.*s.move)();
    EXPECT_EQ(Where().substr(0, Where().find(' ')), s.row);
    EXPECT_EQ(master_.Bof(), s.bof);
    EXPECT_EQ(master_.Eof(), s.eof);
  }

  // Filtered, the walk sees only the passing rows; without rows Bof and Eof both hold.
  master_.SetFilter("FILTER", "0");
  master_.Filtered = true;
  master_.Last();
  EXPECT_EQ(master_.FieldByName("stand").AsString(), "B");
  master_.Prior();
  EXPECT_TRUE(master_.Bof());
  master_.SetFilter("filter", "7");
  for (void (TQuery::*move)() : {&TQuery::First, &TQuery::Last, &TQuery::Prior, &TQuery::Next}) {
    (master_.*move)();
    EXPECT_TRUE(master_.Bof());
    EXPECT_TRUE(master_.Eof());
  }
  master_.Close();
  EXPECT_TRUE(master_.Bof());
  EXPECT_FALSE(ErrorOf([&] { master_.Prior(); }).empty());
  EXPECT_FALSE(ErrorOf([&] { master_.Last(); }).empty());
}

// A bookmark leads back to its row, also after the dataset was reopened on changed data.
TEST_F(MasterDetailTest, BookmarkFindsItsRowAfterReopen) {
  master_.Open();
  master_.Next();
  master_.Next();  // B/1
  const TBookmark b = master_.GetBookmark();
  ASSERT_FALSE(b.Empty());
  master_.Last();
  master_.GotoBookmark(b);
  EXPECT_EQ(Where().substr(0, 3), "B/1");
  EXPECT_FALSE(master_.Bof());

  ExecSql(path_, "INSERT INTO M VALUES ('A', 0, 1)");  // a row before it
  master_.Open();
  master_.GotoBookmark(b);
  EXPECT_EQ(Where().substr(0, 3), "B/1");

  // Two rows alike: the place decides which.
  ExecSql(path_, "INSERT INTO M VALUES ('C', 1, 1)");
  master_.Open();
  master_.Last();
  master_.Prior();  // the second C/1
  const TBookmark twin = master_.GetBookmark();
  master_.First();
  master_.GotoBookmark(twin);
  master_.Prior();
  EXPECT_EQ(Where().substr(0, 3), "C/1");

  struct Gone {
    const char* why;
    const char* sql;  // run before reopening
    bool filterOut;
  };
  const Gone gone[] = {{"row deleted", "DELETE FROM M WHERE stand = 'B'", false},
                       {"row changed", "UPDATE M SET filter = 5 WHERE stand = 'B'", false},
                       {"row filtered out", "", true}};
  for (const Gone& g : gone) {
    SCOPED_TRACE(g.why);
    ExecSql(path_, "DELETE FROM M; INSERT INTO M VALUES ('A', 1, 1), ('B', 1, 0), ('C', 1, 1)");
    master_.Filtered = false;
    master_.Open();
    master_.Next();
    const TBookmark mark = master_.GetBookmark();
    if (*g.sql) ExecSql(path_, g.sql);
    master_.SetFilter("filter", "1");
    master_.Filtered = g.filterOut;
    master_.Open();
    master_.Last();
    std::string why = ErrorOf([&] { master_.GotoBookmark(mark); });
    EXPECT_NE(why.find("bookmark"), std::string::npos) << why;
    EXPECT_EQ(Where().substr(0, 3), "C/1");  // the cursor stays
  }

  master_.Filtered = false;
  master_.Last();
  master_.Next();
  const TBookmark none = master_.GetBookmark();  // no current row
  EXPECT_TRUE(none.Empty());
  master_.GotoBookmark(none);
  EXPECT_TRUE(master_.Eof());
}

// The detail runs again with the master's current row after every move, filter and reopen,
// and only then; without a current row its parameters are NULL and it has no row.
TEST_F(MasterDetailTest, DetailFollowsEveryChangeOfTheMaster) {
  master_.Open();
  detail_.Open();
  EXPECT_EQ(Where(), "A/1 a1");
  recorder_.told = 0;

  struct Step {
    const char* name;
    std::function<void()> act;
    const char* where;
    bool told;
  };
  const std::vector<Step> steps = {
      {"Next", [&] { master_.Next(); }, "A/2 a2", true},
      {"Prior", [&] { master_.Prior(); }, "A/1 a1", true},
      {"Prior on the first row", [&] { master_.Prior(); }, "A/1 a1", false},
      {"First on the first row", [&] { master_.First(); }, "A/1 a1", false},
      {"Last", [&] { master_.Last(); }, "D'1/1 d1", true},
      {"Next past the end", [&] { master_.Next(); }, "- ", true},
      {"Next at the end", [&] { master_.Next(); }, "- ", false},
      {"Prior from the end", [&] { master_.Prior(); }, "D'1/1 d1", true},
      // The filter takes effect when the detail is read, without a call on the master.
      {"filter on",
       [&] {
         master_.SetFilter("Filter", "0");
         master_.Filtered = true;
       },
       "B/1 b1", true},
      {"filter off", [&] { master_.Filtered = false; }, "A/1 a1", true},
      {"reopen on changed data",
       [&] {
         ExecSql(path_, "UPDATE D SET val = 'new' WHERE stand = 'A' AND series = 1");
         master_.Open();
       },
       "A/1 new", true},
      {"close", [&] { master_.Close(); }, "- ", true},
      {"open", [&] { master_.Open(); }, "A/1 new", true},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    recorder_.told = 0;
    s.act();
    EXPECT_EQ(Where(), s.where);
    EXPECT_EQ(recorder_.told > 0, s.told);
    EXPECT_TRUE(detail_.Active());
  }
  // Bookmark moves and a new dataset for the data source count as moves too.
  const TBookmark b = master_.GetBookmark();
  master_.Last();
  master_.GotoBookmark(b);
  EXPECT_EQ(Where(), "A/1 new");
  TQuery other = Query("SELECT 'C' AS STAND, 1 AS SERIES");
  other.Open();
  source_.SetDataSet(&other);
  EXPECT_EQ(detail_.FieldByName("val").AsString(), "c1");
}

TEST_F(MasterDetailTest, DetailParametersAreBoundFromColumnsOfAnyCase) {
  master_.Open();
  struct Case {
    const char* sql;
    std::vector<Param> params;
    std::string expect;  // detail's first val, or the start of the error
  };
  const Case cases[] = {
      {"SELECT val FROM D WHERE stand = :stand AND series = :SERIES", {}, "a1"},
      // A quote in the value is data; a ':' in a literal, a quoted name or a comment is none.
      {"SELECT ':x' || val AS val FROM D WHERE stand = :sTaNd /* :none */ AND \"series\" = 1",
       {}, ":xa1"},
      {"SELECT val FROM D -- :none\n WHERE stand = :stand AND series = ?", {Param::Int(2)}, "a2"},
      {"SELECT val FROM D WHERE stand = :NOSUCH", {}, "Field 'NOSUCH' not found"},
      {"SELECT val FROM D WHERE stand = :stand AND series = ?", {}, "The statement has 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    detail_.SQL = {c.sql};
    detail_.Params = c.params;
    std::string why = ErrorOf([&] { detail_.Open(); });
    if (why.empty())
      EXPECT_EQ(detail_.FieldByName("val").AsString(), c.expect);
    else
      EXPECT_EQ(why.substr(0, std::string(c.expect).size()), c.expect) << why;
  }

  detail_.SQL = {"SELECT val FROM D WHERE stand = :stand"};
  detail_.Params = {};
  master_.Last();  // D'1
  detail_.Open();
  EXPECT_EQ(detail_.FieldByName("val").AsString(), "d1");
  ExecSql(path_, "UPDATE M SET stand = NULL");  // a NULL column binds NULL
  master_.Open();
  EXPECT_EQ(detail_.RecordCount(), 0);

  TQuery loose = Query("SELECT val FROM D WHERE stand = :stand");
  std::string why = ErrorOf([&] { loose.Open(); });
  EXPECT_NE(why.find("'stand'"), std::string::npos) << why;
  TDataSource empty;  // a data source without a dataset: NULL
  loose.SetDataSource(&empty);
  loose.Open();
  EXPECT_EQ(loose.RecordCount(), 0);
}

// Links come and go without dangling: a closed detail stays closed, a copy follows the same
// master, and a failing detail reaches the code that moved the master after the others.
TEST_F(MasterDetailTest, LinksComeAndGoAndFailuresReachTheMover) {
  master_.Open();
  master_.Next();
  EXPECT_FALSE(detail_.Active());  // a move does not open a closed detail
  detail_.Open();
  TQuery copy = detail_;
  master_.Next();
  EXPECT_EQ(copy.FieldByName("val").AsString(), "b1");
  {
    Recorder passing;
    passing.SetDataSource(&source_);
  }  // gone again before the next move
  {
    auto m = std::make_unique<TQuery>(Query("SELECT 'A' AS stand, 2 AS series"));
    m->Open();
    source_.SetDataSet(m.get());
    EXPECT_EQ(detail_.FieldByName("val").AsString(), "a2");
  }  // the master goes: the data source has no dataset, the detail gets NULL
  EXPECT_EQ(source_.DataSet(), nullptr);
  detail_.Open();
  EXPECT_EQ(detail_.RecordCount(), 0);

  source_.SetDataSet(&master_);
  detail_.Open();
  ExecSql(path_, "DROP TABLE D");
  recorder_.told = 0;
  std::string why = ErrorOf([&] { master_.First(); });
  EXPECT_NE(why.find("no such table"), std::string::npos) << why;
  EXPECT_EQ(recorder_.told, 1);
  EXPECT_FALSE(detail_.Active());
  EXPECT_EQ(master_.FieldByName("stand").AsString(), "A");  // the move itself happened
}

}  // namespace
