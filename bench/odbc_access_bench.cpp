// Registering a data source in a per-user file that holds 300 sources of other programs: as
// at every start (the definition is there already, the file is only read) and with a new
// database path (one new file written, made durable and renamed over the old one).

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "platform/db/ODBCAccess.h"
#include "support/fixture.h"
#include "support/user_odbc_ini.h"

namespace {

using kestrin_test::UserOdbcIni;

void BM_RegisterUnchanged(benchmark::State& state) {
  kestrin_test::OdbcFixture odbc;
  std::ofstream(odbc.OdbcIni()) << UserOdbcIni(300);
  RegisterOdbcDsn("VORANT", "/data/vorant.mdb");
  for (auto _ : state) benchmark::DoNotOptimize(RegisterOdbcDsn("VORANT", "/data/vorant.mdb"));
}
BENCHMARK(BM_RegisterUnchanged)->Unit(benchmark::kMicrosecond);

void BM_RegisterNewPath(benchmark::State& state) {
  kestrin_test::OdbcFixture odbc;
  std::ofstream(odbc.OdbcIni()) << UserOdbcIni(300);
  bool flip = false;
  for (auto _ : state) {
    flip = !flip;
    benchmark::DoNotOptimize(RegisterOdbcDsn("VORANT", flip ? "/data/a.mdb" : "/data/b.mdb"));
  }
}
BENCHMARK(BM_RegisterNewPath)->Unit(benchmark::kMicrosecond);

}  // namespace
