/*
 * Keeps the map view as plain state: the layers, the client size, a centre in map units, a zoom in
 * pixels per map unit, and any mouse gesture under way. Every change of view goes through
 * MarkStale, which sets the stale flag and calls OnInvalidate; Paint then resets each layer's
 * shown colours and clears the flag. The fitted flag, set only by FullExtent, makes resizes refit
 * until a drag or zoom clears it. Each layer points back to this state through its viewer field,
 * which Add sets and the destructor clears.
 */
#include "platform/gis/viewer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace gis {

namespace {

// Zoom stays inside these bounds, so that every pixel offset divided by it, and every ratio
// of two of them, is a finite number whatever the map's coordinates.
constexpr double kMinZoom = 1e-150;
constexpr double kMaxZoom = 1e150;
// A press and release closer than this, in pixels on both axes, is a click, not a box.
constexpr double kClickSlop = 4;

// The negated comparison sends NaN, 0 and negatives to the minimum; example: 1e200 becomes 1e150.
double ClampZoom(double z) {
  if (!(z >= kMinZoom)) return kMinZoom;  // also 0 and NaN
  return z > kMaxZoom ? kMaxZoom : z;
}

// Halves first: the sum of two large coordinates could overflow.
TGIS_Point Middle(const TGIS_Extent& e) { return {e.XMin / 2 + e.XMax / 2, e.YMin / 2 + e.YMax / 2}; }

}  // namespace

TViewerState::TViewerState() = default;

TViewerState::~TViewerState() {
  // Clears each layer's back pointer so none still refers to this state once it is destroyed.
  for (auto& layer : layers_) layer->viewer_ = nullptr;
}

TGIS_LayerVector& TViewerState::Items(int index) const {
  if (index < 0 || index >= ItemCount()) throw std::out_of_range("map layer index");
  return *layers_[static_cast<size_t>(index)];
}

void TViewerState::Add(std::unique_ptr<TGIS_LayerVector> layer) {
  if (!layer) throw GisError("No layer to add");
  if (layer->viewer_) throw GisError("The layer is already on a map");
  // Open runs first, so a failing layer throws before anything here changes. The reserves come
  // next, so the two appends below do not reallocate and layers_ and shown_ keep the same length.
  layer->Open();
  layers_.reserve(layers_.size() + 1);
  shown_.reserve(shown_.size() + 1);
  // One slot per shape, all empty until a Paint, so ShownColor gives nothing for a shape never
  // painted.
  shown_.emplace_back(static_cast<size_t>(layer->ShapeCount()));
  layer->viewer_ = this;
  layers_.push_back(std::move(layer));
  // Only the first layer resets the view; later layers leave centre and zoom as they are even
  // though the combined extent grows.
  if (layers_.size() == 1) {
    gesture_ = {};
    center_ = Extent().IsEmpty() ? TGIS_Point{} : Middle(Extent());
    zoom_ = FullZoom();
  }
  MarkStale();
}

void TViewerState::SetClientSize(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  // Outside the fitted view, centre and zoom stay, and the visible area grows or shrinks around
  // the centre.
  if (fitted_) {
    const TGIS_Extent e = Extent();
    center_ = e.IsEmpty() ? TGIS_Point{} : Middle(e);
    zoom_ = FullZoom();
  }
  MarkStale();
}

// The union of the non-empty layer extents; the first non-empty one is copied, so the empty
// starting value never widens the result.
TGIS_Extent TViewerState::Extent() const {
  TGIS_Extent all;
  for (const auto& layer : layers_) {
    const TGIS_Extent& e = layer->Extent();
    if (e.IsEmpty()) continue;
    if (all.IsEmpty()) {
      all = e;
      continue;
    }
    all.XMin = std::min(all.XMin, e.XMin);
    all.YMin = std::min(all.YMin, e.YMin);
    all.XMax = std::max(all.XMax, e.XMax);
    all.YMax = std::max(all.YMax, e.YMax);
  }
  return all;
}

