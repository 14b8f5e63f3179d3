// The map's full paint as the window shows it at 1000 x 800, on the sample map and on the
// large generated one (500 regions of 200 vertices): the picture model's paint with the
// after-paint highlight, then the canvas drawing the whole picture into its image. Goal on
// the large map: under 16 ms. Also one region recoloured on a current picture, which draws
// only that region.
#include <benchmark/benchmark.h>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <memory>
#include <string>

#include "bench/large_map.h"
#include "bench/map_window.h"
#include "platform/qt/map_canvas.h"
#include "support/fixture.h"
#include "ui/kestrin.h"

namespace {

using kestrin_bench::MapWindow;

void MapFullPaint(benchmark::State& state, const std::string& shp, const std::string& chosen) {
  auto w = MapWindow(shp, chosen);
  QImage image;
  for (auto _ : state) {
    w->GIS->FullExtent();
    w->GIS->Paint();
    kestrin_qt::DrawMapPicture(image, w->GIS->Map(), Qt::white);
  }
  state.counters["shapes"] = w->GIS->Items(0).ShapeCount();
}

void MapRecolourOneRegion(benchmark::State& state, const std::string& shp, const std::string& chosen) {
  auto w = MapWindow(shp, chosen);
  w->GIS->Paint();
  QImage image;
  kestrin_qt::DrawMapPicture(image, w->GIS->Map(), Qt::white);
  gis::TGIS_Shape* shape = w->GIS->Items(0).FindFirst({-1e300, -1e300, 1e300, 1e300}, "ID_LO", gis::Compare::Equal, chosen);
  QPainter painter(&image);
  for (auto _ : state) benchmark::DoNotOptimize(kestrin_qt::DrawMapShape(painter, w->GIS->Map(), *shape));
}

const std::string kSample = KESTRIN_SAMPLE_DIR "/stanoviste.shp";

BENCHMARK_CAPTURE(MapFullPaint, sample, kSample, "17.01.00")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MapFullPaint, large_500x200, kestrin_bench::LargeMap(), kestrin_bench::LargeMapCode(10, 12))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MapRecolourOneRegion, sample, kSample, "17.01.00")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(MapRecolourOneRegion, large_500x200, kestrin_bench::LargeMap(), kestrin_bench::LargeMapCode(10, 12))
    ->Unit(benchmark::kMicrosecond);

}  // namespace
