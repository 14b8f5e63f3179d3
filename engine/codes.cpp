/*
 * Turns species and agent indices into the text codes used as keys in the model tables and in
 * protocol lines.
 */
#include "engine/codes.h"

#include <array>

namespace engine {

namespace {
const std::array<std::string, kSpeciesCount + 1> kSpecies = {"SM", "SM", "JD", "BO", "BK", "DB"};
const std::array<std::string, kAgentCount + 1> kAgents = {
    "NONE", "WIND", "SNOW", "ICING", "STEMINSECT", "CROWNINSECT", "FUNGI",
    "AIRPOLLUTION", "FIRE", "DROUGHT", "STEAL", "OTHER"};
}  // namespace

// The returned reference points into a static table and stays valid for the whole run.
const std::string& SpeciesCode(int species) {
  return species >= 1 && species <= kSpeciesCount ? kSpecies[species] : kSpecies[1];
}

const std::string& AgentCode(int agent) {
  return agent >= 0 && agent <= kAgentCount ? kAgents[agent] : kAgents[0];
}

}  // namespace engine
