// Stand conditions and their standardisation against the model's means and deviations.
#pragma once

#include <array>

#include "engine/site_data.h"

namespace engine {

// Sixteen doubles, indexed 1..16: the vegetation zone, aspect, slope index, age, stocking,
// species share, site index and height/diameter ratio, then their standard scores.
struct TConditionVector {
  std::array<double, 17> slot{};  // slot[0] unused
  double& operator[](int i) { return slot[i]; }
  double operator[](int i) const { return slot[i]; }
};

// Out[1..8] := Inputs[1..8]; Out[9..16] := standard scores for the species and agent, three
// decimals within -3.5..3.5. A failed lookup leaves Out[9..16] as they were.
void TransformCondition(TSiteDatasets& ds, TConditionVector inputs, int species, int agent,
                        TConditionVector& out);

}  // namespace engine
