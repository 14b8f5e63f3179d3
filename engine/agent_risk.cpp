/*
 * Computes one agent's risk and damage amount for one species on one stand, and writes the
 * protocol lines and result fields of the window. CalculateAgentRisk clears the display and resets
 * the TRisk record. Then, unless the agent is 0, it runs a Context through a fixed order of
 * phases. Classification reads the mean stand and its mean values, TransformCondition converts
 * both condition vectors, and the factor phases score them and turn the scores into risk and
 * amount modifiers. Climate then scales the risk by the climate change. The phases share the
 * window's TempQuery one query at a time, and all of them write into the caller's risk record.
 */
#include "engine/agent_risk.h"

#include <cmath>

#include "engine/codes.h"
#include "engine/hazard_shares.h"
#include "engine/model_function.h"
#include "platform/vcl/number_text.h"

namespace engine {

using Ext = long double;
using vcl::FloatToStr;

// Rows are climate variables 1..8, columns are species 1..5, and row 0 and column 0 stay empty.
// Climate uses half a range's width as the scale of a change: for variable 6 and species 1 this is
// (18 − 6) / 2 = 6, so a rise of 3 degrees counts as 0.5.
const ClimateRange ClimateRangeTable[9][6] = {
    {},
    // 1 N2O concentration, ppb
    {{}, {220, 2600}, {220, 2600}, {220, 2600}, {220, 2600}, {220, 2600}},
    // 2 CO2 concentration, ppm
    {{}, {250, 2700}, {250, 2700}, {250, 2700}, {250, 2700}, {250, 2700}},
    // 3 soil nutrient index
    {{}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}},
    // 4 days of the growing season: SM, JD, BO, BK, DB
    {{}, {50, 365}, {40, 365}, {30, 365}, {60, 365}, {60, 365}},
    // 5 annual temperature amplitude, degrees
    {{}, {12, 24}, {11, 24}, {13, 24}, {10, 24}, {11, 24}},
    // 6 mean temperature of the growing season, degrees
    {{}, {6, 18}, {6.5L, 19}, {8, 20}, {8, 20}, {10, 21}},
    // 7 soil moisture index
    {{}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}},
    // 8 precipitation of the growing season, mm
    {{}, {220, 1500}, {210, 1600}, {200, 1300}, {180, 1200}, {160, 1400}},
};

namespace {

// The agents' weights of the eight climate variables and their multiplier; the model uses
// the same block for every species. A weight of 1 lets a rise raise the risk, -1 lower it.
constexpr double kAgentBlock[12][10] = {
    {},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 1},   // WIND
    {0, 0, 0, 0, -1, 0, 0, 0, 0, 1},  // SNOW
    {0, 0, 0, 0, -1, 0, 0, 0, 0, 1},  // ICING
    {0, 0, 0, 0, 1, 0, 1, 0, 0, 1},   // STEMINSECT
    {0, 0, 0, 0, 1, 0, 1, 0, 0, 1},   // CROWNINSECT
    {0, 0, 0, 0, 1, 0, 1, 0, 1, 1},   // FUNGI
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 1},   // AIRPOLLUTION
    {0, 0, 0, 0, 0, 0, 1, 0, -1, 1},  // FIRE
    {0, 0, 0, 0, 0, 0, 1, 0, -1, 1},  // DROUGHT
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 1},   // STEAL
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 1},   // OTHER
};

// Fills species 1..5 from the same agent block at compile time, so every species gets identical
// weights; index 0 of each dimension stays zero.
struct WeightTable {
  double w[6][12][10] = {};
  constexpr WeightTable() {
    for (int s = 1; s <= 5; ++s)
      for (int a = 1; a <= 11; ++a)
        for (int e = 1; e <= 9; ++e) w[s][a][e] = kAgentBlock[a][e];
  }
};
constexpr WeightTable kWeights;

}  // namespace

// Indexed [species][agent][slot]: slots 1..8 weigh the climate variables, and slot 9 is the
// multiplier of the climatic modifier.
const double (&AgentClimateWeights)[6][12][10] = kWeights.w;

