// The start-up as a user meets it, headless, on a copy of the sample application folder:
// from the program entry to the first recalculated window, shown once with its about box,
// with language.ini absent (a first start) and present (every later start), with the
// sample's five selected stands and with 10,000. And the export of the main window's texts
// as start-up makes it: into a new file and over the previous run's file, beside the floor,
// the same walk over the window writing the same lines with one write() each.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/program_main.h"
#include "support/startup_fixture.h"
#include "ui/AboutIni.h"
#include "ui/kestrin.h"

namespace {

namespace fs = std::filesystem;

int StartOnce(kestrin_test::StartupFolder& f) {
  std::string program = f.BinDir() + "/kestrin";
  char* argv[] = {program.data()};
  return ProgramMain(1, argv, [](TKestrinForm& w) {
    w.AllocateHandles();
    w.DoShow();
    benchmark::DoNotOptimize(w.Edit34->Text());
    return 0;
  });
}

// Adds selected stands to the family file, each with one series of the first stand's site.
void AddSelectedStands(kestrin_test::StartupFolder& f, int count) {
  if (count == 0) return;
  kestrin_test::ExecSql(f.FamilyFile(),
                        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                            std::to_string(count) +
                            ") INSERT INTO SITES SELECT printf('g%05d', i), series, filter, duration, inputs, "
                            "ecoregion, latitude, longitude, altitude, aspect, slope, year, type, N2O, CO2, "
                            "nutrient, season, amplitude, temperature, moisture, rainfall FROM n, SITES "
                            "WHERE SITES.stand = '101a' AND SITES.series = 1;"
                            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                            std::to_string(count) + ") INSERT INTO PLOTS SELECT printf('g%05d', i), 1 FROM n;");
}

void BM_StartUp(benchmark::State& state) {
  const bool languageIniPresent = state.range(0) != 0;
  kestrin_test::StartupFolder f;
  AddSelectedStands(f, int(state.range(1)));
  StartOnce(f);  // the data sources registered, the stands marked once
  for (auto _ : state) {
    if (!languageIniPresent) {
      state.PauseTiming();
      fs::remove(f.LanguageIni());
      state.ResumeTiming();
    }
    StartOnce(f);
  }
}
BENCHMARK(BM_StartUp)
    ->ArgNames({"language_ini_present", "added_stands"})
    ->ArgsProduct({{0, 1}, {0, 10000}})
    ->Unit(benchmark::kMillisecond);

// The window as the export sees it at start-up: its design texts, the grid's headers and
// defaults, the stands of the sample.
std::unique_ptr<TKestrinForm> WindowAtExport() {
  auto w = std::make_unique<TKestrinForm>();
  for (int c = 0; c < 6; ++c) w->StringGrid2->Cells(c, 0) = w->CiniteleBox->Items.at(static_cast<size_t>(c) + 1);
  const char* const defaults[] = {"0", "50", "0.8", "80", "20", "0.9"};
  for (int c = 0; c < 6; ++c) w->StringGrid2->Cells(c, 1) = defaults[c];
  w->StandBox->Items = {"101a", "101b", "205", "307", "D'1"};
  return w;
}

void BM_PropToFile(benchmark::State& state) {
  const bool previousRun = state.range(0) != 0;
  kestrin_test::StartupFolder f;
  auto w = WindowAtExport();
  auto ini = TIniEnv::Create("language.ini");
  ini->PropToFile(w.get());
  int keys = 0;
  {
    std::ifstream in(f.LanguageIni());
    for (std::string line; std::getline(in, line);) keys += line.find('=') != std::string::npos;
  }
  for (auto _ : state) {
    if (!previousRun) {
      state.PauseTiming();
      fs::remove(f.LanguageIni());
      state.ResumeTiming();
    }
    TIniEnv::Create("language.ini")->PropToFile(w.get());
  }
  state.counters["keys"] = keys;
}
BENCHMARK(BM_PropToFile)->ArgName("over_previous_run")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_PropToFileFloor(benchmark::State& state) {
  kestrin_test::StartupFolder f;
  auto w = WindowAtExport();
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove(f.LanguageIni());  // a new file: cutting an old one to nothing costs more
    state.ResumeTiming();
    const int fd = open(f.LanguageIni().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    const std::string header = "[" + w->Name() + "]\n";
    benchmark::DoNotOptimize(write(fd, header.data(), header.size()));
    TIniEnv::ForEachText(*w, [fd](const std::string& key, const std::string& value) {
      const std::string line = key + "=" + value + "\n";
      benchmark::DoNotOptimize(write(fd, line.data(), line.size()));
    });
    close(fd);
  }
}
BENCHMARK(BM_PropToFileFloor)->Unit(benchmark::kMillisecond);

}  // namespace
