// The map of forest regions: after every paint the chosen region is red again; a click in
// select mode picks the region under the mouse and writes the clicked point into the
// latitude and longitude; a move shows the region's hint and the coordinate line; the
// toolbar zooms, drags, selects and shows the whole map.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/gis/layer.h"
#include "ui/kestrin.h"

namespace {

// A value with a fixed count of decimals and '.' as separator, whatever the process locale.
std::string Fixed(double value, int decimals) {
  char buf[400];  // the widest double in fixed notation with a few decimals fits
  const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
  return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string();
}

// A mouse coordinate moved by a few pixels, held at the integer range's ends: the control
// passes on whatever position it is given, and a point that far off shows no hint anyway.
int Offset(int value, int by) {
  const std::int64_t moved = std::int64_t{value} + by;
  return static_cast<int>(std::clamp<std::int64_t>(moved, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Five screen pixels in map units at the current zoom.
double Tolerance(const vcl::TGIS_ViewerWnd& map) { return 5 / map.Zoom(); }

}  // namespace

void TKestrinForm::GISAfterPaint() { ShowRegion(Edit1->Text(), false); }

void TKestrinForm::GISMouseDown(vcl::TMouseButton, vcl::TShiftState, int x, int y) {
  if (GIS->IsEmpty() || GIS->Mode() != vcl::gisSelect) return;
  gis::TGIS_Point p = GIS->ScreenToMap(x, y);
  if (gis::TGIS_Shape* shape = GIS->Items(0).Locate(p, Tolerance(*GIS))) Edit1->SetText(shape->GetField("ID_LO"));
  // Read again after the region's change handler, which may have moved the view.
  p = GIS->ScreenToMap(x, y);
  Edit15->SetText(Fixed(p.Y, 4));
  Edit16->SetText(Fixed(p.X, 4));
}

void TKestrinForm::GISMouseMove(vcl::TShiftState, int x, int y) {
  if (GIS->IsEmpty()) return;
  const gis::TGIS_Point p = GIS->ScreenToMap(x, y);
  if (GIS->Mode() == vcl::gisSelect) {
    if (gis::TGIS_Shape* shape = GIS->Items(0).Locate(p, Tolerance(*GIS))) {
      vcl::Application().HintColor = vcl::clBlack;
      const std::string id = shape->GetField("ID_LO");
      std::string hint = id;
      const auto at = std::find(ZoznamID_LO.begin(), ZoznamID_LO.end(), id);
      if (at != ZoznamID_LO.end()) {
        const auto i = static_cast<size_t>(at - ZoznamID_LO.begin());
        if (i < ZoznamNAZOV_LO.size()) hint += " - " + ZoznamNAZOV_LO[i];
      }
      GIS->Hint = hint;
      GIS->ShowHint = true;
      // A point of the main window's client area: it lies over the map only well inside it.
      GIS->ActivateHint({Offset(x, 10), Offset(y, 90)});
    } else {
      GIS->Hint = "";
      GIS->ShowHint = false;
    }
  }
  edCoord->SetText("LONG : " + Fixed(p.X, 4) + " | LAT : " + Fixed(p.Y, 4) + ", Zoom : " + Fixed(GIS->Zoom(), 4) +
                   " | ZoomEx : " + Fixed(GIS->ZoomEx(), 4));
}

void TKestrinForm::btnFullExtentClick() { GIS->FullExtent(); }
void TKestrinForm::btnZoomClick() { GIS->SetMode(vcl::gisZoom); }
void TKestrinForm::btnDragClick() { GIS->SetMode(vcl::gisDrag); }
void TKestrinForm::btnSelectClick() { GIS->SetMode(vcl::gisSelect); }