namespace {

// Slot j of a condition vector is read from column j of b_klasifikacia and e_scores; the labels,
// in the same order, begin the protocol lines.
const char* const kConditionColumns[9] = {"", "lvs", "exp", "skl", "vek", "zakm", "zast", "bonita", "hd"};
const char* const kConditionLabels[9] = {"",           "vegzone = ",    "aspect = ",
                                          "slope = ",   "age = ",        "sdensity = ",
                                          "percentage = ", "siteindex = ", "hd = "};

// Evaluates an extended formula and stores it as a double; an arithmetic failure on the
// way, storing a value that a double cannot hold included, throws.
template <class F>
double Store(F&& formula) {
  return vcl::fpu::Calc([&] { return static_cast<double>(formula()); });
}

// One modifier per factor: the model function at the real score over its value at the mean
// score, from the rows of one function in f_modifikacia. A row that fails alone leaves its
// factor unmodified (1); the protocol lines of a row follow its calculation.
struct ModifierKind {
  const char* function;  // the rows' funkcia
  ModelFunctionType type;
  const char* meanLine;
  const char* realLine;
  const char* modifierLine;
  // Raises a negative modifier to 0; only the amount kind sets it, so negative risk modifiers are
  // kept.
  bool notBelowZero;
};

const ModifierKind kRiskModifier = {"weibull", WeibullDensity, "weibull frequency for mean condition = ",
                                    "weibull frequency for real condition = ", "risk modifier = ", false};
const ModifierKind kAmountModifier = {"polynom", Polynomial, "polynom for mean condition = ",
                                      "polynom for real condition = ", "amount modifier = ", true};

// The state the phases share: the codes sp and ag are the query parameters, mean starts zeroed and
// collects the classification, real is the stand's own condition, and risk is the caller's record,
// written in place.
struct Context {
  TCalculationFields& w;
  int region, species, site, agent;
  std::string sp, ag;
  TConditionVector mean{}, real;
  TClimateDelta delta;
  TRisk& risk;

  void Add3(const std::string& line) { w.ListBox3->Items.push_back(line); }
  void Add4(const std::string& line) { w.ListBox4->Items.push_back(line); }
  std::string Head(const db::TQuery& q, int f) const {
    return sp + " " + ag + " factor " + q.FieldByName("faktor").AsString() + " (" + risk.FactorName[f] + ")";
  }

