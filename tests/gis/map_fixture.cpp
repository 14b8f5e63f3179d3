/*
 * Builds small test maps in a fresh temporary folder through the sample-map outline parser and
 * shapefile writer, and opens layers over them. It also reads and rewrites files byte for byte so
 * that tests can spoil them.
 */
#include "map_fixture.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "sample/tools/map_outline.h"

namespace kestrin_test {

// The bare third shape line is a null record; C's second ring is the hole and its third ring is
// the island inside it.
const char* const kSquares = R"(shape A
ring
0 0
0 10
10 10
10 0
shape B
ring
10 0
10 10
20 10
20 0
shape
shape C
ring
30 0
30 30
60 30
60 0
ring
40 10
40 20
50 20
50 10
ring
43 13
43 17
47 17
47 13
)";

MapFolder::MapFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "kestrin-map-XXXXXX").string();
  // mkdtemp fills in the six X's in place, so the pattern string itself becomes the folder path.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
  dir_ = pattern;
}

MapFolder::~MapFolder() {
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(dir_, ec);
}

std::string MapFolder::Write(const std::string& name, const std::string& outline) const {
  std::istringstream in(outline);
  sample_map::WriteShapefile(dir_ + "/" + name, sample_map::ParseOutline(in, name));
  return dir_ + "/" + name + ".shp";
}

std::unique_ptr<gis::TGIS_LayerSHP> OpenLayer(const std::string& shpPath) {
  auto layer = std::make_unique<gis::TGIS_LayerSHP>();
  layer->Path = shpPath;
  layer->Open();
  return layer;
}

std::vector<unsigned char> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace kestrin_test
