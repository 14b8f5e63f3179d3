// The map layer's hot paths: loading the shapefile (every check included) and one Locate at
// five pixels' tolerance, on the sample map and on a large generated one of 500 regions of 200
// vertices each, neighbours sharing their borders. Goals on the large map: load under 50 ms,
// Locate under 20 microseconds.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/gis/layer.h"
#include "platform/gis/viewer.h"
#include "sample/tools/map_outline.h"

namespace {

// A 25 x 20 grid of cells 0.2 wide and 0.1 high, each side cut into 50 pieces: 200 vertices
// per region, the pieces of a shared side identical in both neighbours.
std::string LargeMap() {
  static const std::string path = [] {
    constexpr int kCols = 25, kRows = 20, kPieces = 50;
    std::vector<sample_map::OutlineShape> shapes;
    auto at = [](int col, int row, double fx, double fy) {
      return sample_map::OutlinePoint{17.0 + 0.2 * (col + fx), 48.0 + 0.1 * (row + fy)};
    };
    for (int row = 0; row < kRows; ++row)
      for (int col = 0; col < kCols; ++col) {
        std::vector<sample_map::OutlinePoint> ring;
        for (int i = 0; i < kPieces; ++i) ring.push_back(at(col, row, 0, double(i) / kPieces));
        for (int i = 0; i < kPieces; ++i) ring.push_back(at(col, row, double(i) / kPieces, 1));
        for (int i = 0; i < kPieces; ++i) ring.push_back(at(col, row, 1, 1 - double(i) / kPieces));
        for (int i = 0; i < kPieces; ++i) ring.push_back(at(col, row, 1 - double(i) / kPieces, 0));
        char code[16];
        std::snprintf(code, sizeof code, "%02d.%02d.00", row, col);
        shapes.push_back({code, {ring}});
      }
    static struct Folder {
      std::string dir = (std::filesystem::temp_directory_path() / "kestrin-bench-map-XXXXXX").string();
      Folder() {
        if (!mkdtemp(dir.data())) throw std::runtime_error("cannot make a temporary folder");
      }
      ~Folder() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
      }
    } folder;
    sample_map::WriteShapefile(folder.dir + "/large", shapes);
    return folder.dir + "/large.shp";
  }();
  return path;
}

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
