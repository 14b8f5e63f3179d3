// The map of forest regions as reviewable text, and the writer that turns such outlines into
// a polygon shapefile with the text field ID_LO. The sample map, the test maps and the bench
// maps are all written by it.
//
// The text, line by line (blank lines and lines starting with '#' are skipped):
//   shape <code>   starts a shape; the rest of the line is its ID_LO, which may be empty
//   ring           starts a ring of the current shape (the first is its outline; later ones
//                  are holes, or islands inside holes)
//   <x> <y>        one vertex of the current ring: X longitude, Y latitude
// A ring needs at least three vertices and is closed by the writer; a shape without rings is
// written as a null shape.
#pragma once

#include <istream>
#include <stdexcept>
#include <string>
#include <vector>

namespace sample_map {

struct OutlinePoint {
  double X = 0;
  double Y = 0;
  friend bool operator==(const OutlinePoint&, const OutlinePoint&) = default;
};

struct OutlineShape {
  std::string code;
  std::vector<std::vector<OutlinePoint>> rings;
};

// Bad outline text: the message starts with "<source>:<line>: ".
class OutlineError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::vector<OutlineShape> ParseOutline(std::istream& in, const std::string& sourceName);

// Writes <basePath>.shp, .shx and .dbf: each file is written under a temporary name first and
// renamed only when all three are complete. Outer rings run clockwise, holes the other way.
// Throws std::runtime_error.
void WriteShapefile(const std::string& basePath, const std::vector<OutlineShape>& shapes);

}  // namespace sample_map
