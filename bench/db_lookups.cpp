// The lookups the engine runs on every keystroke, through the database layer (ODBC) and
// through the sqlite3 C API on the same file (prepared once, bound, stepped), side by side.
// The ratio of the two per lookup is what to watch; both read every value into a string.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/db/database.h"
#include "support/fixture.h"

namespace {

constexpr int kCodes = 500;
constexpr int kRowsPerGroup = 12;
constexpr int kGroups = 40;

std::string FixtureSql() {
  std::string sql =
      "CREATE TABLE KODY (KOD TEXT COLLATE NOCASE PRIMARY KEY, NAZEV TEXT, HODNOTA REAL,"
      " POCET INTEGER);"
      "CREATE TABLE PARAMETRY (SKUPINA INTEGER, PORADI INTEGER, NAZEV TEXT, A REAL, B REAL,"
      " PRIMARY KEY (SKUPINA, PORADI));"
      "BEGIN;";
  for (int i = 1; i <= kCodes; ++i)
    sql += "INSERT INTO KODY VALUES ('K" + std::to_string(i) + "', 'kod cislo " +
           std::to_string(i) + "', " + std::to_string(i * 1.25) + ", " + std::to_string(i) +
           ");";
  for (int g = 1; g <= kGroups; ++g)
    for (int r = 1; r <= kRowsPerGroup; ++r)
      sql += "INSERT INTO PARAMETRY VALUES (" + std::to_string(g) + ", " + std::to_string(r) +
             ", 'parametr', " + std::to_string(g * 0.5 + r) + ", " + std::to_string(r * 0.01) +
             ");";
  return sql + "COMMIT;";
}

// One fixture database for the whole run, reached as data source BENCH.
struct Setup {
  kestrin_test::OdbcFixture odbc;
  std::string path;
  Setup() {
    path = odbc.MakeFile("bench.sqlite", FixtureSql());
    odbc.Connect("BENCH", path);
  }
};

Setup& Shared() {
  static Setup setup;
  return setup;
}

const char* kPointSql = "SELECT NAZEV, HODNOTA, POCET FROM KODY WHERE KOD = ?";
const char* kGroupSql = "SELECT PORADI, NAZEV, A, B FROM PARAMETRY WHERE SKUPINA = ? ORDER BY PORADI";
const char* kTableSql = "SELECT * FROM \"KODY\" WHERE \"KOD\" = ? COLLATE BINARY";

std::string Key(int i) { return "K" + std::to_string(i % kCodes + 1); }

// Reads every column of every row as text, as the engine's field reads do.
void ReadAll(db::TDataSet& ds, const std::vector<std::string>& columns) {
  for (ds.First(); !ds.Eof(); ds.Next())
    for (const std::string& c : columns) benchmark::DoNotOptimize(ds.FieldByName(c).AsString());
}

class RawStatement {
 public:
  RawStatement(const std::string& path, const char* sql) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, sql, -1, &stmt_, nullptr) != SQLITE_OK)
      throw std::runtime_error(sqlite3_errmsg(db_));
  }
  ~RawStatement() {
    sqlite3_finalize(stmt_);
    sqlite3_close(db_);
  }
  // Binds, steps every row and copies every value into a string.
  template <class Bind>
  void Run(Bind&& bind) {
    bind(stmt_);
    const int n = sqlite3_column_count(stmt_);
    while (sqlite3_step(stmt_) == SQLITE_ROW)
      for (int c = 0; c < n; ++c) {
        const unsigned char* t = sqlite3_column_text(stmt_, c);
        std::string s = t ? reinterpret_cast<const char*>(t) : "";
        benchmark::DoNotOptimize(s);
      }
    sqlite3_reset(stmt_);
  }

 private:
  sqlite3* db_ = nullptr;
  sqlite3_stmt* stmt_ = nullptr;
};

void BindText(sqlite3_stmt* s, const std::string& v) {
  sqlite3_bind_text(s, 1, v.c_str(), int(v.size()), SQLITE_TRANSIENT);
}

// --- one row by its code --------------------------------------------------------------

void BM_PointLookup_Odbc(benchmark::State& state) {
  Shared();
  db::TQuery q;
  q.DatabaseName = "BENCH";
  q.SQL = {kPointSql};
  int i = 0;
  for (auto _ : state) {
    q.Params = {db::Param::Text(Key(i++))};
    q.Open();
    ReadAll(q, {"NAZEV", "HODNOTA", "POCET"});
    q.Close();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PointLookup_Odbc);

void BM_PointLookup_Sqlite(benchmark::State& state) {
  RawStatement raw(Shared().path, kPointSql);
  int i = 0;
  for (auto _ : state) raw.Run([&](sqlite3_stmt* s) { BindText(s, Key(i++)); });
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PointLookup_Sqlite);

// --- a group of model parameters -------------------------------------------------------

void BM_GroupLookup_Odbc(benchmark::State& state) {
  Shared();
  db::TQuery q;
  q.DatabaseName = "BENCH";
  q.SQL = {kGroupSql};
  int i = 0;
  for (auto _ : state) {
    q.Params = {db::Param::Int(i++ % kGroups + 1)};
    q.Open();
    ReadAll(q, {"PORADI", "NAZEV", "A", "B"});
    q.Close();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GroupLookup_Odbc);

void BM_GroupLookup_Sqlite(benchmark::State& state) {
  RawStatement raw(Shared().path, kGroupSql);
  int i = 0;
  for (auto _ : state)
    raw.Run([&](sqlite3_stmt* s) { sqlite3_bind_int(s, 1, i++ % kGroups + 1); });
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GroupLookup_Sqlite);

// --- a filtered table: SELECT * is prepared afresh on every open ------------------------

void BM_FilteredTable_Odbc(benchmark::State& state) {
  Shared();
  db::TTable t;
  t.DatabaseName = "BENCH";
  t.TableName = "KODY";
  t.Filtered = true;
  int i = 0;
  for (auto _ : state) {
    t.SetFilter("KOD", Key(i++));
    t.Open();
    ReadAll(t, {"KOD", "NAZEV", "HODNOTA", "POCET"});
    t.Close();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FilteredTable_Odbc);

void BM_FilteredTable_Sqlite(benchmark::State& state) {
  RawStatement raw(Shared().path, kTableSql);
  int i = 0;
  for (auto _ : state) raw.Run([&](sqlite3_stmt* s) { BindText(s, Key(i++)); });
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FilteredTable_Sqlite);

}  // namespace
