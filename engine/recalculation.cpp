/*
 * Runs one recalculation from the window's fields: stand conditions, the site's climate baseline,
 * the shift of each window climate value from that baseline, the hazard shares, then the selected
 * agent's risk. Each read is a guarded step, so a bad field does not stop the run but sets an
 * error flag that decides between computing the risk and blanking the results.
 */
#include "engine/recalculation.h"

#include "engine/agent_risk.h"
#include "engine/codes.h"
#include "engine/derived_climate.h"
#include "engine/hazard_shares.h"
#include "engine/site_derivation.h"
#include "platform/vcl/number_text.h"

namespace engine {

namespace {

using Ext = long double;

Ext Float(const vcl::TEdit* edit) { return vcl::StrToFloat(edit->Text()); }
// Stand parameters sit in row 1 of the grid; column 0 is mortality and columns 1..5 fill
// conditions 4..8.
Ext Cell(const TCalculationFields& w, int col) { return vcl::StrToFloat(w.StringGrid2->Cells(col, 1)); }

// A guarded step: any failure gives the target its fallback and sets the error flag.
template <class F>
void Guarded(bool& error, double& target, double fallback, F&& step) {
  try {
    target = vcl::fpu::Calc([&] { return static_cast<double>(step()); });
  } catch (const std::exception&) {
    target = fallback;
    error = true;
  }
}

}  // namespace

void KalkulujRisk(TCalculationFields& w) {
  const int region = GetOblast(w, w.Edit1->Text());
  const int site = GetStanoviste(w, w.Edit6->Text());
  bool error = false;

  double mortality = 0;
  Guarded(error, mortality, 0, [&] { return Cell(w, 0); });

  TConditionVector real{};
  Guarded(error, real[1], 0, [&] {
    const double altitude = static_cast<double>(Float(w.Edit2));
    const double aspect = static_cast<double>(Float(w.Edit3));
    const double slope = static_cast<double>(Float(w.Edit4));
    return GetVegetationZone(w, w.Edit6->Text(), w.Edit1->Text(), altitude, aspect, slope);
  });
  Guarded(error, real[2], 0, [&] { return Float(w.Edit3); });
  // Slope becomes a percentage of 45, e.g. 30 gives round(66.67) = 67.
  Guarded(error, real[3], 0, [&] { return vcl::Round(Float(w.Edit4) / 45 * 100); });
  for (int col = 1; col <= 5; ++col) Guarded(error, real[3 + col], 0, [&] { return Cell(w, col); });

  TClimateDelta delta{};
  double baseline[9] = {};
  Guarded(error, baseline[cvN2O], 0, [&] { return GasConcentration(cvN2O, vcl::StrToInt(w.Edit5->Text())); });
  Guarded(error, baseline[cvCO2], 0, [&] { return GasConcentration(cvCO2, vcl::StrToInt(w.Edit5->Text())); });
  OpenForestType(w, w.Edit6->Text());
  Guarded(error, baseline[cvNutrients], 0, [&] { return vcl::RoundTo(NutrientIndex(GetTrofnost(w)), 3); });
  Guarded(error, baseline[cvMoisture], 0, [&] { return vcl::RoundTo(MoistureIndex(GetVlhkost(w)), 3); });
  // Positions the climate table for the region before SiteClimate reads its current row.
  OpenKlimaForRegion(w, w.Edit1->Text());

  // Each baseline converts the site fields afresh, so one unreadable field fails them all.
  for (TClimateValue value : {cvSeasonDays, cvAmplitude, cvTemperature, cvPrecipitation}) {
    Guarded(error, baseline[value], 0, [&] {
      const Ext altitude = Float(w.Edit2), slope = Float(w.Edit4), aspect = Float(w.Edit3);
      return SiteClimate(w, value, altitude, slope, aspect);
    });
  }

  double windowValue[9] = {};
  // A window value that cannot be read falls back to its baseline, so its shift is 0 while the
  // error flag still blocks the result.
  for (int i = 1; i <= 8; ++i) Guarded(error, windowValue[i], baseline[i], [&] { return Float(w.Edit(6 + i)); });
  // E.g. a CO2 field of 420 against a baseline of 410.5 gives a shift of 9.5.
  for (int i = 1; i <= 8; ++i)
    delta[i] = static_cast<double>(static_cast<Ext>(windowValue[i]) - static_cast<Ext>(baseline[i]));

  // Runs even after an error, so the agent boxes are refilled before ErrorMessage blanks them
  // again; the return value is the marked agent.
  const int agent = LoadHazardShares(w, region, w.ComboBox1->ItemIndex + 1, mortality);

  // Without a selected species the model has nothing to weigh: treated like an input that
  // cannot be read, so no result of another species is shown.
  const int species = w.ComboBox1->ItemIndex + 1;
  if (species < 1 || species > kSpeciesCount) error = true;

  if (error) {
    ErrorMessage(w);
  } else {
    TRisk risk;
    CalculateAgentRisk(w, region, species, site, agent, real, delta, risk);
  }
}

}  // namespace engine
