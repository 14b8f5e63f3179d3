// The window through the Qt renderer, offscreen on the sample data: opening it (creation,
// start-up, widgets, first full paint with the map's first full draw) and one keystroke from
// the key event to the flushed repaint, with and without a recalculation as the change
// handler (and with the field's own handler), in an edit field and in a grid cell, with the
// risk page of an agent whose results follow the key on screen; a click on an agent box and
// a switch of the result page.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTabBar>
#include <QTableWidget>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/qt/application.h"
#include "platform/qt/renderer.h"
#include "support/fixture.h"
#include "ui/kestrin.h"
#include "support/startup_fixture.h"

namespace {

// A copy of the sample application folder, and no message box for a failure.
struct SampleFolder {
  kestrin_test::StartupFolder start;
  long failures = 0;
  SampleFolder() {
    vcl::Application().OnException = [this](const std::string&) { ++failures; };
  }
};

// Made at first use and ended by main before the program's static objects go (the folder
// writes into the start-up's command line when it ends).
std::unique_ptr<SampleFolder>& SampleSlot() {
  static std::unique_ptr<SampleFolder> sample;
  return sample;
}

SampleFolder& Sample() {
  if (!SampleSlot()) SampleSlot() = std::make_unique<SampleFolder>();
  return *SampleSlot();
}

// The window as the program opens it: creation and start-up, widgets, first showing, and
// the event loop's first turn, in which the map draws its whole picture.
struct OpenWindow {
  TKestrinForm& form;
  std::unique_ptr<kestrin_qt::FormRenderer> renderer;
  OpenWindow() : form(Sample().start.Start()) {
    renderer = std::make_unique<kestrin_qt::FormRenderer>(form);
    renderer->Show();
    // The turn draws the map's picture first (queued when its canvas was made), then paints
    // the window once, the map's picture with it.
    QCoreApplication::processEvents();
  }
  ~OpenWindow() {
    renderer.reset();
    Sample().start.Stop();
  }
};

// Counts the paints of the main window itself.
struct WindowPaints : QObject {
  long paints = 0;
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Paint && o->objectName() == QLatin1String("KestrinForm")) ++paints;
    return false;
  }
};

void BM_OpenWindow(benchmark::State& state) {
  long mapDraws = 0;
  WindowPaints windowPaints;
  qApp->installEventFilter(&windowPaints);
  for (auto _ : state) {
    auto window = std::make_unique<OpenWindow>();
    benchmark::DoNotOptimize(window.get());
    state.PauseTiming();
    mapDraws += window->form.GIS->Map().FullPaintCount();
    window.reset();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
  state.counters["failures"] = static_cast<double>(Sample().failures);
  qApp->removeEventFilter(&windowPaints);
  state.counters["map_full_draws"] = benchmark::Counter(static_cast<double>(mapDraws), benchmark::Counter::kAvgIterations);
  state.counters["window_paints"] =
      benchmark::Counter(static_cast<double>(windowPaints.paints), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OpenWindow)->Unit(benchmark::kMillisecond)->MinTime(3);

void Key(QWidget* target, int key, const QString& text) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QCoreApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QCoreApplication::sendEvent(target, &release);
  QCoreApplication::processEvents();  // the repaint the keystroke asked for, flushed
}

// Counts the widgets painted, to show that a keystroke's repaint happened within it.
struct PaintCounter : QObject {
  long paints = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++paints;
    return false;
  }
};

// The texts of the risk page, which the keystroke benchmarks keep on screen.
std::vector<std::string> RiskPage(const TKestrinForm& form) {
  std::vector<std::string> texts;
  for (const vcl::TEdit* e : {form.Edit31, form.Edit32, form.Edit33, form.Edit34}) texts.push_back(e->Text());
  return texts;
}

// Types '1' and takes it back, in turn: every keystroke changes the text. Counts the
// keystrokes after which the risk page on screen shows other results.
void TypeInto(benchmark::State& state, QWidget* target, const TKestrinForm& form) {
  const long before = form.RecalculationCount;
  PaintCounter counter;
  qApp->installEventFilter(&counter);
  bool typed = false;
  long changed = 0;
  std::vector<std::string> shown = RiskPage(form);
  for (auto _ : state) {
    if (typed) Key(target, Qt::Key_Backspace, QString());
    else Key(target, Qt::Key_1, QStringLiteral("1"));
    typed = !typed;
    state.PauseTiming();
    std::vector<std::string> now = RiskPage(form);
    changed += now != shown;
    shown = std::move(now);
    state.ResumeTiming();
  }
  qApp->removeEventFilter(&counter);
  state.counters["recalculations"] = benchmark::Counter(static_cast<double>(form.RecalculationCount - before),
                                                        benchmark::Counter::kAvgIterations);
  state.counters["widgets_painted"] =
      benchmark::Counter(static_cast<double>(counter.paints), benchmark::Counter::kAvgIterations);
  state.counters["results_changed"] = benchmark::Counter(static_cast<double>(changed), benchmark::Counter::kAvgIterations);
}

