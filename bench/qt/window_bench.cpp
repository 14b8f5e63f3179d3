// The window through the Qt renderer, offscreen on the sample data: opening it (creation,
// start-up, widgets, first full paint) and one keystroke from the key event to the
// flushed repaint, with and without a recalculation as the change handler (and with the
// field's own handler), in an edit field and in a grid cell.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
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
