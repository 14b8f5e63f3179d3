// Reading a polygon shapefile that nobody vouches for. Every file is read whole (nothing is
// allocated beyond what the files hold), every header, offset, count and coordinate is checked
// here, and only then does shapelib decode the geometry, from memory. The library itself is
// built without sanitizers and prints its complaints, so it never sees a file we have not
// checked and never gets to print.
#pragma once

#include <string>
#include <vector>

#include "platform/gis/layer.h"

namespace gis {

// The shapes of the polygon shapefile whose .shp is `shpPath`, with their ID_LO texts, in
// record order. Throws LayerFileError naming the file and the fault.
std::vector<ShapeRecord> ReadPolygonShapefile(const std::string& shpPath);

}  // namespace gis