  void Classification();
  void FactorNames();
  void FactorScores();
  void Modifiers(const ModifierKind& kind, std::array<double, 5>& modifier, vcl::TListBox* protocol);
  void TotalRisk();
  void TotalAmount();
  void Climate();
};

void Context::Classification() {
  db::TQuery& q = w.TempQuery;
  RunQuery(q, "SELECT * FROM b_klasifikacia WHERE OBLAST = ? AND DREVINA = ? AND CINITEL = ?",
           {db::Param::Int(region), db::Param::Text(sp), db::Param::Text(ag)});
  const int n = q.RecordCount();
  // With no rows, the mean values keep the zeros of the reset record and mean stays zeroed.
  if (n > 0) {
    q.First();
    bool found = false;
    while (!q.Eof()) {
      if (q.FieldByName("STANOVISTE").AsInteger() == site) {
        // The stand's own site group: its row alone counts, as read.
        risk.MeanRisk = q.FieldByName("RIZIKO").AsFloat();
        risk.MeanAmount = q.FieldByName("MNOZSTVO").AsFloat();
        const Ext pm = q.FieldByName("PLUSMINUS").AsFloat();
        // Stored squared so that the square root below serves both paths; a PLUSMINUS of −2 ends
        // as 2.
        risk.MeanSDeviation = Store([&] { return pm * pm; });
        for (int j = 1; j <= 8; ++j) mean[j] = q.FieldByName(kConditionColumns[j]).AsFloat();
        found = true;
        break;
      }
      // Sums rely on the reset record and the zeroed mean. A matching row found later overwrites
      // these sums.
      const Ext riziko = q.FieldByName("RIZIKO").AsFloat();
      risk.MeanRisk = Store([&] { return risk.MeanRisk + riziko; });
      const Ext mnozstvo = q.FieldByName("MNOZSTVO").AsFloat();
      risk.MeanAmount = Store([&] { return risk.MeanAmount + mnozstvo; });
      const Ext pm = q.FieldByName("PLUSMINUS").AsFloat();
      risk.MeanSDeviation = Store([&] { return risk.MeanSDeviation + pm * pm; });
      for (int j = 1; j <= 8; ++j) {
        const Ext value = q.FieldByName(kConditionColumns[j]).AsFloat();
        mean[j] = Store([&] { return mean[j] + value; });
      }
      q.Next();
    }
    if (!found) {
      // No row of the stand's site group: the average of all rows, each condition slot
      // rounded as the classification records it.
      static const int kDecimals[9] = {0, 1, 0, 0, 0, 2, 0, 0, 2};
      risk.MeanRisk = Store([&] { return static_cast<Ext>(risk.MeanRisk) / n; });
      risk.MeanAmount = Store([&] { return static_cast<Ext>(risk.MeanAmount) / n; });
      risk.MeanSDeviation = Store([&] { return static_cast<Ext>(risk.MeanSDeviation) / n; });
      for (int j = 1; j <= 8; ++j)
        mean[j] = Store([&] { return vcl::RoundTo(static_cast<Ext>(mean[j]) / n, kDecimals[j]); });
    }
    // The average of squared deviations, then its root: rows with 3 and 4 give sqrt((9 + 16) / 2)
    // ≈ 3.54.
    risk.MeanSDeviation = Store([&] { return std::sqrt(static_cast<Ext>(risk.MeanSDeviation)); });
  }
  q.Close();
  // An aspect of 0 on a slope is north, coded 360; a site without slope has no aspect.
  if (mean[2] == 0 && mean[3] > 0) mean[2] = 360;
  if (real[2] == 0 && real[3] > 0) real[2] = 360;
  // Runs after the north fix-up, so a zero slope wins: aspect 0 with slope 5 becomes 360, and
  // aspect 90 with slope 0 becomes 0.
  if (mean[3] == 0) mean[2] = 0;
  if (real[3] == 0) real[2] = 0;
}

void Context::FactorNames() {
  db::TQuery& q = w.TempQuery;
  RunQuery(q, "SELECT * FROM c_faktory WHERE drevina = ? AND cinitel = ?",
           {db::Param::Text(sp), db::Param::Text(ag)});
  q.First();
  while (!q.Eof()) {
    const int f = q.FieldByName("faktor").AsInteger();
    // Factors outside 1..4 are ignored; a later row for the same factor replaces the name.
    if (f >= 1 && f <= 4) risk.FactorName[f] = q.FieldByName("nazov").AsString();
    q.Next();
  }
  q.Close();
}

void Context::FactorScores() {
  db::TQuery& q = w.TempQuery;
  RunQuery(q, "SELECT * FROM e_scores WHERE drevina = ? AND cinitel = ?",
           {db::Param::Text(sp), db::Param::Text(ag)});
  q.First();
  while (!q.Eof()) {
    const int f = q.FieldByName("faktor").AsInteger();
    if (f < 1 || f > 4) {
      q.Next();
      continue;
    }
    double coefficient[9] = {};
    for (int k = 1; k <= 8; ++k) coefficient[k] = q.FieldByName(kConditionColumns[k]).AsFloat();
    // The score is the sum of coefficient k times slot 8 + k, the converted half of the vector. A
    // coefficient of 0.5 on slot 9 holding 2, with all other coefficients 0, scores 1.0.
    auto score = [&](const TConditionVector& c) {
      return vcl::fpu::Calc([&] {
        Ext sum = 0;
        for (int k = 1; k <= 8; ++k) sum = sum + static_cast<Ext>(coefficient[k]) * c[8 + k];
        return static_cast<double>(sum);
      });
    };
    auto block = [&](const char* head, const TConditionVector& c, double s) {
      Add3(head + sp + " " + ag + " factor " + q.FieldByName("faktor").AsString() + " (" + risk.FactorName[f] +
           ")");
      Add3("variable = absolute; standardized; score");
      for (int k = 1; k <= 8; ++k)
        Add3(kConditionLabels[k] + FloatToStr(c[k]) + "; " + FloatToStr(c[8 + k]) + "; " +
             FloatToStr(coefficient[k]));
      Add3("linear combination = " + FloatToStr(s));
      Add3("");
    };
    // The mean score and its protocol block come before the real ones, which sets the order of
    // lines in ListBox3.
    risk.FactorAvg[f] = score(mean);
    block("Mean condition: ", mean, risk.FactorAvg[f]);
    risk.FactorReal[f] = score(real);
    block("Real condition: ", real, risk.FactorReal[f]);
    q.Next();
  }
  q.Close();
}

void Context::Modifiers(const ModifierKind& kind, std::array<double, 5>& modifier, vcl::TListBox* protocol) {
  db::TQuery& q = w.TempQuery;
  RunQuery(q, "SELECT * FROM f_modifikacia WHERE drevina = ? AND cinitel = ? AND funkcia = ?",
           {db::Param::Text(sp), db::Param::Text(ag), db::Param::Text(kind.function)});
  q.First();
  while (!q.Eof()) {
    const int f = q.FieldByName("faktor").AsInteger();
    if (f >= 1 && f <= 4) {
      try {
        const Ext a0 = q.FieldByName("a0").AsFloat(), a1 = q.FieldByName("a1").AsFloat(),
                  a2 = q.FieldByName("a2").AsFloat();
        const Ext meanValue = ModelFunction(kind.type, risk.FactorAvg[f], a0, a1, a2, 0, 0, 0, 0);
        const Ext realValue = ModelFunction(kind.type, risk.FactorReal[f], a0, a1, a2, 0, 0, 0, 0);
        // The ratio of real to mean: 0.3 over 0.2 gives 1.5. A mean value of 0 or below gives 0,
        // not 1, so the factor still enters the average.
        modifier[f] = meanValue > 0 ? Store([&] { return realValue / meanValue; }) : 0;
        if (kind.notBelowZero && modifier[f] < 0) modifier[f] = 0;
        auto& lines = protocol->Items;
        // Lines are pushed only after the modifier is stored, so a row that throws before this
        // leaves no protocol lines.
        lines.push_back(Head(q, f));
        lines.push_back(kind.meanLine + FloatToStr(meanValue));
        lines.push_back(kind.realLine + FloatToStr(realValue));
        lines.push_back(kind.modifierLine + FloatToStr(modifier[f]));
        lines.push_back("");
      } catch (const std::exception&) {
        // A modifier of 1 is left out by AverageModifier, so a failed row does not move the total.
        modifier[f] = 1.0;
      }
    }
    q.Next();
  }
  q.Close();
}

void Context::TotalRisk() {
  Ext total = AverageModifier(risk.RiskModifier);
  double uncapped = 0;
  // An average of 12 is cut to 10 and shown with its original value; with a mean risk of 20 this
  // gives 200, which is then clamped to 90.
  const bool capped = total > 10;
  if (capped) {
    uncapped = static_cast<double>(total);
    total = 10;
  }
  risk.RealRisk = Store([&] { return total * risk.MeanRisk; });
  if (risk.RealRisk > 90) risk.RealRisk = 90;
  if (risk.RealRisk < 0) risk.RealRisk = 0;
  Add3(sp + " " + ag);
  Add3("total risk modifier = " + FloatToStr(total) +
       (capped ? " ( orig. = " + FloatToStr(uncapped) + " -> max.10 )" : std::string()));
  Add3("mean risk = " + FloatToStr(risk.MeanRisk));
  Add3("real risk = " + FloatToStr(risk.RealRisk));
  Add3("");
}

void Context::TotalAmount() {
  const Ext total = AverageModifier(risk.AmountModifier);
  risk.RealAmount = Store([&] { return total * risk.MeanAmount; });
  // The deviation is copied from the mean and is only capped at 100, never raised.
  risk.RealSDeviation = risk.MeanSDeviation;
  if (risk.RealAmount > 100) risk.RealAmount = 100;
  if (risk.RealAmount < 0) risk.RealAmount = 0;
  if (risk.RealSDeviation > 100) risk.RealSDeviation = 100;
  Add4(sp + " " + ag);
  Add4("total amount modifier = " + FloatToStr(total));
  Add4("mean amount = " + FloatToStr(risk.MeanAmount));
  Add4("real amount = " + FloatToStr(risk.RealAmount));
  Add4("");
  w.Edit29->SetText(vcl::PercentText(risk.RealAmount));
  w.Edit30->SetText(vcl::PercentText(risk.RealSDeviation));
  // The risk page's amount field copies the text just written, so the two fields always read the
  // same.
  w.Edit33->SetText(w.Edit29->Text());
}

void Context::Climate() {
  // The tables hold the five species only; another index cannot be weighed.
  if (species < 1 || species > kSpeciesCount || agent < 1 || agent > kAgentCount)
    throw vcl::EMathError("No climate weights for this species and agent");
  const auto& weights = AgentClimateWeights[species][agent];
  const Ext c = vcl::fpu::Calc([&] {
    Ext s = 0;
    int n = 0;
    for (int i = 1; i <= 8; ++i) {
      const double wi = weights[i];
      const ClimateRange& range = ClimateRangeTable[i][species];
      const Ext h = (range.last - range.first) * 0.5L;
      s = s + (wi * static_cast<Ext>(delta[i])) / h;
      // n counts the non-zero whole weights, so s / n is the average scaled change. For drought on
      // species 1 (+1 temperature, −1 precipitation), with +3 degrees and no rainfall change: s =
      // 3/6 = 0.5, n = 2, c = (0.25 + 1) × 1 = 1.25.
      n += std::abs(static_cast<int>(std::trunc(wi)));
    }
    // An agent without climate weights, such as wind, gets a modifier of 1 and keeps its risk.
    return n > 0 ? (s / n + 1) * weights[9] : Ext{1};
  });
  // Scales the risk left by TotalRisk, or the mean risk if the factor phase stopped first; a risk
  // of 20 with c = 1.25 becomes 25.
  risk.RealRisk = Store([&] { return c * risk.RealRisk; });
  if (risk.RealRisk > 90) risk.RealRisk = 90;
  if (risk.RealRisk < 0) risk.RealRisk = 0;
  Add3(sp + " " + ag);
  Add3("climatic modifier = " + FloatToStr(c));
  Add3("real risk after climatic modifier = " + FloatToStr(risk.RealRisk));
  Add3("");
  w.Edit28->SetText(vcl::PercentText(risk.RealRisk));
  w.Edit32->SetText(w.Edit28->Text());
  w.Edit31->SetText(vcl::PercentText(HazardShares[agent]));
  double total = 0;
  try {
    const Ext share = HazardShares[agent];
    // Share, risk and amount are multiplied as fractions and returned as a percent rounded to
    // three decimals: 40%, 25% and 50% give 0.4 × 0.25 × 0.5 × 100 = 5.
    const Ext p = vcl::fpu::Calc(
        [&] { return (share / 100) * (static_cast<Ext>(risk.RealRisk) / 100) * (static_cast<Ext>(risk.RealAmount) / 100) * 100; });
    total = static_cast<double>(static_cast<Ext>(vcl::Round(p * 1000)) / 1000);
  } catch (const std::exception&) {
    // A failed product shows 0%, while the share and risk fields above keep their texts.
    total = 0;
  }
  w.Edit34->SetText(FloatToStr(total) + "%");
}

}  // namespace

