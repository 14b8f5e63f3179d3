// A large generated map for the map benchmarks: a 25 x 20 grid of regions, cells 0.2 wide and
// 0.1 high, each side cut into 50 pieces, so 200 vertices per region and the pieces of a
// shared side identical in both neighbours. Written once per run into a temporary folder.
#pragma once

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "sample/tools/map_outline.h"

namespace kestrin_bench {

// The code of the region in grid row `row` and column `col`.
inline std::string LargeMapCode(int row, int col) {
  char code[16];
  std::snprintf(code, sizeof code, "%02d.%02d.00", row, col);
  return code;
}

// The .shp path of the large map.
inline std::string LargeMap() {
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
        shapes.push_back({LargeMapCode(row, col), {ring}});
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

}  // namespace kestrin_bench
