// The two commonest clicks on the result half, headless on the sample database: an agent
// box (one whole recalculation) and a tab (a page switch, no recalculation). Each reports
// the recalculations it ran per iteration.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "support/fixture.h"
#include "support/sample_inputs.h"
#include "ui/kestrin.h"

namespace {

// The window on the sample as after start-up, with its widgets made.
struct SampleSession {
  kestrin_test::OdbcFixture odbc;
  std::unique_ptr<TKestrinForm> form;
  SampleSession() {
    odbc.Connect("STANOVISTE", std::string(KESTRIN_SAMPLE_DIR) + "/stanoviste.mdb");
    form = std::make_unique<TKestrinForm>();
    auto& w = *form;
    kestrin_test::FillSampleInputs(w);
    w.KalkulujRisk();
    w.AllocateHandles();
  }
};

void Report(benchmark::State& state, long recalculations) {
  state.counters["recalculations"] =
      benchmark::Counter(static_cast<double>(recalculations), benchmark::Counter::kAvgIterations);
}

// Alternates between two agents, so every click moves the mark and the pictures.
void BM_AgentBoxClick(benchmark::State& state) {
  SampleSession session;
  auto& w = *session.form;
  const long before = w.RecalculationCount;
  bool wind = false;
  for (auto _ : state) {
    (wind ? w.Edit17 : w.Edit24)->Click();
    wind = !wind;
    benchmark::DoNotOptimize(w.Edit28->Text().data());
  }
  Report(state, w.RecalculationCount - before);
}
BENCHMARK(BM_AgentBoxClick)->Unit(benchmark::kMicrosecond);

// Alternates between the hazard and the vulnerability page.
void BM_PageSwitch(benchmark::State& state) {
  SampleSession session;
  auto& w = *session.form;
  const long before = w.RecalculationCount;
  for (auto _ : state) {
    w.TabSet1->ClickTab(w.TabSet1->TabIndex == 0 ? 2 : 0);
    benchmark::DoNotOptimize(w.Notebook1->PageIndex());
  }
  Report(state, w.RecalculationCount - before);
}
BENCHMARK(BM_PageSwitch);

}  // namespace
