// The map layer's hot paths: loading the shapefile (every check included) and one Locate at
// five pixels' tolerance, on the sample map and on a large generated one of 500 regions of 200
// vertices each, neighbours sharing their borders. Goals on the large map: load under 50 ms,
// Locate under 20 microseconds.

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "bench/large_map.h"
#include "platform/gis/layer.h"
#include "platform/gis/viewer.h"

namespace {

using kestrin_bench::LargeMap;

const std::string kSample = KESTRIN_SAMPLE_DIR "/stanoviste.shp";

void Load(benchmark::State& state, const std::string& path) {
  for (auto _ : state) {
    gis::TGIS_LayerSHP layer;
    layer.Path = path;
    layer.Open();
    benchmark::DoNotOptimize(layer.ShapeCount());
  }
}

// Locate at points spread over the map, as a mouse move in a 1000 x 800 map at full extent
// asks for them.
void Locate(benchmark::State& state, const std::string& path) {
  gis::TViewerState map;
  map.SetClientSize(1000, 800);
  auto layer = std::make_unique<gis::TGIS_LayerSHP>();
  layer->Path = path;
  map.Add(std::move(layer));
  std::mt19937 rng(7);
  std::vector<gis::TGIS_Point> points;
  for (int i = 0; i < 256; ++i) points.push_back(map.ScreenToMap(int(rng() % 1000), int(rng() % 800)));
  double tolerance = 5 / map.Zoom();
  size_t i = 0, found = 0;
  for (auto _ : state) {
    found += map.Items(0).Locate(points[i++ % points.size()], tolerance) != nullptr;
  }
  state.counters["found"] = double(found) / double(state.iterations());
}

BENCHMARK_CAPTURE(Load, sample, kSample)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Load, large_500x200, LargeMap())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Locate, sample, kSample)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Locate, large_500x200, LargeMap())->Unit(benchmark::kMicrosecond);

}  // namespace