// The scale at which the whole extent fits the client area: the smaller of the two axis
// scales. A client of size 0 counts as one pixel; a flat extent takes the other axis; a single
// point, or no extent at all, takes 1.
double TViewerState::FullZoom() const {
  TGIS_Extent e = Extent();
  if (e.IsEmpty()) return 1;
  // Example: an 800x600 client over an extent 400 wide and 100 tall gives min(800/400, 600/100) =
  // 2 pixels per unit.
  double w = std::max(width_, 1), h = std::max(height_, 1);
  double ew = e.XMax - e.XMin, eh = e.YMax - e.YMin;  // an overflow gives infinity, then scale 0
  double z = std::numeric_limits<double>::infinity();
  if (ew > 0) z = std::min(z, w / ew);
  if (eh > 0) z = std::min(z, h / eh);
  // Infinity here means neither axis had a positive span, as for a single point.
  if (std::isinf(z)) z = 1;
  return ClampZoom(z);
}

// FullZoom is taken at the current size, so a resize changes this value even when zoom_ stays.
double TViewerState::ZoomEx() const { return zoom_ / FullZoom(); }

void TViewerState::FullExtent() {
  gesture_ = {};
  TGIS_Extent e = Extent();
  center_ = e.IsEmpty() ? TGIS_Point{} : Middle(e);
  zoom_ = FullZoom();
  fitted_ = true;
  MarkStale();
}

TGIS_Point TViewerState::ScreenToMapAt(double x, double y) const {
  // The client centre maps to center_, and y is negated because screen y grows downwards. Example:
  // width 800, zoom 2 and x 500 land (500-400)/2 = 50 map units right of the centre.
  return {center_.X + (x - width_ / 2.0) / zoom_, center_.Y - (y - height_ / 2.0) / zoom_};
}

TGIS_Point TViewerState::ScreenToMap(int x, int y) const { return ScreenToMapAt(x, y); }

TScreenPoint TViewerState::MapToScreen(const TGIS_Point& p) const {
  return {width_ / 2.0 + (p.X - center_.X) * zoom_, height_ / 2.0 - (p.Y - center_.Y) * zoom_};
}

// The centre never leaves the extent, so some of the map always stays on screen.
TGIS_Point TViewerState::KeepInReach(TGIS_Point c) const {
  TGIS_Extent e = Extent();
  if (e.IsEmpty()) return c;
  // Each axis is clamped separately into the extent.
  c.X = std::min(std::max(c.X, e.XMin), e.XMax);
  c.Y = std::min(std::max(c.Y, e.YMin), e.YMax);
  return c;
}

void TViewerState::SetMode(TGIS_ViewerMode mode) {
  gesture_ = {};
  mode_ = mode;
}

void TViewerState::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  // Only a left press in drag or zoom mode on a map with layers starts a gesture; the start centre
  // and fitted flag are saved so Esc can restore them.
  if (button == mbLeft && !IsEmpty() && (mode_ == gisDrag || mode_ == gisZoom)) {
    gesture_.kind = mode_ == gisDrag ? Gesture::Drag : Gesture::Box;
    gesture_.x0 = gesture_.x1 = x;
    gesture_.y0 = gesture_.y1 = y;
    gesture_.startCenter = center_;
    gesture_.startFitted = fitted_;
  }
  if (OnMouseDown) OnMouseDown(button, shift, x, y);
}

void TViewerState::DragTo(int x, int y) {
  gesture_.x1 = x;
  gesture_.y1 = y;
  double dx = double(x) - gesture_.x0, dy = double(y) - gesture_.y0;
  // Offsets are measured from the press point and the centre at press time, not from the last
  // move, so steps do not accumulate error. The map follows the pointer, hence minus for x and
  // plus for y.
  TGIS_Point c = KeepInReach({gesture_.startCenter.X - dx / zoom_, gesture_.startCenter.Y + dy / zoom_});
  // An unchanged centre, such as one held at the extent's edge, leaves the fitted flag and the
  // picture untouched.
  if (c == center_) return;
  center_ = c;
  fitted_ = false;
  MarkStale();
}

void TViewerState::MouseMove(TShiftState shift, int x, int y) {
  if (gesture_.kind == Gesture::Drag) {
    DragTo(x, y);
  } else if (gesture_.kind == Gesture::Box) {
    gesture_.x1 = x;
    gesture_.y1 = y;
  }
  if (OnMouseMove) OnMouseMove(shift, x, y);
}

