// The risk calculation for the selected agent: mean condition of the classification,
// standardisation, factor scores, risk and amount modifiers, the climatic modifier and the
// results with their protocols in the window.
#pragma once

#include <array>
#include <string>

#include "engine/calc_fields.h"
#include "engine/condition.h"

namespace engine {

// User value minus site baseline, indexed 1..8: N2O, CO2, nutrients, season days,
// amplitude, temperature, moisture, precipitation.
struct TClimateDelta {
  std::array<double, 9> value{};  // value[0] unused
  double& operator[](int i) { return value[i]; }
  double operator[](int i) const { return value[i]; }
};

struct TRisk {
  double MeanRisk = 0, MeanAmount = 0, MeanSDeviation = 0;
  std::array<std::string, 5> FactorName;  // indexed 1..4
  std::array<double, 5> FactorAvg{}, FactorReal{}, RiskModifier{}, AmountModifier{};
  double RealRisk = 0, RealAmount = 0, RealSDeviation = 0;
};

// The range of each climate variable for each species, [variable 1..8][species 1..5]: the
// first and the last of the model's four points (the two inner points enter no calculation).
struct ClimateRange {
  long double first, last;
};
extern const ClimateRange ClimateRangeTable[9][6];
// [species 1..5][agent 1..11][entry 1..9]: weights of climate variables 1..8, multiplier.
extern const double (&AgentClimateWeights)[6][12][10];

// The average of the modifiers 1..4 that differ from 1 (exactly); 1 when none does.
long double AverageModifier(const std::array<double, 5>& modifier);

void CalculateAgentRisk(TCalculationFields& w, int region, int species, int site, int agent,
                        TConditionVector realCondition, TClimateDelta climateDelta, TRisk& risk);

}  // namespace engine
