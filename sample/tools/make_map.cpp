// Builds a shapefile from outline text: make_map <outline text> <output path without extension>.
// Bad text is reported with its line; nothing is left behind then.
#include <fstream>
#include <iostream>

#include "sample/tools/map_outline.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_map <outline text> <output path without extension>\n";
    return 2;
  }
  try {
    std::ifstream in(argv[1]);
    if (!in) throw std::runtime_error(std::string(argv[1]) + ": cannot be read");
    auto shapes = sample_map::ParseOutline(in, argv[1]);
    sample_map::WriteShapefile(argv[2], shapes);
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
  return 0;
}
