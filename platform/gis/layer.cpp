/*
 * Implements the map's polygon layer. Fill takes the records a source has read, works out each
 * shape's extent and the layer's extent, and marks the layer open. FindFirst stores the extent,
 * operator and value in search_ and starts at record 0; FindNext resumes from the record after the
 * last one returned, until Advance runs out and clears the search. Locate scans every shape. It
 * skips a shape whose extent already lies too far away, and measures the rest by even-odd
 * containment and distance to the nearest edge.
 */
#include "platform/gis/layer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/gis/shapefile_read.h"
#include "platform/gis/viewer.h"

namespace gis {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Lengths must match and only ASCII letters fold, so "id_lo" matches "ID_LO" but "ID_LOX" does
// not.
bool SameFieldName(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return lower(x) == lower(y);
  });
}

void RequireIdLo(std::string_view field) {
  if (!SameFieldName(field, "ID_LO")) throw GisError("The layer has no field " + std::string(field));
}

bool Meets(const TGIS_Extent& a, const TGIS_Extent& b) {
  return a.XMin <= b.XMax && a.XMax >= b.XMin && a.YMin <= b.YMax && a.YMax >= b.YMin;
}

// How far the point lies outside the extent along the farther axis: never more than the
// distance to anything inside it, so a shape whose extent is farther than the best candidate
// cannot win.
double GapToExtent(const TGIS_Extent& e, const TGIS_Point& p) {
  // Example: extent 0..10 on both axes and point (13,14) give gx 3 and gy 4, so the result is 4.
  // The true distance, 5, is never less.
  double gx = p.X < e.XMin ? e.XMin - p.X : (p.X > e.XMax ? p.X - e.XMax : 0.0);
  double gy = p.Y < e.YMin ? e.YMin - p.Y : (p.Y > e.YMax ? p.Y - e.YMax : 0.0);
  return std::max(gx, gy);
}

// 0 inside (even-odd over every ring) or on an edge, else the distance to the nearest edge.
// Each ring is taken as closed, whether or not the file repeats its first vertex.
double DistanceToShape(const TGIS_Shape& shape, const TGIS_Point& p) {
  bool inside = false;
  double best2 = kInfinity;
  for (int part = 0; part < shape.PartCount(); ++part) {
    auto ring = shape.Part(part);
    size_t n = ring.size();
    // Starting j at n-1 pairs the last vertex with the first, closing the ring. An empty ring runs
    // no iteration.
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
      const TGIS_Point& a = ring[j];
      const TGIS_Point& b = ring[i];
      // Only edges that straddle the horizontal line through p count, so b.Y - a.Y is never 0
      // here. The strict '>' on both ends counts a vertex lying exactly on that line once.
      if ((a.Y > p.Y) != (b.Y > p.Y)) {
        double x = a.X + (p.Y - a.Y) / (b.Y - a.Y) * (b.X - a.X);
        if (p.X < x) inside = !inside;
      }
      double dx = b.X - a.X, dy = b.Y - a.Y;
      double wx = p.X - a.X, wy = p.Y - a.Y;
      double len2 = dx * dx + dy * dy;
      // t is where p projects onto the edge, clamped to the segment. A zero-length edge measures
      // to its vertex a.
      double t = len2 > 0 ? (wx * dx + wy * dy) / len2 : 0.0;
      t = t > 1 ? 1.0 : (t > 0 ? t : 0.0);  // also turns a NaN into 0
      double ex = wx - t * dx, ey = wy - t * dy;
      double d2 = ex * ex + ey * ey;
      if (d2 < best2) best2 = d2;
    }
  }
  // Comparisons run on squared distances, so the square root is taken once.
  return inside ? 0.0 : std::sqrt(best2);
}

}  // namespace

LayerFileError::LayerFileError(std::string file, std::string fault)
    : GisError(file + ": " + fault), file_(std::move(file)), fault_(std::move(fault)) {}

std::span<const TGIS_Point> TGIS_Shape::Part(int index) const {
  if (index < 0 || index >= PartCount()) throw std::out_of_range("shape part index");
  size_t begin = static_cast<size_t>(partStarts_[index]);
  // The last part runs to the end of the points.
  size_t end = index + 1 < PartCount() ? static_cast<size_t>(partStarts_[index + 1]) : points_.size();
  return std::span<const TGIS_Point>(points_).subspan(begin, end - begin);
}

std::string TGIS_Shape::GetField(std::string_view name) const {
  RequireIdLo(name);
  return idLo_;
}

TColor TGIS_Shape::AreaColor() const { return Params.Area.Color.value_or(layer_->Params.Area.Color); }