// Drought, whose risk follows the growing-season temperature (wind, selected at start, does
// not: a temperature key would repaint no result), with the risk page on screen.
constexpr int kTemperatureAgent = 9;

void ShowTemperatureAgentsRisk(OpenWindow& w) {
  w.renderer->Dispatch([&] {
    w.form.AgentBox(kTemperatureAgent)->Click();
    w.form.TabSet1->ClickTab(3);
  });
  QCoreApplication::processEvents();
}

// The change handler a keystroke runs: the recalculation alone, none, or the window's own
// (its range check, then the recalculation).
enum Handler { kRecalculation, kNone, kWindowsOwn };

void BM_KeystrokeInEdit12(benchmark::State& state, Handler handler) {
  OpenWindow w;
  if (handler == kNone) w.form.Edit12->OnChange = nullptr;
  if (handler == kRecalculation) w.form.Edit12->OnChange = [&] { w.form.KalkulujRisk(); };
  ShowTemperatureAgentsRisk(w);
  auto* edit = qobject_cast<QLineEdit*>(w.renderer->Find("Edit12"));
  edit->setFocus();
  edit->end(false);
  QCoreApplication::processEvents();
  TypeInto(state, edit, w.form);
}
BENCHMARK_CAPTURE(BM_KeystrokeInEdit12, with_recalculation, kRecalculation)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_KeystrokeInEdit12, without_handler, kNone)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_KeystrokeInEdit12, windows_own_handler, kWindowsOwn)->Unit(benchmark::kMillisecond);

void BM_KeystrokeInGridCell(benchmark::State& state, Handler handler) {
  OpenWindow w;
  if (handler == kNone) w.form.StringGrid2->OnSetEditText = nullptr;
  if (handler == kRecalculation)
    w.form.StringGrid2->OnSetEditText = [&](int, int, const std::string&) { w.form.KalkulujRisk(); };
  ShowTemperatureAgentsRisk(w);
  auto* grid = qobject_cast<QTableWidget*>(w.renderer->Find("StringGrid2"));
  grid->setFocus();
  grid->setCurrentCell(1, 1);
  grid->editItem(grid->item(1, 1));
  auto* editor = grid->viewport()->findChild<QLineEdit*>();
  if (!editor) {
    state.SkipWithError("no cell editor");
    return;
  }
  editor->end(false);
  QCoreApplication::processEvents();
  TypeInto(state, editor, w.form);
}
BENCHMARK_CAPTURE(BM_KeystrokeInGridCell, with_recalculation, kRecalculation)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_KeystrokeInGridCell, without_handler, kNone)->Unit(benchmark::kMillisecond);

// A left click as the desktop delivers it: press and release at a point of the widget, then
// the repaint it asked for, flushed.
void Click(QWidget* target, QPoint at) {
  QMouseEvent press(QEvent::MouseButtonPress, at, target->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(target, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, target->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QCoreApplication::sendEvent(target, &release);
  QCoreApplication::processEvents();
}

// Clicks on two agent boxes in turn: each click moves the mark and the pictures and
// recalculates once.
void BM_AgentBoxClick(benchmark::State& state) {
  OpenWindow w;
  QWidget* boxes[] = {w.renderer->Find("Edit18"), w.renderer->Find("Edit21")};
  const long before = w.form.RecalculationCount;
  int next = 0;
  for (auto _ : state) {
    Click(boxes[next], boxes[next]->rect().center());
    next ^= 1;
  }
  state.counters["recalculations"] = benchmark::Counter(static_cast<double>(w.form.RecalculationCount - before),
                                                        benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_AgentBoxClick)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Switches between the first and the third result page by their tabs: no recalculation,
// one page hidden and one shown and painted.
void BM_PageSwitch(benchmark::State& state) {
  OpenWindow w;
  auto* bar = qobject_cast<QTabBar*>(w.renderer->Find("TabSet1"));
  const QPoint tabs[] = {bar->tabRect(2).center(), bar->tabRect(0).center()};
  const long before = w.form.RecalculationCount;
  int next = 0;
  for (auto _ : state) {
    Click(bar, tabs[next]);
    next ^= 1;
  }
  state.counters["recalculations"] = benchmark::Counter(static_cast<double>(w.form.RecalculationCount - before),
                                                        benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PageSwitch)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Re-reading every widget of the window from the model, which ends every event.
void BM_SyncWholeWindow(benchmark::State& state) {
  OpenWindow w;
  for (auto _ : state) w.renderer->Sync();
}
BENCHMARK(BM_SyncWholeWindow)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("QT_SCALE_FACTOR", "1", 1);
  QApplication app(argc, argv);
  kestrin_qt::PrepareApplication();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  SampleSlot().reset();
  return 0;
}
