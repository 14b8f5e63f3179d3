// The state of the map viewer: its layers, the view (client size, centre, Zoom), the mouse
// mode with its zoom and drag gestures, and the picture the window shows. The map control of
// the window holds one of these; a renderer draws the picture and feeds the mouse into it.
//
// The picture is model state: a change of view (Add, FullExtent, a zoom or drag step, a
// resize) makes it stale; the window's next Paint draws every shape in its layer's colour and
// then runs OnAfterPaint once, however many changes came before. Draw of one shape changes
// only that shape's colour and runs nothing. A Paint with nothing stale does nothing, so the
// window's other repaints never reach OnAfterPaint.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/gis/layer.h"

namespace gis {

enum TGIS_ViewerMode { gisSelect = 0, gisDrag = 1, gisZoom = 2 };

enum TMouseButton { mbLeft, mbRight, mbMiddle };
enum TShiftFlag : unsigned { ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32, ssDouble = 64 };
using TShiftState = unsigned;  // TShiftFlag bits

struct TScreenPoint {
  double X = 0;
  double Y = 0;
};
struct TScreenRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
};

class TViewerState {
 public:
  TViewerState();
  ~TViewerState();
  TViewerState(const TViewerState&) = delete;
  TViewerState& operator=(const TViewerState&) = delete;

  // --- layers
  bool IsEmpty() const { return layers_.empty(); }
  int ItemCount() const { return static_cast<int>(layers_.size()); }
  TGIS_LayerVector& Items(int index) const;  // throws std::out_of_range
  // Opens the layer and makes it the last one; the first layer also sets the view to the full
  // extent. When Open fails nothing is added and the failure passes on.
  void Add(std::unique_ptr<TGIS_LayerVector> layer);

  // --- view
  // A resize keeps the centre and Zoom, except while the view is the one FullExtent set: that
  // view shows the whole extent at every size until the user zooms or drags, so the window's
  // first layout, which sizes the map after start-up asked for the whole map, cuts nothing
  // off. Negative sizes count as 0.
  void SetClientSize(int width, int height);
  int ClientWidth() const { return width_; }
  int ClientHeight() const { return height_; }
  const TGIS_Point& Center() const { return center_; }
  // Screen pixels per map unit: always finite and above 0, also at size 0 or for a flat or
  // single-point extent.
  double Zoom() const { return zoom_; }
  // Zoom as a multiple of the full-extent Zoom at the current size: 1 at the full extent.
  double ZoomEx() const;
  TGIS_Extent Extent() const;  // of all layers; empty without vertices
  // Centres the extent and takes the smaller of the two axis scales, so all of it shows; it
  // keeps showing all of it through resizes until the user zooms or drags.
  void FullExtent();
  // Client pixels (x right, y down) to the map (X right, Y up), and back.
  TGIS_Point ScreenToMap(int x, int y) const;
  TScreenPoint MapToScreen(const TGIS_Point& p) const;

  // --- mouse mode; a change ends any zoom or drag under way where it stands
  TGIS_ViewerMode Mode() const { return mode_; }
  void SetMode(TGIS_ViewerMode mode);

  // --- input from the renderer. Any button press runs OnMouseDown and every move runs
  // OnMouseMove, in every mode; the left button also zooms (gisZoom: a click zooms x2 around
  // the point, a dragged box fills the view) or drags the map (gisDrag: the extent stays in
  // reach). Esc abandons a box and puts a dragged map back.
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  void MouseMove(TShiftState shift, int x, int y);
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
  void EscapePressed();
  std::optional<TScreenRect> ZoomBox() const;  // the box being dragged in gisZoom

  // --- the picture
  bool PictureStale() const { return stale_; }
  int FullPaintCount() const { return fullPaints_; }
  // The colour the shape was last painted in; nothing before it was ever painted.
  std::optional<TColor> ShownColor(const TGIS_Shape& shape) const;
  // The window's paint: when the picture is stale, paints every shape of every layer in its
  // layer's colour, then runs OnAfterPaint; returns whether it did. A map without layers
  // paints nothing and runs nothing.
  bool Paint();

  // --- events of the map control
  std::function<void()> OnAfterPaint;
  std::function<void(TMouseButton, TShiftState, int x, int y)> OnMouseDown;
  std::function<void(TShiftState, int x, int y)> OnMouseMove;

  // --- for the renderer
  std::function<void()> OnInvalidate;                   // the picture went stale: schedule a Paint
  std::function<void(const TGIS_Shape&)> OnShapeDrawn;  // a shape's colour changed on a current picture

 private:
  friend class TGIS_Shape;
  void DrawShape(const TGIS_Shape& shape);
  int IndexOf(const TGIS_LayerVector& layer) const;
  double FullZoom() const;
  TGIS_Point ScreenToMapAt(double x, double y) const;
  TGIS_Point KeepInReach(TGIS_Point center) const;
  void MarkStale();
  void DragTo(int x, int y);

  std::vector<std::unique_ptr<TGIS_LayerVector>> layers_;
  std::vector<std::vector<std::optional<TColor>>> shown_;  // per layer, per shape
  int width_ = 0;
  int height_ = 0;
  TGIS_Point center_;
  double zoom_ = 1;
  TGIS_ViewerMode mode_ = gisSelect;
  bool fitted_ = false;  // the view is FullExtent's and follows the client size
  bool stale_ = false;
  int fullPaints_ = 0;

  enum class Gesture { None, Drag, Box };
  struct {
    Gesture kind = Gesture::None;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    TGIS_Point startCenter;
    bool startFitted = false;
  } gesture_;
};

}  // namespace gis
