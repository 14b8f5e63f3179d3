#include "platform/vcl/gis_viewer.h"

namespace vcl {

TGIS_ViewerWnd::TGIS_ViewerWnd(TForm* owner, std::string name) : TControl(owner, std::move(name)) {
  Color = clWindow;
}

bool TGIS_ViewerWnd::SetDesignProperty(const std::string& p, const Value& v) {
  if (p == "Mode") {
    const std::string& m = v.Ident(p);
    Mode = m == "gisDrag" ? gisDrag : m == "gisZoom" ? gisZoom : gisSelect;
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
  return true;
}

}  // namespace vcl
