// The map window as the main window holds it: a control with a hint and three events.
// What it shows and how it zooms, drags and picks is the map state's business.
#pragma once

#include <functional>

#include "platform/vcl/components.h"

namespace vcl {

enum TGIS_ViewerMode { gisSelect, gisDrag, gisZoom };

class TGIS_ViewerWnd : public TControl {
 public:
  TGIS_ViewerWnd(TForm* owner, std::string name);
  std::string ClassName() const override { return "TGIS_ViewerWnd"; }

  TGIS_ViewerMode Mode = gisSelect;
  // Design settings kept as the window describes them; the map state reads what it needs.
  bool RestrictedDrag = true;
  bool Cached = true;
  bool IncrementalPaint = true;
  bool FullPaint = true;
  int BigExtentMargin = -10;
  int SelectionWidth = 100;
  int SelectionTransparency = 100;
  bool InterruptByEsc = true;
  bool AutoCenter = false;

  TNotifyEvent OnAfterPaint;
  std::function<void(TMouseButton button, TShiftState shift, int x, int y)> OnMouseDown;
  std::function<void(TShiftState shift, int x, int y)> OnMouseMove;
  // Run by the map state and the renderer; a failure goes where Fire sends it.
  void AfterPaint() { Fire(OnAfterPaint); }
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) { Fire(OnMouseDown, button, shift, x, y); }
  void MouseMove(TShiftState shift, int x, int y) { Fire(OnMouseMove, shift, x, y); }

  bool SetDesignProperty(const std::string& property, const Value& value) override;
};

}  // namespace vcl
