#include "engine/recalculation.h"

#include <algorithm>

#include "engine/hazard_shares.h"
#include "engine_fixture.h"
#include "support/fixture.h"

using namespace engine;
using kestrin_test::EngineTest;

namespace {

const char* kSite = R"SQL(
INSERT INTO LO VALUES ('17.01.00', 'Podunajská nížina', 1);
INSERT INTO LT VALUES ('3305', 'Bukové dúbravy', 5, 7, 5, 4), ('0110', 'Lužné jelšiny', -1, 11, 8, 5);
INSERT INTO klima VALUES ('17.01.00', 400, 800, 14, 11, 300, 500, 200, 160, 20, 18, 4, 5);
INSERT INTO a_selekcia VALUES ('SM', 1, 'WIND', 50), ('SM', 1, 'STEMINSECT', 30), ('SM', 1, 'FIRE', 20);
INSERT INTO b_klasifikacia VALUES
  (1, 'SM', 'FIRE', 7, 20, 40, 5, 5, 180, 50, 80, 0.8, 80, 24, 0.9),
  (1, 'SM', 'FIRE', 3, 10, 10, 1, 5, 180, 50, 80, 0.8, 80, 24, 0.9),
  (1, 'SM', 'WIND', 7, 12, 30, 4, 5, 180, 50, 80, 0.8, 80, 24, 0.9);
INSERT INTO e_scores VALUES ('SM', 'FIRE', 1, 0, 0, 0, 0, 0, 0, 0, 0);
)SQL";

class Recalculation : public EngineTest {
 protected:
  void SetUp() override {
    Load(kSite);
    auto& w = W();
    w.ComboBox1->Items = {"SM", "JD", "BO", "BK", "DB"};
    w.ComboBox1->ItemIndex = 0;
    const char* grid[] = {"0", "50", "0.8", "80", "20", "0.9"};
    for (int c = 0; c < 6; ++c) w.StringGrid2->Cells(c, 1) = grid[c];
    // Region, altitude, aspect (east: no correction), slope, year, forest type, and the
    // climate values that site and year imply.
    const char* texts[] = {"",     "17.01.00", "700", "90",  "30",  "2017", "3305", "310.2",
                           "363.7", "0.7",     "170", "18.5", "11.8", "0.5",  "450"};
    for (int n = 1; n <= 14; ++n) w.Edit(n)->SetText(texts[n]);
    MarkAgent(8);
  }
  void MarkAgent(int agent) {
    for (int k = 1; k <= 11; ++k) W().AgentBox(k)->BevelKind = k == agent ? vcl::bkFlat : vcl::bkNone;
  }
  bool Has(const std::string& line) {
    const auto& items = W().ListBox3->Items;
    return std::find(items.begin(), items.end(), line) != items.end();
  }
  std::string Boxes() {
    std::string s;
    for (int n = 17; n <= 34; ++n) s += W().Edit(n)->Text() + "|";
    return s;
  }
};

}  // namespace

TEST_F(Recalculation, DerivedClimateTextsGiveNoShiftAndTheMarkedAgentIsCalculated) {
  KalkulujRisk(W());
  EXPECT_EQ(W().Edit17->Text(), "50%");
  EXPECT_EQ(W().Edit24->Text(), "20%");
  EXPECT_TRUE(Has("climatic modifier = 1"));
  EXPECT_TRUE(Has("mean risk = 20"));  // site group 7 of forest type 3305
  EXPECT_EQ(W().Edit28->Text(), "20%");
  EXPECT_EQ(W().Edit29->Text(), "40%");
  EXPECT_EQ(W().Edit34->Text(), "1.6%");
  // The real condition as the window gives it: zone of the type, aspect, slope index 67.
  EXPECT_TRUE(Has("vegzone = 5; 0; 0"));
  EXPECT_TRUE(Has("aspect = 90; 0; 0"));
  EXPECT_TRUE(Has("slope = 67; 0; 0"));
  EXPECT_TRUE(Has("age = 50; 0; 0"));
  EXPECT_TRUE(Has("hd = 0.9; 0; 0"));
}

