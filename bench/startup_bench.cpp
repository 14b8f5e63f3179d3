// The start-up as a user meets it, headless, on a copy of the sample application folder:
// from the program entry to the first recalculated window, shown once with its about box,
// with language.ini absent (a first start) and present (every later start). And the export
// of the main window's texts as start-up makes it: into a new file and over the previous
// run's file.
#include <benchmark/benchmark.h>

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

void BM_StartUp(benchmark::State& state) {
  const bool languageIniPresent = state.range(0) != 0;
  kestrin_test::StartupFolder f;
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
BENCHMARK(BM_StartUp)->ArgName("language_ini_present")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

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

}  // namespace
