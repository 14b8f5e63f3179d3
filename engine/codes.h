// Species and agent codes: the keys of the model tables and the words of every protocol line.
#pragma once

#include <string>

namespace engine {

constexpr int kSpeciesCount = 5;
constexpr int kAgentCount = 11;

// 1 "SM", 2 "JD", 3 "BO", 4 "BK", 5 "DB"; any other index reads as "SM".
const std::string& SpeciesCode(int species);
// 0 "NONE", 1 "WIND" .. 11 "OTHER"; any other index reads as "NONE".
const std::string& AgentCode(int agent);

}  // namespace engine