TEST_F(Recalculation, ATypedClimateValueIsAShift) {
  W().Edit12->SetText("13.3");  // 1.5 above the derived 11.8
  KalkulujRisk(W());
  EXPECT_TRUE(Has("climatic modifier = 1.125"));
  EXPECT_EQ(W().Edit28->Text(), "22.5%");
}

TEST_F(Recalculation, SlopeIndexOfTheSlopeInDegrees) {
  for (auto [slope, line] : {std::pair{"45", "slope = 100; 0; 0"}, {"85", "slope = 189; 0; 0"},
                             {"0", "slope = 0; 0; 0"}}) {
    W().Edit4->SetText(slope);
    KalkulujRisk(W());
    EXPECT_TRUE(Has(line)) << slope;
  }
}

TEST_F(Recalculation, AnUnreadableInputBlanksEveryResultButTheSharesAreComputed) {
  const std::string blank(18, '|');
  struct Case {
    int edit;  // 0: the grid cell
    int col;
    const char* text;
  } cases[] = {{0, 1, ""}, {0, 0, "x"}, {12, 0, ""}, {5, 0, ""}, {5, 0, "2017.5"}, {2, 0, "abc"}, {10, 0, "1,5"}};
  for (const auto& c : cases) {
    KalkulujRisk(W());
    ASSERT_EQ(W().Edit28->Text(), "20%");
    std::string& cell = W().StringGrid2->Cells(c.col, 1);
    const std::string kept = c.edit == 0 ? cell : W().Edit(c.edit)->Text();
    if (c.edit == 0)
      cell = c.text;
    else
      W().Edit(c.edit)->SetText(c.text);
    KalkulujRisk(W());
    if (c.edit == 0)
      cell = kept;
    else
      W().Edit(c.edit)->SetText(kept);
    EXPECT_EQ(Boxes(), blank) << c.edit << " " << c.col << " '" << c.text << "'";
    EXPECT_TRUE(W().ListBox3->Items.empty());
    EXPECT_TRUE(W().ListBox4->Items.empty());
    EXPECT_EQ(HazardShares[1], 50);
    EXPECT_EQ(W().Edit24->BevelKind, vcl::bkFlat);  // the selection stays
  }
}

TEST_F(Recalculation, NoSpeciesSelectedIsTreatedLikeAnUnreadableInput) {
  W().ComboBox1->ItemIndex = -1;
  KalkulujRisk(W());
  EXPECT_EQ(Boxes(), std::string(18, '|'));
  EXPECT_EQ(HazardShares[1], 50);  // the shares of spruce were read
}

TEST_F(Recalculation, NoMarkedAgentShowsOnlyTheShares) {
  MarkAgent(0);
  KalkulujRisk(W());
  EXPECT_EQ(W().Edit17->Text(), "50%");
  EXPECT_EQ(W().Edit28->Text(), "");
  EXPECT_TRUE(W().ListBox3->Items.empty());
}

TEST_F(Recalculation, UnknownForestTypeTakesSiteGroup3AndTheRegionsZone) {
  W().Edit6->SetText("9999");
  W().Edit9->SetText("0");
  W().Edit13->SetText("0");
  KalkulujRisk(W());
  EXPECT_TRUE(Has("mean risk = 10"));
  EXPECT_TRUE(Has("vegzone = 5; 0; 0"));  // 4.75 at 700 m, no slope term on an east slope
  EXPECT_TRUE(Has("climatic modifier = 1"));
}

TEST_F(Recalculation, ADatabaseFailureEndsTheRunAndKeepsThePreviousResults) {
  KalkulujRisk(W());
  const std::string before = Boxes();
  const auto protocol = W().ListBox3->Items;
  Exec("DROP TABLE LT");
  W().StringGrid2->Cells(1, 1) = "90";
  EXPECT_THROW(KalkulujRisk(W()), std::exception);
  EXPECT_EQ(Boxes(), before);
  EXPECT_EQ(W().ListBox3->Items, protocol);

  Exec("CREATE TABLE LT (LT TEXT, NAZOV TEXT, LVS INTEGER, STANOVISTE INTEGER, VLHKOST INTEGER, TROFNOST INTEGER)");
  Exec("DROP TABLE klima");
  EXPECT_THROW(KalkulujRisk(W()), std::exception);
  EXPECT_EQ(Boxes(), before);
}

