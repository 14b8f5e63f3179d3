// The colour pass of the map's paint in the window at 1000 x 800, headless, so without a
// pixel: a change of view, the picture model's full paint (every region back to the layer's
// colour) and the after-paint handler that paints every coded region cream and the chosen one
// red again. On the sample map and on the large generated one (500 regions of 200 vertices).
// The full paint with its pixels, the canvas drawing the picture into its image, is measured
// with the renderer's benchmarks (bench/qt, MapFullPaint), against the goal of 16 ms.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/large_map.h"
#include "bench/map_window.h"
#include "platform/gis/layer.h"
#include "support/fixture.h"
#include "ui/kestrin.h"

namespace {

using kestrin_bench::MapWindow;

void ColourPassAfterViewChange(benchmark::State& state, const std::string& shp, const std::string& chosen) {
  auto w = MapWindow(shp, chosen);
  for (auto _ : state) {
    w->GIS->FullExtent();
    if (!w->GIS->Paint()) state.SkipWithError("nothing painted");
  }
  state.counters["shapes"] = w->GIS->Items(0).ShapeCount();
}

// The after-paint handler alone, on a picture that is current: each run draws only what
// changed colour.
void AfterPaint(benchmark::State& state, const std::string& shp, const std::string& chosen) {
  auto w = MapWindow(shp, chosen);
  w->GIS->Paint();
  for (auto _ : state) w->GISAfterPaint();
}

const std::string kSample = KESTRIN_SAMPLE_DIR "/stanoviste.shp";

BENCHMARK_CAPTURE(ColourPassAfterViewChange, sample, kSample, "17.01.00")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ColourPassAfterViewChange, large_500x200, kestrin_bench::LargeMap(), kestrin_bench::LargeMapCode(10, 12))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(AfterPaint, sample, kSample, "17.01.00")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(AfterPaint, large_500x200, kestrin_bench::LargeMap(), kestrin_bench::LargeMapCode(10, 12))
    ->Unit(benchmark::kMicrosecond);

}  // namespace