void TGIS_Shape::Draw() {
  if (TViewerState* viewer = layer_->Viewer()) viewer->DrawShape(*this);
}

TGIS_LayerVector::TGIS_LayerVector() = default;
TGIS_LayerVector::~TGIS_LayerVector() = default;

TGIS_Shape& TGIS_LayerVector::Shape(int index) {
  if (index < 0 || index >= ShapeCount()) throw std::out_of_range("shape index");
  return shapes_[static_cast<size_t>(index)];
}

const TGIS_Shape& TGIS_LayerVector::Shape(int index) const {
  return const_cast<TGIS_LayerVector*>(this)->Shape(index);
}

void TGIS_LayerVector::Fill(std::vector<ShapeRecord> records) {
  std::vector<TGIS_Shape> shapes(records.size());
  // The inverted infinities let the first point set every bound. If no shape has points, the
  // extent stays empty and becomes TGIS_Extent{}.
  TGIS_Extent all{kInfinity, kInfinity, -kInfinity, -kInfinity};
  for (size_t i = 0; i < records.size(); ++i) {
    TGIS_Shape& s = shapes[i];
    s.layer_ = this;
    s.index_ = static_cast<int>(i);
    s.idLo_ = std::move(records[i].idLo);
    s.points_ = std::move(records[i].points);
    s.partStarts_ = std::move(records[i].partStarts);
    if (s.points_.empty()) continue;  // keeps the empty extent
    TGIS_Extent e{kInfinity, kInfinity, -kInfinity, -kInfinity};
    for (const TGIS_Point& p : s.points_) {
      e.XMin = std::min(e.XMin, p.X);
      e.XMax = std::max(e.XMax, p.X);
      e.YMin = std::min(e.YMin, p.Y);
      e.YMax = std::max(e.YMax, p.Y);
    }
    s.extent_ = e;
    all.XMin = std::min(all.XMin, e.XMin);
    all.XMax = std::max(all.XMax, e.XMax);
    all.YMin = std::min(all.YMin, e.YMin);
    all.YMax = std::max(all.YMax, e.YMax);
  }
  shapes_ = std::move(shapes);
  extent_ = all.IsEmpty() ? TGIS_Extent{} : all;
  // The old search's index referred to the replaced shapes, so a FindNext after a refill returns
  // nullptr.
  search_ = Search{};
  open_ = true;
}

TGIS_Shape* TGIS_LayerVector::FindFirst(const TGIS_Extent& extent, std::string_view field, Compare op,
                                        std::string_view value) {
  // Cleared first, so that when RequireIdLo throws, FindNext returns nullptr instead of continuing
  // an earlier search.
  search_.active = false;
  RequireIdLo(field);
  search_.extent = extent;
  search_.op = op;
  search_.value.assign(value);
  search_.next = 0;
  search_.active = true;
  return Advance();
}

TGIS_Shape* TGIS_LayerVector::FindNext() { return search_.active ? Advance() : nullptr; }

TGIS_Shape* TGIS_LayerVector::Advance() {
  while (search_.next < ShapeCount()) {
    // The index moves past this record before it is tested, so FindNext resumes after the shape
    // just returned.
    TGIS_Shape& s = shapes_[static_cast<size_t>(search_.next++)];
    if (s.IsEmpty() || !Meets(s.extent_, search_.extent)) continue;
    // Equal keeps shapes whose code matches; NotEqual keeps those whose code differs.
    if ((s.idLo_ == search_.value) == (search_.op == Compare::Equal)) return &s;
  }
  search_.active = false;
  return nullptr;
}

TGIS_Shape* TGIS_LayerVector::Locate(const TGIS_Point& point, double tolerance) {
  // !(tolerance >= 0) also rejects a NaN tolerance.
  if (!(tolerance >= 0) || std::isnan(point.X) || std::isnan(point.Y)) return nullptr;
  TGIS_Shape* found = nullptr;
  double best = kInfinity;
  for (TGIS_Shape& s : shapes_) {
    if (s.IsEmpty()) continue;
    // A gap equal to best is still measured, but only a strictly smaller distance replaces the
    // earlier record.
    if (GapToExtent(s.extent_, point) > std::min(tolerance, best)) continue;
    double d = DistanceToShape(s, point);
    if (d <= tolerance && d < best) {
      best = d;
      found = &s;
      if (best == 0) break;  // nothing later can beat it: ties go to the lower record
    }
  }
  return found;
}

void TGIS_LayerSHP::Open() {
  if (IsOpen()) return;
  Fill(ReadPolygonShapefile(Path));
}

}  // namespace gis
