// The derived climate fields: what the forest type, the site and the year imply, written
// into the fields as text. Every write runs the field's own check and recalculation, so
// the writers compute everything they need before they write.
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/derived_climate.h"
#include "engine/site_derivation.h"
#include "platform/vcl/number_text.h"
#include "ui/kestrin.h"

using engine::Ext;

namespace {

// An item of a text table; a position the table does not have is a failure, never a read
// past its end (a class of 0 comes from a forest type without a row or without a value).
const std::string& Item(const vcl::TListBox& table, int index) {
  if (index < 0 || static_cast<size_t>(index) >= table.Items.size())
    throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
  return table.Items[static_cast<size_t>(index)];
}

}  // namespace

void TKestrinForm::UpdateSoilFields() {
  bool failed = false;
  try {
    engine::OpenForestType(*this, Edit6->Text());
    Edit13->SetText(vcl::FloatToStr(engine::MoistureIndex(engine::GetVlhkost(*this))));
    Label9->Caption = Item(*LabelListBox, 1) + " " + Item(*VlhkostListBox, engine::GetVlhkost(*this) - 1);
    Edit9->SetText(vcl::FloatToStr(engine::NutrientIndex(engine::GetTrofnost(*this))));
    Label10->Caption = Item(*LabelListBox, 2) + " " + Item(*ZivinyListBox, engine::GetTrofnost(*this) - 1);
  } catch (...) {
    failed = true;
  }
  // The labels keep whatever they had reached; both indices say "no soil known".
  if (failed) {
    Edit13->SetText("0");
    Edit9->SetText("0");
  }
}

void TKestrinForm::UpdateClimateFields() {
  try {
    // An empty site field counts as 0; a text that is not a number ends the writing here,
    // before any field is touched.
    auto read = [](const vcl::TEdit* field) -> Ext {
      return field->Text().empty() ? 0 : vcl::StrToFloat(field->Text());
    };
    const Ext altitude = read(Edit2), aspect = read(Edit3), slope = read(Edit4);

    // Only a field that holds a text gets its derived one, and only while aspect and slope
    // are both given: each write runs handlers, so the texts are looked at afresh each time.
    // The climate row is the one the last recalculation or region change left current.
    const std::pair<vcl::TEdit*, engine::TClimateValue> targets[] = {
        {Edit12, engine::cvTemperature},
        {Edit14, engine::cvPrecipitation},
        {Edit10, engine::cvSeasonDays},
        {Edit11, engine::cvAmplitude}};
    for (const auto& [field, value] : targets) {
      if (Edit3->Text().empty() || Edit4->Text().empty() || field->Text().empty()) continue;
      const Ext derived =
          vcl::fpu::Calc([&, value = value] { return engine::SiteClimate(*this, value, altitude, slope, aspect); });
      field->SetText(vcl::FloatToStr(derived));
    }
  } catch (...) {
    // Whatever fails ends the writing quietly; the fields not yet written keep their texts.
  }
}

void TKestrinForm::UpdateGasFields() {
  // Each field stands on its own: the year is read for each, and each falls back to "0".
  const std::pair<vcl::TEdit*, engine::TClimateValue> targets[] = {{Edit8, engine::cvCO2},
                                                                   {Edit7, engine::cvN2O}};
  for (const auto& [field, gas] : targets) {
    bool failed = false;
    try {
      const int year = vcl::StrToInt(Edit5->Text());
      field->SetText(vcl::FloatToStr(vcl::fpu::Calc([&, gas = gas] { return engine::GasConcentration(gas, year); })));
    } catch (...) {
      failed = true;
    }
    if (failed) field->SetText("0");
  }
}
