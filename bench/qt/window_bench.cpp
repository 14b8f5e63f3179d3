// The window through the Qt renderer, offscreen on the sample data: opening it (creation,
// start-up, widgets, first full paint) and one keystroke from the key event to the
// flushed repaint, with and without a recalculation as the change handler (and with the
// field's own handler), in an edit field and in a grid cell; a click on an agent box and a
// switch of the result page.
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

SampleFolder& Sample() {
  static SampleFolder sample;
  return sample;
}

// The window as the program opens it: creation and start-up, widgets, first showing.
struct OpenWindow {
  TKestrinForm& form;
  std::unique_ptr<kestrin_qt::FormRenderer> renderer;
  OpenWindow() : form(Sample().start.Start()) {
    renderer = std::make_unique<kestrin_qt::FormRenderer>(form);
    renderer->Show();
    renderer->Window()->repaint();
  }
  ~OpenWindow() {
    renderer.reset();
    Sample().start.Stop();
  }
};

void BM_OpenWindow(benchmark::State& state) {
  for (auto _ : state) {
    auto window = std::make_unique<OpenWindow>();
    benchmark::DoNotOptimize(window.get());
    state.PauseTiming();
    window.reset();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
  state.counters["failures"] = static_cast<double>(Sample().failures);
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

// Types '1' and takes it back, in turn: every keystroke changes the text.
void TypeInto(benchmark::State& state, QWidget* target, const long& recalculations) {
  const long before = recalculations;
  PaintCounter counter;
  qApp->installEventFilter(&counter);
  bool typed = false;
  for (auto _ : state) {
    if (typed) Key(target, Qt::Key_Backspace, QString());
    else Key(target, Qt::Key_1, QStringLiteral("1"));
    typed = !typed;
  }
  qApp->removeEventFilter(&counter);
  state.counters["recalculations"] = benchmark::Counter(static_cast<double>(recalculations - before),
                                                        benchmark::Counter::kAvgIterations);
  state.counters["widgets_painted"] =
      benchmark::Counter(static_cast<double>(counter.paints), benchmark::Counter::kAvgIterations);
}

// The change handler a keystroke runs: the recalculation alone, none, or the window's own
// (its range check, then the recalculation).
enum Handler { kRecalculation, kNone, kWindowsOwn };

void BM_KeystrokeInEdit12(benchmark::State& state, Handler handler) {
  OpenWindow w;
  if (handler == kNone) w.form.Edit12->OnChange = nullptr;
  if (handler == kRecalculation) w.form.Edit12->OnChange = [&] { w.form.KalkulujRisk(); };
  auto* edit = qobject_cast<QLineEdit*>(w.renderer->Find("Edit12"));
  edit->setFocus();
  edit->end(false);
  QCoreApplication::processEvents();
  TypeInto(state, edit, w.form.RecalculationCount);
}
BENCHMARK_CAPTURE(BM_KeystrokeInEdit12, with_recalculation, kRecalculation)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_KeystrokeInEdit12, without_handler, kNone)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_KeystrokeInEdit12, windows_own_handler, kWindowsOwn)->Unit(benchmark::kMillisecond);

void BM_KeystrokeInGridCell(benchmark::State& state, Handler handler) {
  OpenWindow w;
  if (handler == kNone) w.form.StringGrid2->OnSetEditText = nullptr;
  if (handler == kRecalculation)
    w.form.StringGrid2->OnSetEditText = [&](int, int, const std::string&) { w.form.KalkulujRisk(); };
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
  TypeInto(state, editor, w.form.RecalculationCount);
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
  return 0;
}
