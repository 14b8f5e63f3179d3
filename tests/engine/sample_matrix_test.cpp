// The sample database must give a meaningful protocol for every species and agent: all
// four factors scored, every risk and amount modifier positive, every result filled.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/vcl/number_text.h"
#include "support/fixture.h"
#include "ui/kestrin.h"

namespace {

// The texts for region (Edit1), altitude, aspect, slope (Edit2 to Edit4) and forest type (Edit6).
struct Site {
  const char *region, *altitude, *aspect, *slope, *type;
};

// Parses the number after every line that starts with head; rfind(head, 0) == 0 is a prefix test.
std::vector<double> ValuesAfter(const std::vector<std::string>& lines, const std::string& head) {
  std::vector<double> values;
  for (const auto& line : lines)
    if (line.rfind(head, 0) == 0) values.push_back(static_cast<double>(vcl::StrToFloat(line.substr(head.size()))));
  return values;
}

}  // namespace

TEST(SampleDatabase, EverySpeciesAndAgentGivesAFullProtocol) {
  kestrin_test::OdbcFixture odbc;
  odbc.Connect("STANOVISTE", std::string(KESTRIN_SAMPLE_DIR) + "/stanoviste.mdb");
  TKestrinForm w;
  kestrin_test::DetachChangeHandlers(w);
  w.ComboBox1->Items = {"SM", "JD", "BO", "BK", "DB"};
  const char* stand[] = {"0", "80", "0.8", "80", "24", "0.9"};
  for (int c = 0; c < 6; ++c) w.StringGrid2->Cells(c, 1) = stand[c];
  // The climate inputs Edit7 to Edit14 are fixed, so only the site, species and agent vary.
  const char* climate[] = {"300", "370", "0.5", "170", "19", "12", "0.5", "500"};
  for (int i = 0; i < 8; ++i) w.Edit(7 + i)->SetText(climate[i]);
  w.Edit5->SetText("2017");

  const Site sites[] = {{"17.01.00", "850", "0", "20", "5301"},
                        {"01.01.00", "200", "180", "10", "1101"},
                        {"11.01.00", "1100", "135", "35", "6401"}};
  // 3 sites × 5 species × 11 agents give 165 recalculations, each checked on its own.
  for (const Site& site : sites) {
    w.Edit1->SetText(site.region);
    w.Edit2->SetText(site.altitude);
    w.Edit3->SetText(site.aspect);
    w.Edit4->SetText(site.slope);
    w.Edit6->SetText(site.type);
    for (int species = 1; species <= 5; ++species) {
      w.ComboBox1->ItemIndex = species - 1;
      for (int agent = 1; agent <= 11; ++agent) {
        for (int k = 1; k <= 11; ++k) w.AgentBox(k)->BevelKind = k == agent ? vcl::bkFlat : vcl::bkNone;
        w.KalkulujRisk();
        const std::string what = std::string(site.region) + " species " + std::to_string(species) + " agent " +
                                 std::to_string(agent);
        // All eighteen result boxes must be filled.
        for (int n = 17; n <= 34; ++n) EXPECT_NE(w.Edit(n)->Text(), "") << what << " Edit" << n;
        // A full protocol has eight linear combinations and four risk and four amount modifiers.
        EXPECT_EQ(ValuesAfter(w.ListBox3->Items, "linear combination = ").size(), 8u) << what;
        const auto risk = ValuesAfter(w.ListBox3->Items, "risk modifier = ");
        const auto amount = ValuesAfter(w.ListBox4->Items, "amount modifier = ");
        EXPECT_EQ(risk.size(), 4u) << what;
        EXPECT_EQ(amount.size(), 4u) << what;
        EXPECT_TRUE(std::all_of(risk.begin(), risk.end(), [](double m) { return m > 0; })) << what;
        EXPECT_TRUE(std::all_of(amount.begin(), amount.end(), [](double m) { return m > 0; })) << what;
        // at(0) makes a missing "mean risk" line fail as an exception instead of reading past an
        // empty vector.
        EXPECT_GT(ValuesAfter(w.ListBox3->Items, "mean risk = ").at(0), 0) << what;
      }
    }
  }
}
