// The recalculation: every result of the window from the current texts of its fields.
#pragma once

#include "engine/calc_fields.h"

namespace engine {

// Reads every input afresh, derives the site values, the baseline climate and the climate
// shift, shows the hazard shares and runs the selected agent's calculation, or blanks all
// results when an input cannot be read. A failure to open the forest-type or climate
// dataset ends the run and reaches the caller, leaving the previous results shown.
void KalkulujRisk(TCalculationFields& w);

}  // namespace engine
