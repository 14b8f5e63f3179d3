// Number columns read as text and filtered: the driver writes a whole REAL as "490.0", the
// program reads it as "490", and a filter for 1 keeps the rows that hold 1.0.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/db/database.h"
#include "support/fixture.h"

namespace {

using db::TDataSet;
using db::TQuery;
using db::TTable;
using kestrin_test::OdbcFixture;

// Every stored value a number column can hand out as text, and the text it reads as.
TEST(DbNumberColumns, ReadAsTheProgramsNumberText) {
  struct Case {
    const char* column;   // R REAL, I INTEGER, T TEXT
    const char* literal;  // as written in the INSERT
    const char* text;     // AsString
  } cases[] = {
      {"R", "490.0", "490"},
      {"R", "490", "490"},
      {"R", "0.0", "0"},
      {"R", "48.5", "48.5"},
      {"R", "1e20", "1E20"},
      {"R", "-0.125", "-0.125"},
      {"R", "0.1", "0.1"},
      {"R", "0.00001", "1E-5"},
      {"R", "123456789012345678", "1.23456789012346E17"},
      {"R", "'abc'", "abc"},  // a text SQLite kept in a number column reads as stored
      {"R", "'1,5'", "1,5"},
      {"R", "NULL", ""},
      {"I", "12345678901234567", "12345678901234567"},  // whole numbers keep every digit
      {"I", "490.0", "490"},
      {"I", "2.5", "2.5"},
      {"I", "'x1'", "x1"},
      {"T", "'490.0'", "490.0"},  // a text column is text, whatever it looks like
      {"T", "' 42 '", " 42 "},
  };
  OdbcFixture odbc;
  std::string sql = "CREATE TABLE V (ID INTEGER, R REAL, I INTEGER, T TEXT);";
  for (size_t i = 0; i < std::size(cases); ++i)
    sql += "INSERT INTO V (ID, " + std::string(cases[i].column) + ") VALUES (" + std::to_string(i) + ", " +
           cases[i].literal + ");";
  odbc.MakeDatabase("NUM", sql);

  TQuery q;
  q.DatabaseName = "NUM";
  q.SQL = {"SELECT * FROM V ORDER BY ID"};
  q.Open();
  ASSERT_EQ(q.RecordCount(), int(std::size(cases)));
  for (const Case& c : cases) {
    EXPECT_EQ(q.FieldByName(c.column).AsString(), c.text) << c.column << " = " << c.literal;
    q.Next();
  }
}

// The stand filter "Filter = 1" on a column of any number type, on the rows of a query and
// folded into a table's statement alike.
TEST(DbNumberColumns, AFilterOnANumberColumnComparesNumbers) {
  OdbcFixture odbc;
  odbc.MakeDatabase("NUM", R"(
    CREATE TABLE F (K TEXT, FLT REAL, NI INTEGER, TXT TEXT);
    INSERT INTO F VALUES ('a', 1.0, 1, '1');
    INSERT INTO F VALUES ('b', 0.0, 0, '1.0');
    INSERT INTO F VALUES ('c', 1, 1, 'x');
    INSERT INTO F VALUES ('d', 'abc', 2.5, NULL);
    INSERT INTO F VALUES ('e', NULL, NULL, 'abc');
  )");
  struct Case {
    const char* column;
    const char* value;
    std::vector<std::string> keys;
  } cases[] = {
      {"FLT", "1", {"a", "c"}},   {"Filter", "1", {"a", "c"}},  // the name without regard to case
      {"FLT", "1.0", {"a", "c"}}, {"FLT", "0", {"b"}},
      {"FLT", "2", {}},           {"FLT", "abc", {"d"}},
      {"NI", "1", {"a", "c"}},    {"NI", "1.0", {"a", "c"}},
      {"NI", "2.5", {"d"}},       {"TXT", "1", {"a"}},
      {"TXT", "1.0", {"b"}},      {"TXT", "abc", {"e"}},
  };
  TQuery query;
  query.DatabaseName = "NUM";
  query.SQL = {"SELECT K, FLT AS filter, FLT, NI, TXT FROM F ORDER BY K"};
  TTable table;
  table.DatabaseName = "NUM";
  table.TableName = "F";
  for (TDataSet* ds : std::initializer_list<TDataSet*>{&query, &table}) {
    ds->Filtered = true;
    for (const Case& c : cases) {
      if (ds == &table && std::string(c.column) == "Filter") continue;  // only the query has it
      ds->SetFilter(c.column, c.value);
      ds->Open();
      std::vector<std::string> keys;
      for (ds->First(); !ds->Eof(); ds->Next()) keys.push_back(ds->FieldByName("K").AsString());
      EXPECT_EQ(keys, c.keys) << (ds == &query ? "query " : "table ") << c.column << " = " << c.value;
    }
  }
}

}  // namespace
