/*
 * Copies the eight stand conditions into the output and adds their standard scores for one species
 * and agent, taken against a mean and deviation read from one model-table row. Scores are rounded
 * to thousandths and clamped to -3.5..3.5.
 */
#include "engine/condition.h"

#include "engine/codes.h"
#include "platform/vcl/number_text.h"

namespace engine {

void TransformCondition(TSiteDatasets& ds, TConditionVector inputs, int species, int agent,
                        TConditionVector& out) {
  // Copied before the query, so the raw values reach the caller even when the lookup throws.
  for (int i = 1; i <= 8; ++i) out[i] = inputs[i];
  static const char* const kColumns[16] = {"xlvs",  "slvs",  "xexp",    "sexp",    "xskl", "sskl",
                                           "xvek",  "svek",  "xzakm",   "szakm",   "xzast", "szast",
                                           "xbonita", "sbonita", "xhd", "shd"};
  try {
    db::TQuery& q = ds.TempQuery;
    RunQuery(q, "SELECT * FROM d_transformacia WHERE drevina = ? AND cinitel = ?",
             {db::Param::Text(SpeciesCode(species)), db::Param::Text(AgentCode(agent))});
    q.First();
    double coefficient[16] = {};
    // With no matching row every coefficient stays 0.
    if (q.RecordCount() > 0)
      for (int c = 0; c < 16; ++c) coefficient[c] = q.FieldByName(kColumns[c]).AsFloat();
    q.Close();
    for (int i = 1; i <= 8; ++i) {
      // Columns alternate mean and deviation: condition 3 uses kColumns[4] and kColumns[5].
      const long double mean = coefficient[2 * (i - 1)], deviation = coefficient[2 * (i - 1) + 1];
      try {
        int64_t thousandths =
            vcl::Round(vcl::fpu::Calc([&] { return (inputs[i] - mean) / deviation * 1000; }));
        out[8 + i] = static_cast<double>(static_cast<long double>(thousandths) / 1000);
      } catch (const std::exception&) {
        out[8 + i] = 0;
      }
    }
    for (int i = 9; i <= 16; ++i)
      if (out[i] < -3.5) out[i] = -3.5;
    for (int i = 9; i <= 16; ++i)
      if (out[i] > 3.5) out[i] = 3.5;
  } catch (const std::exception&) {
    // The scores keep what the caller's record held; nothing is reported.
  }
}

}  // namespace engine
