#include "engine/hazard_shares.h"

#include "engine/codes.h"
#include "platform/vcl/number_text.h"

namespace engine {

std::array<double, 12> HazardShares{};

using Ext = long double;

int LoadHazardShares(TCalculationFields& w, int region, int species, double mortality) {
  auto& h = HazardShares;
  h.fill(0);
  try {
    db::TQuery& q = w.TempQuery;
    RunQuery(q, "SELECT * FROM a_selekcia WHERE DREVINA = ? AND OBLAST = ?",
             {db::Param::Text(SpeciesCode(species)), db::Param::Int(region)});
    if (q.RecordCount() <= 0) {
      h[0] = 100;
    } else {
      q.First();
      while (!q.Eof()) {
        // Codes must match exactly: a code in other letter case is not an agent.
        const std::string agent = q.FieldByName("CINITEL").AsString();
        for (int k = 1; k <= kAgentCount; ++k)
          if (agent == AgentCode(k)) h[k] = q.FieldByName("PERCENTO").AsFloat();
        q.Next();
      }
    }
  } catch (const std::exception&) {
    h.fill(0);
    h[0] = 100;
  }

  int selected = 0;
  try {
    w.TempQuery.Close();
    // Stand mortality above 10 % raises the shares of stem insects, fungi and fire,
    // linearly up to 40 % and constant beyond.
    const Ext m = mortality;
    if (m > 10) {
      if (m >= 40) {
        h[4] = vcl::fpu::Calc([&] { return static_cast<double>(h[4] * 2.0L); });
        h[6] = vcl::fpu::Calc([&] { return static_cast<double>(1.2L * h[6]); });
        h[8] = vcl::fpu::Calc([&] { return static_cast<double>(h[8] * 1.5L); });
      } else {
        h[4] = vcl::fpu::Calc([&] { return static_cast<double>(((m - 10) * 1 / 30 + 1) * h[4]); });
        h[6] = vcl::fpu::Calc([&] { return static_cast<double>(((m - 10) * 0.2L / 30 + 1) * h[6]); });
        h[8] = vcl::fpu::Calc([&] { return static_cast<double>(((m - 10) * 0.5L / 30 + 1) * h[8]); });
      }
    }

    double s = 0;
    for (double e : h) s = vcl::fpu::Calc([&] { return static_cast<double>(static_cast<Ext>(s) + e); });
    const double q = vcl::fpu::Calc([&] { return static_cast<double>(static_cast<Ext>(s) / 100); });
    // A sum of 0 fails on the first element, which leaves the boxes of the previous run.
    for (double& e : h) {
      int64_t thousandths = vcl::Round(vcl::fpu::Calc([&] { return e / static_cast<Ext>(q) * 1000; }));
      e = static_cast<double>(static_cast<Ext>(thousandths) / 1000);
    }

    for (int k = 1; k <= kAgentCount; ++k) w.AgentBox(k)->SetText(vcl::FloatToStr(h[k]) + "%");

    for (int k = 1; k <= kAgentCount; ++k)
      if (w.AgentBox(k)->BevelKind == vcl::bkFlat) selected = k;
  } catch (const std::exception&) {
    selected = 0;
  }
  return selected;
}

}  // namespace engine
