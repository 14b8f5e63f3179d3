// The map window as the main window holds it: a control with a hint and three events over
// the map's state (layers, view, mouse mode, picture). The renderer draws that picture and
// feeds the mouse into the control; the state zooms or drags and then hands each press, move
// and finished paint back to the control, whose events run the window's handlers.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/gis/viewer.h"
#include "platform/vcl/components.h"

namespace vcl {

using gis::TGIS_ViewerMode;
using gis::gisSelect;
using gis::gisDrag;
using gis::gisZoom;

struct TPoint {
  int X = 0;
  int Y = 0;
  bool operator==(const TPoint&) const = default;
};

class TGIS_ViewerWnd : public TControl {
 public:
  TGIS_ViewerWnd(TForm* owner, std::string name);
  std::string ClassName() const override { return "TGIS_ViewerWnd"; }

  // ---- The map
  gis::TViewerState& Map() { return map_; }
  const gis::TViewerState& Map() const { return map_; }
  bool IsEmpty() const { return map_.IsEmpty(); }
  gis::TGIS_LayerVector& Items(int index) const { return map_.Items(index); }
  // Opens the layer and adds it; when it cannot be opened nothing is added and the failure
  // passes on.
  void Add(std::unique_ptr<gis::TGIS_LayerVector> layer) { map_.Add(std::move(layer)); }
  void FullExtent() { map_.FullExtent(); }
  gis::TGIS_Point ScreenToMap(int x, int y) const { return map_.ScreenToMap(x, y); }
  double Zoom() const { return map_.Zoom(); }
  double ZoomEx() const { return map_.ZoomEx(); }
  TGIS_ViewerMode Mode() const { return map_.Mode(); }
  void SetMode(TGIS_ViewerMode mode) { map_.SetMode(mode); }

  // Design settings kept as the window describes them.
  bool RestrictedDrag = true;
  bool Cached = true;
  bool IncrementalPaint = true;
  bool FullPaint = true;
  int BigExtentMargin = -10;
  int SelectionWidth = 100;
  int SelectionTransparency = 100;
  bool InterruptByEsc = true;
  bool AutoCenter = false;

  // ---- Input from the renderer, in client coordinates. Each goes to the map state first
  // (zoom and drag gestures), which then runs the matching event.
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  void MouseMove(TShiftState shift, int x, int y);
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
  // Esc abandons a zoom box or a drag under way; the settings let Esc interrupt.
  void EscapePressed();
  // The window's paint from the event loop: a stale picture is painted anew and then
  // OnAfterPaint runs; otherwise nothing runs.
  bool Paint() { return map_.Paint(); }

  TNotifyEvent OnAfterPaint;
  std::function<void(TMouseButton button, TShiftState shift, int x, int y)> OnMouseDown;
  std::function<void(TShiftState shift, int x, int y)> OnMouseMove;

  // ---- The hint shown at once. The point is in the form's client coordinates; the hint
  // (this control's Hint) shows just below it, and only when the point lies over this
  // control and the control shows hints. Otherwise the call shows nothing.
  struct TShownHint {
    TPoint At;
    std::string Text;
  };
  void ActivateHint(TPoint formPoint);
  // The hint on screen, while this control still shows its hint.
  std::optional<TShownHint> ShownHint() const;
  int HintActivations = 0;           // how many calls showed a hint
  TNotifyEvent OnHintActivated;      // for the renderer

  bool SetDesignProperty(const std::string& property, const Value& value) override;

 protected:
  void Resized() override { map_.SetClientSize(Width, Height); }

 private:
  // The events run where the component model sends a handler's failure.
  void AfterPaint() { Fire(OnAfterPaint); }

  gis::TViewerState map_;
  std::optional<TShownHint> shownHint_;
};

}  // namespace vcl
