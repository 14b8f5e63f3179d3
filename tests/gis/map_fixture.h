// Small maps for the map tests, written from outline text into a temporary folder by the same
// writer that builds the sample map.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/gis/layer.h"

namespace kestrin_test {

class MapFolder {
 public:
  MapFolder();   // a new empty folder
  ~MapFolder();  // removes it
  MapFolder(const MapFolder&) = delete;
  MapFolder& operator=(const MapFolder&) = delete;

  const std::string& Dir() const { return dir_; }
  // Writes <folder>/<name>.shp, .shx and .dbf from outline text; returns the .shp path.
  std::string Write(const std::string& name, const std::string& outline) const;

 private:
  std::string dir_;
};

// An opened layer over the .shp.
std::unique_ptr<gis::TGIS_LayerSHP> OpenLayer(const std::string& shpPath);

std::vector<unsigned char> ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes);

// Three squares: A and B share the edge x = 10; C has a hole holding an island. Record 3 is
// a null shape. Extent 0..60 x 0..30.
extern const char* const kSquares;

}  // namespace kestrin_test