// A site value that is a valid extended number but lies beyond the double range: the zone
// step converts it to a double, that conversion overflows, and the step fails, even though
// the zone's own arithmetic runs guarded after the conversion and succeeds.
TEST(RecalculationOnTheSample, ASiteValueBeyondTheDoubleRangeBlanksEveryResult) {
  kestrin_test::OdbcFixture odbc;
  odbc.Connect("STANOVISTE", std::string(KESTRIN_SAMPLE_DIR) + "/stanoviste.mdb");
  TKestrinForm w;
  // The recalculation alone, on the texts as written: the fields' own handlers would hold
  // them inside their ranges first.
  for (int n = 1; n <= 16; ++n) w.Edit(n)->OnChange = nullptr;
  w.ComboBox1->Items = {"SM", "JD", "BO", "BK", "DB"};
  w.ComboBox1->ItemIndex = 0;
  const char* stand[] = {"0", "80", "0.9", "70", "24", "0.85"};
  for (int c = 0; c < 6; ++c) w.StringGrid2->Cells(c, 1) = stand[c];
  // A forest type without a zone of its own (LVS -1): the zone comes from the altitude.
  const char* texts[] = {"",    "17.01.00", "850", "180", "30",  "2017", "1301", "310.2",
                         "363.7", "0.115",  "170", "19",  "12",  "0.083", "500"};
  for (int k = 1; k <= 11; ++k) w.AgentBox(k)->BevelKind = k == 1 ? vcl::bkFlat : vcl::bkNone;

  struct Case {
    int edit;
    const char* text;
  } cases[] = {{2, "1e999"}, {2, "1e400"}, {2, "-2e308"}, {3, "1e400"}, {4, "1e400"}};
  for (const auto& c : cases) {
    for (int n = 1; n <= 14; ++n) w.Edit(n)->SetText(texts[n]);
    w.KalkulujRisk();
    ASSERT_NE(w.Edit34->Text(), "");
    const auto shares = HazardShares;

    w.Edit(c.edit)->SetText(c.text);
    w.KalkulujRisk();
    std::string boxes;
    for (int n = 17; n <= 34; ++n) boxes += w.Edit(n)->Text() + "|";
    EXPECT_EQ(boxes, std::string(18, '|')) << "Edit" << c.edit << " = " << c.text;
    EXPECT_TRUE(w.ListBox3->Items.empty()) << c.text;
    EXPECT_TRUE(w.ListBox4->Items.empty()) << c.text;
    EXPECT_EQ(HazardShares, shares) << c.text;
  }
}

// A reference altitude that cannot be read is the failure of the routines that read it:
// the zone falls back to 4 and the climate to its fallbacks, the step around them goes on.
// A number beyond every range must be no different from any other unreadable text.
TEST_F(Recalculation, AnUnreadableClimateRowValueIsTheReadingRoutinesOwnFailure) {
  W().Edit6->SetText("0110");  // no zone of its own: the zone comes from the region's climate
  W().Edit9->SetText("0.885");
  W().Edit13->SetText("0.875");
  Exec("CREATE TABLE k AS SELECT * FROM klima; DROP TABLE klima;"
       "CREATE TABLE klima (LO TEXT, NMV1 TEXT, NMV2 REAL, T1 REAL, T2 REAL, ZRAZK1 REAL, ZRAZK2 REAL,"
       "  DNI1 REAL, DNI2 REAL, TAMP1 REAL, TAMP2 REAL, LVS1 REAL, LVS2 REAL);"
       "INSERT INTO klima SELECT * FROM k; UPDATE klima SET NMV1 = 'abc'");
  KalkulujRisk(W());
  const std::string unreadable = Boxes();
  EXPECT_NE(W().Edit28->Text(), "");
  EXPECT_TRUE(Has("vegzone = 4; 0; 0"));
  for (const char* text : {"1e99999", "-1e99999"}) {
    Exec(std::string("UPDATE klima SET NMV1 = '") + text + "'");
    KalkulujRisk(W());
    EXPECT_EQ(Boxes(), unreadable) << text;
    EXPECT_TRUE(Has("vegzone = 4; 0; 0")) << text;
  }
}
