// The chosen region: red on the map among cream ones, its name above the map and, after a
// change of region, its altitude range, with the altitude field set to the middle of that
// range.
#include <algorithm>
#include <string>

#include "engine/site_data.h"
#include "platform/gis/layer.h"
#include "platform/vcl/number_text.h"
#include "ui/kestrin.h"

namespace {

// A column's value as the window shows numbers; no value shows as nothing.
std::string ValueText(const db::TField& field) {
  return field.IsNull() ? std::string() : vcl::FloatToStr(field.AsFloat());
}

}  // namespace

void TKestrinForm::ShowRegion(const std::string& idLO, bool setAltitude) {
  // The highlight (every region cream, then this one red) comes first, guarded on its own
  // so that a failed search or paint never keeps the labels from being updated. The code is
  // compared as a value, never read as query text, so a quote in it matches only itself.
  try {
    if (!GIS->IsEmpty()) {
      gis::TGIS_LayerVector& layer = GIS->Items(0);
      const gis::TGIS_Extent wholePlane{-8.5e307, -8.5e307, 8.5e307, 8.5e307};
      for (gis::TGIS_Shape* s = layer.FindFirst(wholePlane, "ID_LO", gis::Compare::NotEqual, ""); s;
           s = layer.FindNext()) {
        s->Params.Area.Color = vcl::clCream;
        s->Draw();
      }
      for (gis::TGIS_Shape* s = layer.FindFirst(wholePlane, "ID_LO", gis::Compare::Equal, idLO); s;
           s = layer.FindNext()) {
        s->Params.Area.Color = vcl::clRed;
        s->Draw();
      }
    }
  } catch (...) {
    // The labels and the altitude follow whatever the map did.
  }

  Label8->Caption = "";
  const auto at = std::find(ZoznamID_LO.begin(), ZoznamID_LO.end(), idLO);
  if (at != ZoznamID_LO.end()) {
    const auto i = static_cast<size_t>(at - ZoznamID_LO.begin());
    if (i < ZoznamNAZOV_LO.size()) Label8->Caption = ZoznamNAZOV_LO[i];
  }

  // The range shows only right after a change of region; every other call blanks it.
  Label19->Caption = "";
  if (!setAltitude) return;
  try {
    engine::OpenKlimaForRegion(*this, idLO);
    const db::TField lower = KlimaTable.FieldByName("NMV1"), upper = KlimaTable.FieldByName("NMV2");
    Label19->Caption = NMVLabel + " " + ValueText(lower) + " - " + ValueText(upper);
    // A region without a climate row reads as 0 .. 0, which puts the altitude at 0.
    const long double middle = (static_cast<long double>(lower.AsFloat()) + upper.AsFloat()) / 2;
    Edit2->SetText(std::to_string(vcl::Round(middle)));
  } catch (...) {
    // Without its climate row the region shows no range and keeps the altitude; what was
    // done before the failure stays.
  }
}
