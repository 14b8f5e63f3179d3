// What the start-up takes from its settings: the data-source names a family database may
// be registered under, and the variant of the growth model.
#pragma once

#include <array>
#include <string>

// The data-source names of the family database; the window's CloneID picks one (always the
// first, "VORANT"). Each is also the database name its datasets use.
inline const std::array<std::string, 9> DsnNames = {"VORANT",  "VORANT1", "VORANT2", "VORANT3", "VORANT4",
                                                     "VORANT5", "VORANT6", "VORANT7", "VORANT8"};

// The growth model variant the settings ask for: 1 before the start-up sets it.
extern int GrowthModelVariant;

// The growth model's coefficients, five rows of twenty, of the variant in use.
using TGrowthCoefficients = std::array<std::array<double, 20>, 5>;
// Copies the table of GrowthModelVariant (2: the second, any other: the first) into the
// working table. No calculation of this program reads the tables; the settings keep them.
void SelectModelCoefficients();
const TGrowthCoefficients& ModelCoefficients();
