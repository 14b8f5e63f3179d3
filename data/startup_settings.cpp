#include "data/startup_settings.h"

int GrowthModelVariant = 1;

namespace {

// The family's growth model is not computed here; its two tables keep their shape so the
// setting that picks one still has something to pick.
constexpr TGrowthCoefficients kFirstVariant{};
constexpr TGrowthCoefficients kSecondVariant{};

TGrowthCoefficients& Working() {
  static TGrowthCoefficients table{};
  return table;
}

}  // namespace

void SelectModelCoefficients() { Working() = GrowthModelVariant == 2 ? kSecondVariant : kFirstVariant; }

const TGrowthCoefficients& ModelCoefficients() { return Working(); }
