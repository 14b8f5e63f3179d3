// The two commonest clicks on the result half, headless on the sample database: an agent
// box (one whole recalculation) and a tab (a page switch, no recalculation). Each reports
// the recalculations it ran per iteration.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "support/fixture.h"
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
    w.ComboBox1->Items = {"SM", "JD", "BO", "BK", "DB"};
    w.ComboBox1->ItemIndex = 0;
    const char* grid[] = {"0", "80", "0.8", "80", "24", "0.9"};
    for (int c = 0; c < 6; ++c) w.StringGrid2->Cells(c, 1) = grid[c];
    const char* texts[] = {"",      "17.01.00", "850", "0",  "20",   "2017", "5301", "310.2",
                           "363.7", "0.5",      "160", "19", "12.1", "0.63", "600"};
    for (int n = 1; n <= 14; ++n) w.Edit(n)->SetText(texts[n]);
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
