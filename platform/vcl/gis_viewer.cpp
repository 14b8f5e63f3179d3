/*
 * Adapts the map state to the control. The constructor wires the map's paint and mouse callbacks
 * back into this control's events, while the renderer's input methods pass the other way into the
 * map with buttons translated. Shift states cross as the same bits, which is checked at compile
 * time. Design properties from a form description are handled here before falling back to the base
 * control.
 */
#include "platform/vcl/gis_viewer.h"

namespace vcl {

namespace {

// Any button other than right or middle becomes left, in both directions.
gis::TMouseButton ToMap(TMouseButton b) {
  switch (b) {
    case mbRight: return gis::mbRight;
    case mbMiddle: return gis::mbMiddle;
    default: return gis::mbLeft;
  }
}

TMouseButton FromMap(gis::TMouseButton b) {
  switch (b) {
    case gis::mbRight: return mbRight;
    case gis::mbMiddle: return mbMiddle;
    default: return mbLeft;
  }
}

// Both sides name the modifier keys and buttons with the same bits.
static_assert(ssShift == gis::ssShift && ssAlt == gis::ssAlt && ssCtrl == gis::ssCtrl && ssLeft == gis::ssLeft &&
              ssRight == gis::ssRight && ssMiddle == gis::ssMiddle);

}  // namespace

TGIS_ViewerWnd::TGIS_ViewerWnd(TForm* owner, std::string name) : TControl(owner, std::move(name)) {
  Color = clWindow;
  // The lambdas capture this; map_ is a member, so its callbacks cannot outlive the control.
  map_.OnAfterPaint = [this] { AfterPaint(); };
  map_.OnMouseDown = [this](gis::TMouseButton b, gis::TShiftState s, int x, int y) {
    Fire(OnMouseDown, FromMap(b), TShiftState{s}, x, y);
  };
  map_.OnMouseMove = [this](gis::TShiftState s, int x, int y) { Fire(OnMouseMove, TShiftState{s}, x, y); };
}

void TGIS_ViewerWnd::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  map_.MouseDown(ToMap(button), shift, x, y);
}

void TGIS_ViewerWnd::MouseMove(TShiftState shift, int x, int y) { map_.MouseMove(shift, x, y); }

void TGIS_ViewerWnd::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  map_.MouseUp(ToMap(button), shift, x, y);
}

void TGIS_ViewerWnd::EscapePressed() {
  // With InterruptByEsc false, Esc is ignored and a zoom box or drag under way goes on.
  if (InterruptByEsc) map_.EscapePressed();
}

void TGIS_ViewerWnd::ActivateHint(TPoint at) {
  const TRect r = ScreenRect();
  // The bounds are half-open: with Left 10 and Width 100, X from 10 to 109 counts as over, but 110
  // does not.
  const bool over = at.X >= r.Left && at.X < r.Left + r.Width && at.Y >= r.Top && at.Y < r.Top + r.Height;
  if (!over || !ShowHint || Hint.empty()) return;
  shownHint_ = TShownHint{at, Hint};
  ++HintActivations;
  if (OnHintActivated) OnHintActivated();
}

std::optional<TGIS_ViewerWnd::TShownHint> TGIS_ViewerWnd::ShownHint() const {
  // Clearing ShowHint or Hint hides an earlier hint without resetting shownHint_.
  if (!ShowHint || Hint.empty()) return std::nullopt;
  return shownHint_;
}

bool TGIS_ViewerWnd::SetDesignProperty(const std::string& p, const Value& v) {
  if (p == "Mode") {
    const std::string& m = v.Ident(p);
    // Any other identifier, including an unknown one, selects gisSelect.
    SetMode(m == "gisDrag" ? gisDrag : m == "gisZoom" ? gisZoom : gisSelect);
  } else if (p == "RestrictedDrag") RestrictedDrag = v.Bool(p);
  else if (p == "Cached") Cached = v.Bool(p);
  else if (p == "IncrementalPaint") IncrementalPaint = v.Bool(p);
  else if (p == "FullPaint") FullPaint = v.Bool(p);
  else if (p == "BigExtentMargin") BigExtentMargin = v.Int(p);
  else if (p == "SelectionWidth") SelectionWidth = v.Int(p);
  else if (p == "SelectionTransparency") SelectionTransparency = v.Int(p);
  else if (p == "InterruptByEsc") InterruptByEsc = v.Bool(p);
  else if (p == "AutoCenter") AutoCenter = v.Bool(p);
  else if (p == "MouseButton" || p == "Renderer") v.Ident(p);  // left button; the canvas draws
  else return TControl::SetDesignProperty(p, v);
  // Every property handled above reports true; others get the base class's answer.
  return true;
}

}  // namespace vcl
