// The map's vector layer: polygons of the forest regions with their text code ID_LO, read
// from a shapefile. The layer answers the questions the window asks of the map: which shapes
// carry a code (FindFirst/FindNext), which shape lies under a point (Locate), and in which
// colour a shape is drawn. Plain C++; the viewer that shows it is in viewer.h.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace gis {

class TGIS_LayerVector;
class TViewerState;

// Colours are 0x00BBGGRR, as the window system writes them.
using TColor = std::uint32_t;

struct TGIS_Point {
  double X = 0;
  double Y = 0;
  friend bool operator==(const TGIS_Point&, const TGIS_Point&) = default;
};

// A rectangle of the map plane. XMin > XMax (or YMin > YMax) is the empty extent.
struct TGIS_Extent {
  double XMin = 1;
  double YMin = 1;
  double XMax = 0;
  double YMax = 0;
  bool IsEmpty() const { return !(XMin <= XMax && YMin <= YMax); }
};

// Every failure of the map: a search on a field the layer does not have, a layer file that
// cannot be read.
class GisError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A layer file that is missing or cannot be trusted. The message names the file and the fault.
class LayerFileError : public GisError {
 public:
  LayerFileError(std::string file, std::string fault);
  const std::string& File() const { return file_; }
  const std::string& Fault() const { return fault_; }

 private:
  std::string file_;
  std::string fault_;
};

struct TGIS_ParamsArea {
  TColor Color = 0xFFFFFF;
};
struct TGIS_Params {
  TGIS_ParamsArea Area;
};

// A shape's own colour; without one it is drawn in its layer's colour.
struct TGIS_ShapeParamsArea {
  std::optional<TColor> Color;
};
struct TGIS_ShapeParams {
  TGIS_ShapeParamsArea Area;
};

class TGIS_Shape {
 public:
  TGIS_LayerVector& Layer() const { return *layer_; }
  int Uid() const { return index_ + 1; }  // the record number, from 1
  int Index() const { return index_; }    // position in the layer, from 0

  // Null shapes and polygons without vertices have the empty extent and are never found.
  bool IsEmpty() const { return points_.empty(); }
  const TGIS_Extent& Extent() const { return extent_; }
  int PartCount() const { return static_cast<int>(partStarts_.size()); }
  std::span<const TGIS_Point> Part(int index) const;  // one ring, as stored

  // The attribute value as text; only "ID_LO" (any case) exists, anything else fails.
  std::string GetField(std::string_view name) const;
  const std::string& IdLo() const { return idLo_; }

  TGIS_ShapeParams Params;
  TColor AreaColor() const;  // the colour its next Draw uses
  // Paints this shape at once in AreaColor on its viewer's current picture, setting off no
  // other paint. Without a viewer nothing happens.
  void Draw();

 private:
  friend class TGIS_LayerVector;
  TGIS_LayerVector* layer_ = nullptr;
  int index_ = 0;
  std::string idLo_;
  std::vector<TGIS_Point> points_;
  std::vector<int> partStarts_;
  TGIS_Extent extent_;
};

enum class Compare { Equal, NotEqual };

// One shape as a source reads it: its code and its rings as consecutive runs of points.
struct ShapeRecord {
  std::string idLo;
  std::vector<TGIS_Point> points;
  std::vector<int> partStarts;  // 0 first, rising, each below points.size()
};

class TGIS_LayerVector {
 public:
  TGIS_LayerVector();
  virtual ~TGIS_LayerVector();
  TGIS_LayerVector(const TGIS_LayerVector&) = delete;
  TGIS_LayerVector& operator=(const TGIS_LayerVector&) = delete;

  std::string Name;
  TGIS_Params Params;  // Params.Area.Color: the colour of every shape in a full paint

  // Reads the layer's source; the viewer calls it when the layer is added. Does nothing once
  // the layer is open; a failure leaves the layer closed and empty.
  virtual void Open() {}
  bool IsOpen() const { return open_; }

  int ShapeCount() const { return static_cast<int>(shapes_.size()); }
  TGIS_Shape& Shape(int index);  // from 0; throws std::out_of_range
  const TGIS_Shape& Shape(int index) const;
  // The extent of all vertices (empty when the layer has none).
  const TGIS_Extent& Extent() const { return extent_; }

  // The first shape, in record order, whose extent meets `extent` and whose `field` compares
  // to `value` byte for byte; nullptr when there is none. No query text is parsed, so any
  // value, quotes included, is just a value. A field the layer does not have fails.
  TGIS_Shape* FindFirst(const TGIS_Extent& extent, std::string_view field, Compare op,
                        std::string_view value);
  // The next shape of the same search; nullptr after the last one.
  TGIS_Shape* FindNext();

  // The shape at `point`: distance 0 inside a shape (even-odd over all its rings, so a hole
  // is outside and an island in it inside) or on an edge, else the distance to its nearest
  // edge. The smallest distance not above `tolerance` wins; ties go to the lowest record.
  TGIS_Shape* Locate(const TGIS_Point& point, double tolerance);

  TViewerState* Viewer() const { return viewer_; }

 protected:
  // Takes the shapes, whose part starts the source has checked, and opens the layer.
  void Fill(std::vector<ShapeRecord> shapes);

 private:
  friend class TViewerState;
  std::vector<TGIS_Shape> shapes_;
  TGIS_Extent extent_;
  bool open_ = false;
  TViewerState* viewer_ = nullptr;

  struct Search {
    TGIS_Extent extent;
    Compare op = Compare::Equal;
    std::string value;
    int next = 0;
    bool active = false;
  } search_;
  TGIS_Shape* Advance();
};

// A polygon layer over the three files of a shapefile: Path names the .shp; the .shx and
// the .dbf lie beside it. Each file is the one of that name or, when there is none, the one
// whose extension differs only in case (NAME.SHX). Every file is checked whole before it is
// trusted.
class TGIS_LayerSHP : public TGIS_LayerVector {
 public:
  std::string Path;
  // Throws LayerFileError naming the file and its fault; prints nothing.
  void Open() override;
};

}  // namespace gis