void TViewerState::MouseUp(TMouseButton button, TShiftState, int x, int y) {
  // A release of another button, or one with no gesture under way, does nothing.
  if (button != mbLeft || gesture_.kind == Gesture::None) return;
  if (gesture_.kind == Gesture::Drag) {
    DragTo(x, y);
    gesture_ = {};
    return;
  }
  auto g = gesture_;
  gesture_ = {};
  double dx = std::fabs(double(x) - g.x0), dy = std::fabs(double(y) - g.y0);
  TGIS_Point c;
  double z;
  // Movement under kClickSlop on both axes counts as a click and doubles the zoom around the press
  // point. Otherwise the box centre becomes the view centre, and the zoom grows by the smaller
  // client-to-box ratio so the whole box shows. Example: a 200x100 box in an 800x600 client
  // multiplies the zoom by min(4, 6) = 4.
  if (std::max(dx, dy) < kClickSlop) {
    c = ScreenToMapAt(g.x0, g.y0);
    z = zoom_ * 2;
  } else {
    constexpr double inf = std::numeric_limits<double>::infinity();
    double w = std::max(width_, 1), h = std::max(height_, 1);
    // A box flat on one axis is scaled by the other axis alone.
    double factor = std::min(dx > 0 ? w / dx : inf, dy > 0 ? h / dy : inf);
    c = ScreenToMapAt((double(g.x0) + x) / 2, (double(g.y0) + y) / 2);
    z = zoom_ * factor;
  }
  center_ = KeepInReach(c);
  // The clamps keep the zoom finite and positive and the centre inside the extent.
  zoom_ = ClampZoom(z);
  fitted_ = false;
  MarkStale();
}

void TViewerState::EscapePressed() {
  // Only a drag that moved the map is undone; a box never changed the view, so it is simply
  // dropped.
  if (gesture_.kind == Gesture::Drag && !(center_ == gesture_.startCenter)) {
    center_ = gesture_.startCenter;
    fitted_ = gesture_.startFitted;
    MarkStale();
  }
  gesture_ = {};
}

std::optional<TScreenRect> TViewerState::ZoomBox() const {
  if (gesture_.kind != Gesture::Box) return std::nullopt;
  return TScreenRect{std::min(gesture_.x0, gesture_.x1), std::min(gesture_.y0, gesture_.y1),
                     std::max(gesture_.x0, gesture_.x1), std::max(gesture_.y0, gesture_.y1)};
}

void TViewerState::MarkStale() {
  // The flag is set before the callback, so a Paint run from inside OnInvalidate does draw.
  stale_ = true;
  if (OnInvalidate) OnInvalidate();
}

int TViewerState::IndexOf(const TGIS_LayerVector& layer) const {
  for (size_t i = 0; i < layers_.size(); ++i)
    if (layers_[i].get() == &layer) return static_cast<int>(i);
  return -1;
}

std::optional<TColor> TViewerState::ShownColor(const TGIS_Shape& shape) const {
  int i = IndexOf(shape.Layer());
  // A shape whose layer is not on this map has no shown colour.
  if (i < 0) return std::nullopt;
  return shown_[static_cast<size_t>(i)][static_cast<size_t>(shape.Index())];
}

bool TViewerState::Paint() {
  if (!stale_ || layers_.empty()) return false;
  stale_ = false;
  // A full paint resets every slot to its layer's colour, discarding per-shape colours DrawShape
  // recorded, and counts one full paint.
  for (size_t i = 0; i < layers_.size(); ++i) shown_[i].assign(shown_[i].size(), layers_[i]->Params.Area.Color);
  ++fullPaints_;
  if (OnAfterPaint) OnAfterPaint();
  return true;
}

void TViewerState::DrawShape(const TGIS_Shape& shape) {
  int i = IndexOf(shape.Layer());
  if (i < 0) return;
  std::optional<TColor>& slot = shown_[static_cast<size_t>(i)][static_cast<size_t>(shape.Index())];
  TColor color = shape.AreaColor();
  // Equal colours, such as a repeated draw, change nothing.
  if (slot == color) return;  // already shown so: nothing to paint
  slot = color;
  // While the picture is stale the next Paint redraws everything, so the per-shape callback is
  // skipped; the slot is still updated even though that Paint overwrites it.
  if (!stale_ && OnShapeDrawn) OnShapeDrawn(shape);
}

}  // namespace gis