// Averages only the factors 1..4 whose modifier differs from 1, and returns 1 when none does. A
// computed ratio of exactly 1 is left out as well: {1, 2, 1, 1} averages 2, and {1, 1.5, 0.5, 1}
// averages 1.
Ext AverageModifier(const std::array<double, 5>& modifier) {
  Ext sum = 0;
  int count = 0;
  for (int f = 1; f <= 4; ++f)
    if (modifier[f] != 1.0) {
      sum = sum + modifier[f];
      ++count;
    }
  return count == 0 ? 1 : vcl::fpu::Calc([&] { return sum / count; });
}

void CalculateAgentRisk(TCalculationFields& w, int region, int species, int site, int agent,
                        TConditionVector realCondition, TClimateDelta climateDelta, TRisk& risk) {
  // Phase A: an emptied display and a reset record, so only this run's results show.
  w.ListBox3->Items.clear();
  w.ListBox4->Items.clear();
  for (int n = 28; n <= 34; ++n) w.Edit(n)->SetText("");
  risk = TRisk{};
  // Modifiers start at 1 so that a factor without a row stays out of the average; the scores start
  // at 0.
  risk.RiskModifier.fill(1.0);
  risk.AmountModifier.fill(1.0);
  risk.FactorAvg.fill(0);
  risk.FactorReal.fill(0);
  // Agent 0 leaves the cleared fields and the reset record.
  if (agent == 0) return;

  Context c{w, region, species, site, agent, SpeciesCode(species), AgentCode(agent), {}, realCondition,
            climateDelta, risk};
  try {
    c.Classification();
  } catch (const std::exception&) {
    // Without a classification the mean stand is all zeros, and the real stand goes on
    // without the aspect fix-ups.
    risk.MeanRisk = risk.MeanAmount = risk.MeanSDeviation = 0;
    for (int j = 1; j <= 8; ++j) c.mean[j] = 0;
  }

  // Both vectors go through TransformCondition into a separate output, which then replaces them;
  // FactorScores reads slots 9..16 of the results.
  TConditionVector temporary{};
  TransformCondition(w, c.mean, species, agent, temporary);
  c.mean = temporary;
  TransformCondition(w, c.real, species, agent, temporary);
  c.real = temporary;

  // The real values start as the means, so a factor phase that stops early leaves the means for
  // Climate to scale.
  risk.RealRisk = risk.MeanRisk;
  risk.RealAmount = risk.MeanAmount;
  risk.RealSDeviation = risk.MeanSDeviation;

  try {
    c.FactorNames();
    c.FactorScores();
    c.Modifiers(kRiskModifier, risk.RiskModifier, w.ListBox3);
    c.TotalRisk();
    c.Modifiers(kAmountModifier, risk.AmountModifier, w.ListBox4);
    c.TotalAmount();
  } catch (const std::exception&) {
    // What the factor phase wrote stays; the climatic modifier runs on what it left.
  }
  // Climate runs even after a factor-phase failure; its own failure leaves the fields as far as it
  // wrote them.
  try {
    c.Climate();
  } catch (const std::exception&) {
  }
}

}  // namespace engine
