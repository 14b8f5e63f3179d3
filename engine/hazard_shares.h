// Hazard shares: which part of the expected damage each agent causes for a species in a
// region group, shown in the agent boxes; and which agent the user has marked.
#pragma once

#include <array>

#include "engine/calc_fields.h"

namespace engine {

// Percent; index 0 for no agent, 1..11 for the agents. Written only by LoadHazardShares
// and read by the agent calculation of the same recalculation.
extern std::array<double, 12> HazardShares;

// Reads, adjusts for mortality, normalises and shows the shares; returns the marked agent
// (the highest box with a flat bevel), or 0 for none or when the normalisation failed.
int LoadHazardShares(TCalculationFields& w, int region, int species, double mortality);

}  // namespace engine
