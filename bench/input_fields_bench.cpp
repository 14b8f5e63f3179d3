// What one user action costs in the window, handlers bound, on the sample database: a
// change of region and one keystroke in a climate field and in the altitude. Each reports
// how many recalculations one action set off. One frame (16 ms) is the mark to stay under.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "support/fixture.h"
#include "ui/kestrin.h"

namespace {

const std::string kSample = std::string(KESTRIN_SAMPLE_DIR) + "/stanoviste.mdb";

// A window brought to a site by its own handlers, with the region list start-up fills.
struct Window {
  kestrin_test::OdbcFixture odbc;
  std::unique_ptr<TKestrinForm> form;
  Window() {
    odbc.Connect("STANOVISTE", kSample);
    form = std::make_unique<TKestrinForm>();
    TKestrinForm& w = *form;
    db::TQuery regions;
    engine::RunQuery(regions, "SELECT ID_LO, NAZOV FROM LO ORDER BY ID_LO", {});
    for (regions.First(); !regions.Eof(); regions.Next()) {
      w.ZoznamID_LO.push_back(regions.FieldByName("ID_LO").AsString());
      w.ZoznamNAZOV_LO.push_back(regions.FieldByName("NAZOV").AsString());
    }
    w.NMVLabel = w.LabelListBox->Items.at(0);
    w.ComboBox1->Items = {"SM", "JD", "BO", "BK", "DB"};
    w.ComboBox1->ItemIndex = 0;
    const char* grid[] = {"0", "80", "0.8", "80", "24", "0.9"};
    for (int c = 0; c < 6; ++c) w.StringGrid2->Cells(c, 1) = grid[c];
    w.Edit3->SetText("135");
    w.Edit4->SetText("20");
    w.Edit5->SetText("2017");
    w.Edit6->SetText("5301");
    for (vcl::TEdit* e : {w.Edit10, w.Edit11, w.Edit12, w.Edit14}) e->SetText("0");
    w.Edit1->SetText("17.01.00");
    w.AllocateHandles();
  }
};

// Alternates a field between two texts, one action per iteration; the first text differs
// from the one the window starts with. `agent`, when given, is selected first.
void Alternate(benchmark::State& state, vcl::TEdit* TKestrinForm::*field, const char* a, const char* b,
               int agent = 0) {
  Window window;
  TKestrinForm& w = *window.form;
  if (agent) w.AgentBox(agent)->Click();
  w.RecalculationCount = 0;
  auto results = [&w] {
    std::string s;
    for (int n = 28; n <= 34; ++n) s += w.Edit(n)->Text() + "|";
    return s;
  };
  std::string before = results();
  int64_t changed = 0;
  bool first = true;
  for (auto _ : state) {
    (w.*field)->SetText(first ? a : b);
    first = !first;
    state.PauseTiming();
    std::string now = results();
    changed += now != before;
    before = std::move(now);
    state.ResumeTiming();
  }
  state.counters["recalculations"] =
      benchmark::Counter(static_cast<double>(w.RecalculationCount), benchmark::Counter::kAvgIterations);
  state.counters["results_changed"] = benchmark::Counter(static_cast<double>(changed), benchmark::Counter::kAvgIterations);
}

// Two regions that differ in altitude midpoint (800 and 1250) and in climate.
void BM_RegionChange(benchmark::State& state) { Alternate(state, &TKestrinForm::Edit1, "11.01.00", "17.01.00"); }
BENCHMARK(BM_RegionChange)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// One more digit typed into the temperature, and taken back, with drought selected: its risk
// follows the temperature, so every key rewrites result texts (wind's would stay the same).
void BM_KeystrokeTemperature(benchmark::State& state) {
  Alternate(state, &TKestrinForm::Edit12, "12.5", "12.55", 9);
}
BENCHMARK(BM_KeystrokeTemperature)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// One digit of the altitude changed: the four derived climate fields follow.
void BM_KeystrokeAltitude(benchmark::State& state) { Alternate(state, &TKestrinForm::Edit2, "850", "950"); }
BENCHMARK(BM_KeystrokeAltitude)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
