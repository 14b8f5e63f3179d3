// The engine's lookups and a whole recalculation on the sample database, each beside the
// same statements run through the sqlite3 C API on the same file (the floor: prepared once,
// re-bound, every row stepped and every column read as text, as the program reads them).
// Also a whole recalculation on a large generated database.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/recalculation.h"
#include "engine/site_data.h"
#include "support/fixture.h"
#include "support/sample_inputs.h"
#include "ui/kestrin.h"

namespace {

const std::string kSample = std::string(KESTRIN_SAMPLE_DIR) + "/stanoviste.mdb";

// One window connected to a database file for the whole benchmark run.
struct Session {
  kestrin_test::OdbcFixture odbc;
  std::unique_ptr<TKestrinForm> form;
  // The fixture is declared before the window, so it is destroyed after it and the data source
  // outlives the window.
  explicit Session(const std::string& path) {
    // The data source is connected before the window exists, so every lookup the benchmarks run
    // finds it under the name STANOVISTE.
    odbc.Connect("STANOVISTE", path);
    form = std::make_unique<TKestrinForm>();
    // The engine alone: the fields' own handlers would recalculate on every text set here.
    kestrin_test::DetachChangeHandlers(*form);
    auto& w = *form;
    // Filled only after the handlers are detached, so setting these texts sets off no
    // recalculation.
    kestrin_test::FillSampleInputs(w);
  }
};


// The floor: a statement prepared once and re-bound for each run.
class Floor {
 public:
  explicit Floor(const std::string& path) {
    // Opened read-only and without SQLITE_OPEN_CREATE, so a missing file fails here instead of
    // being made empty.
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
      throw std::runtime_error("cannot open " + path);
  }
  ~Floor() {
    // Every statement Prepare handed out is finalized before the connection closes; none of them
    // may be used once the Floor is gone.
    for (auto* s : stmts_) sqlite3_finalize(s);
    sqlite3_close(db_);
  }
  sqlite3_stmt* Prepare(const char* sql) {
    sqlite3_stmt* s = nullptr;
    // A failed prepare throws with SQLite's message and stores nothing.
    if (sqlite3_prepare_v2(db_, sql, -1, &s, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db_));
    // Kept only so the destructor can finalize it; the Floor owns the statement.
    stmts_.push_back(s);
    return s;
  }
  // Binds texts and integers in order, steps every row and reads every column as text.
  static size_t Run(sqlite3_stmt* s, std::initializer_list<std::string> texts, std::initializer_list<int> ints = {}) {
    // Reset first so a statement left from the previous call starts over; bindings survive a
    // reset, but every caller here binds the same number of parameters each time, so each is
    // overwritten.
    sqlite3_reset(s);
    // Parameter numbers start at 1, texts first and integers after them: Run(shares, {"SM"}, {4})
    // binds "SM" to ?1 and 4 to ?2.
    int i = 1;
    // SQLITE_TRANSIENT makes SQLite copy the text, since `t` lives only as long as this call's
    // initializer list.
    for (const auto& t : texts) sqlite3_bind_text(s, i++, t.c_str(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
    for (int v : ints) sqlite3_bind_int(s, i++, v);
    size_t bytes = 0;
    while (sqlite3_step(s) == SQLITE_ROW)
      for (int c = 0, n = sqlite3_column_count(s); c < n; ++c) {
        // Asking for text converts numeric columns to text, the same work the program's field
        // reads do; the byte count is taken after that conversion.
        const unsigned char* text = sqlite3_column_text(s, c);
        // A NULL column gives a null pointer and counts zero bytes.
        bytes += text ? static_cast<size_t>(sqlite3_column_bytes(s, c)) : 0;
      }
    // The total depends on every column read, so DoNotOptimize keeps the whole loop.
    return bytes;
  }

 private:
  sqlite3* db_ = nullptr;
  std::vector<sqlite3_stmt*> stmts_;
};

void BM_GetOblast(benchmark::State& state) {
  Session session(kSample);
  auto& w = *session.form;
  // The same region code on every iteration, as in its floor below, so the two time the same
  // lookup.
  for (auto _ : state) benchmark::DoNotOptimize(engine::GetOblast(w, "17.01.00"));
}
BENCHMARK(BM_GetOblast);

void BM_GetOblast_Floor(benchmark::State& state) {
  Floor f(kSample);
  auto* s = f.Prepare("SELECT ID_LO, OBLAST FROM LO WHERE ID_LO = ?");
  for (auto _ : state) benchmark::DoNotOptimize(Floor::Run(s, {"17.01.00"}));
}
BENCHMARK(BM_GetOblast_Floor);

void BM_GetStanoviste(benchmark::State& state) {
  Session session(kSample);
  auto& w = *session.form;
  for (auto _ : state) benchmark::DoNotOptimize(engine::GetStanoviste(w, "5301"));
}
BENCHMARK(BM_GetStanoviste);

void BM_GetStanoviste_Floor(benchmark::State& state) {
  Floor f(kSample);
  auto* s = f.Prepare("SELECT DISTINCT * FROM LT WHERE LT = ? COLLATE BINARY ORDER BY LT");
  for (auto _ : state) benchmark::DoNotOptimize(Floor::Run(s, {"5301"}));
}
BENCHMARK(BM_GetStanoviste_Floor);

void BM_OpenKlimaForRegion(benchmark::State& state) {
  Session session(kSample);
  auto& w = *session.form;
  for (auto _ : state) {
    engine::OpenKlimaForRegion(w, "17.01.00");
    // The open leaves its rows in KlimaTable; reading the record count keeps the open from being
    // treated as unused.
    benchmark::DoNotOptimize(w.KlimaTable.RecordCount());
  }
}
BENCHMARK(BM_OpenKlimaForRegion);

void BM_OpenKlimaForRegion_Floor(benchmark::State& state) {
  Floor f(kSample);
  auto* s = f.Prepare("SELECT * FROM klima WHERE LO = ? COLLATE BINARY");
  for (auto _ : state) benchmark::DoNotOptimize(Floor::Run(s, {"17.01.00"}));
}
BENCHMARK(BM_OpenKlimaForRegion_Floor);

void BM_KalkulujRisk(benchmark::State& state) {
  Session session(kSample);
  auto& w = *session.form;
  // The handlers are detached, so each iteration is exactly this one direct recalculation.
  for (auto _ : state) engine::KalkulujRisk(w);
}
BENCHMARK(BM_KalkulujRisk)->Unit(benchmark::kMicrosecond);

// The statements of one recalculation for region group 4, spruce, site group 6, wind.
void RecalculationFloor(benchmark::State& state, const std::string& path, const std::string& region,
                        const std::string& type) {
  // All ten statements are prepared before the loop; inside it only rebinding, stepping and
  // reading are timed.
  Floor f(path);
  // Only `region` and `type` come from the caller; the model-table keys are fixed below, so both
  // callers read the same model rows.
  auto* lo = f.Prepare("SELECT ID_LO, OBLAST FROM LO WHERE ID_LO = ?");
  auto* lt = f.Prepare("SELECT DISTINCT * FROM LT WHERE LT = ? COLLATE BINARY ORDER BY LT");
  auto* klima = f.Prepare("SELECT * FROM klima WHERE LO = ? COLLATE BINARY");
  auto* shares = f.Prepare("SELECT * FROM a_selekcia WHERE DREVINA = ? AND OBLAST = ?");
  auto* classes = f.Prepare("SELECT * FROM b_klasifikacia WHERE DREVINA = ? AND CINITEL = ? AND OBLAST = ?");
  auto* names = f.Prepare("SELECT * FROM c_faktory WHERE drevina = ? AND cinitel = ?");
  auto* transform = f.Prepare("SELECT * FROM d_transformacia WHERE drevina = ? AND cinitel = ?");
  auto* scores = f.Prepare("SELECT * FROM e_scores WHERE drevina = ? AND cinitel = ?");
  auto* weibull = f.Prepare("SELECT * FROM f_modifikacia WHERE drevina = ? AND cinitel = ? AND funkcia = 'weibull'");
  auto* polynom = f.Prepare("SELECT * FROM f_modifikacia WHERE drevina = ? AND cinitel = ? AND funkcia = 'polynom'");
  for (auto _ : state) {
    size_t n = Floor::Run(lo, {region});
    // The LT lookup runs three times per iteration and the transform read twice, as in
    // BM_StatementSequence.
    for (int i = 0; i < 3; ++i) n += Floor::Run(lt, {type});
    n += Floor::Run(klima, {region});
    n += Floor::Run(shares, {"SM"}, {4});
    // Integers bind after texts, so this binds "SM", "WIND", 4 to DREVINA, CINITEL, OBLAST in that
    // order.
    n += Floor::Run(classes, {"SM", "WIND"}, {4});
    n += Floor::Run(transform, {"SM", "WIND"}) + Floor::Run(transform, {"SM", "WIND"});
    n += Floor::Run(names, {"SM", "WIND"}) + Floor::Run(scores, {"SM", "WIND"});
    n += Floor::Run(weibull, {"SM", "WIND"}) + Floor::Run(polynom, {"SM", "WIND"});
    benchmark::DoNotOptimize(n);
  }
}

// The floor's statements through the program's own data layer, every column read as
// text: the data layer's share of a recalculation, without the engine's arithmetic and
// protocol text.
void BM_StatementSequence(benchmark::State& state) {
  // The Session is made only for its connection to STANOVISTE; its window is not used.
  Session session(kSample);
  db::TQuery q;
  q.DatabaseName = "STANOVISTE";
  auto run = [&](const char* sql, std::vector<db::Param> params) {
    // Each run closes the previous result before setting the next statement and its parameters.
    q.Close();
    q.SQL = {sql};
    q.Params = std::move(params);
    q.Open();
    size_t n = 0;
    for (q.First(); !q.Eof(); q.Next())
      for (int c = 0; c < q.FieldCount(); ++c) n += q.Fields(c).AsString().size();
    return n;
  };
  using db::Param;
  for (auto _ : state) {
    size_t n = run("SELECT ID_LO, OBLAST FROM LO WHERE ID_LO = ?", {Param::Text("17.01.00")});
    for (int i = 0; i < 3; ++i)
      n += run("SELECT DISTINCT * FROM LT WHERE LT = ? COLLATE BINARY ORDER BY LT", {Param::Text("5301")});
    n += run("SELECT * FROM klima WHERE LO = ? COLLATE BINARY", {Param::Text("17.01.00")});
    n += run("SELECT * FROM a_selekcia WHERE DREVINA = ? AND OBLAST = ?", {Param::Text("SM"), Param::Int(4)});
    // Parameters follow this statement's own order, OBLAST first, unlike the floor's classes
    // statement, which puts OBLAST last.
    n += run("SELECT * FROM b_klasifikacia WHERE OBLAST = ? AND DREVINA = ? AND CINITEL = ?",
             {Param::Int(4), Param::Text("SM"), Param::Text("WIND")});
    // The transform statement is listed twice, matching the floor's two transform reads.
    for (const char* sql : {"SELECT * FROM d_transformacia WHERE drevina = ? AND cinitel = ?",
                            "SELECT * FROM d_transformacia WHERE drevina = ? AND cinitel = ?",
                            "SELECT * FROM c_faktory WHERE drevina = ? AND cinitel = ?",
                            "SELECT * FROM e_scores WHERE drevina = ? AND cinitel = ?",
                            "SELECT * FROM f_modifikacia WHERE drevina = ? AND cinitel = ? AND funkcia = 'weibull'",
                            "SELECT * FROM f_modifikacia WHERE drevina = ? AND cinitel = ? AND funkcia = 'polynom'"})
      n += run(sql, {Param::Text("SM"), Param::Text("WIND")});
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_StatementSequence)->Unit(benchmark::kMicrosecond);

// Same region and forest type as the sample benchmarks, so this is the floor for BM_KalkulujRisk.
void BM_KalkulujRisk_Floor(benchmark::State& state) { RecalculationFloor(state, kSample, "17.01.00", "5301"); }
BENCHMARK(BM_KalkulujRisk_Floor)->Unit(benchmark::kMicrosecond);

// A large database: 500 regions with their climate, 2,000 forest types and 50,000
// classification rows beside the sample's model tables.
std::string LargeDatabase(kestrin_test::OdbcFixture& odbc) {
  // The file is made with a statement that creates nothing; every table is then copied from the
  // attached sample.
  std::string path = odbc.MakeFile("large.mdb", "SELECT 1");
  // LO, LT and klima are first copied empty (WHERE 0), then filled with 500 generated regions,
  // codes from printf of i / 20 + 30 and i % 20 (i = 499 gives "54.19.00"), each given the climate
  // rows of 17.01.00; the sample's own rows follow, then 2,000 types coded 8000 to 9999 and 48,460
  // classification rows whose first column cycles 10 to 209; indexes use the same column
  // collations the floor's statements compare with.
  kestrin_test::ExecSql(path, "ATTACH '" + kSample + "' AS s;" + R"SQL(
CREATE TABLE LO AS SELECT * FROM s.LO WHERE 0; CREATE TABLE LT AS SELECT * FROM s.LT WHERE 0;
CREATE TABLE klima AS SELECT * FROM s.klima WHERE 0;
CREATE TABLE a_selekcia AS SELECT * FROM s.a_selekcia; CREATE TABLE b_klasifikacia AS SELECT * FROM s.b_klasifikacia;
CREATE TABLE c_faktory AS SELECT * FROM s.c_faktory; CREATE TABLE d_transformacia AS SELECT * FROM s.d_transformacia;
CREATE TABLE e_scores AS SELECT * FROM s.e_scores; CREATE TABLE f_modifikacia AS SELECT * FROM s.f_modifikacia;
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 499)
  INSERT INTO LO SELECT printf('%02d.%02d.00', i / 20 + 30, i % 20), 'Región ' || i, i % 6 + 1 FROM n;
INSERT INTO klima SELECT l.ID_LO, k.NMV1, k.NMV2, k.T1, k.T2, k.ZRAZK1, k.ZRAZK2, k.DNI1, k.DNI2, k.TAMP1,
  k.TAMP2, k.LVS1, k.LVS2 FROM LO l, s.klima k WHERE k.LO = '17.01.00';
INSERT INTO LO SELECT * FROM s.LO; INSERT INTO klima SELECT * FROM s.klima;
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 1999)
  INSERT INTO LT SELECT printf('%04d', 8000 + i), 'Typ ' || i, i % 9 + 1, i % 12 + 1, i % 9 + 1, i % 5 + 1 FROM n;
INSERT INTO LT SELECT * FROM s.LT;
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 48459)
  INSERT INTO b_klasifikacia SELECT i % 200 + 10, 'SM', 'WIND', i % 12 + 1, RIZIKO, MNOZSTVO, PLUSMINUS, lvs, exp,
    skl, vek, zakm, zast, bonita, hd FROM n, (SELECT * FROM s.b_klasifikacia LIMIT 1);
CREATE INDEX LO_ID_LO ON LO (ID_LO); CREATE INDEX LT_LT_BINARY ON LT (LT COLLATE BINARY);
CREATE INDEX klima_LO_BINARY ON klima (LO COLLATE BINARY); CREATE INDEX a_key ON a_selekcia (DREVINA, OBLAST);
CREATE INDEX b_key ON b_klasifikacia (OBLAST, DREVINA, CINITEL); CREATE INDEX c_key ON c_faktory (drevina, cinitel);
CREATE INDEX d_key ON d_transformacia (drevina, cinitel); CREATE INDEX e_key ON e_scores (drevina, cinitel);
CREATE INDEX f_key ON f_modifikacia (drevina, cinitel, funkcia);
DETACH s;
)SQL");
  return path;
}

const std::string& LargePath() {
  // Static, so the large file built on the first call lasts the whole run and both large
  // benchmarks share it; LargePath is called before each loop, so the one-time build is never
  // timed.
  static kestrin_test::OdbcFixture files;
  static const std::string path = LargeDatabase(files);
  return path;
}

void BM_KalkulujRisk_Large(benchmark::State& state) {
  Session s(LargePath());
  for (auto _ : state) engine::KalkulujRisk(*s.form);
}
BENCHMARK(BM_KalkulujRisk_Large)->Unit(benchmark::kMicrosecond);

void BM_KalkulujRisk_Large_Floor(benchmark::State& state) {
  // The same keys as the sample floor, so the difference between the two floors comes from the
  // larger tables alone.
  RecalculationFloor(state, LargePath(), "17.01.00", "5301");
}
BENCHMARK(BM_KalkulujRisk_Large_Floor)->Unit(benchmark::kMicrosecond);

}  // namespace
