// The input fields' change handlers: range checks, their nesting, the cascades they set
// off and where their failures go.
#include "input_fields_fixture.h"
#include "ui_fixture.h"

// The new window already holds the lowland midpoint 550 and the eight derived texts in
// Edit7..Edit14 order. A full recalculation over them keeps the modifier line at 1.
TEST_F(InputFieldsTest, TheStartingStateHoldsTheDerivedTextsAndNoClimateShift) {
  EXPECT_EQ(W().Edit2->Text(), "550");
  EXPECT_EQ(Climate(), (std::vector<std::string>{"310.2", "363.7", "0.7", "175", "18.5", "11.5", "0.5", "375"}));
  W().KalkulujRisk();
  EXPECT_TRUE(ClimateShiftIsZero());
  EXPECT_EQ(W().Edit28->Text(), "20%");
}

TEST_F(InputFieldsTest, RangeChecksCorrectOnlyWhatLiesOutside) {
  struct Case {
    const char* field;
    const char* typed;
    const char* shown;
    int recalculations;
  } cases[] = {
      {"Edit3", "-5", "0", 2},          // back to the aspect it had: no climate field changes
      {"Edit3", "400", "360", 2},       // the same aspect as 0
      {"Edit3", "359.9", "359.9", 1},
      {"Edit2", "3000.01", "3000", 6},  // nested: four climate fields and itself; then itself
      {"Edit2", "3000", "3000", 5},
      {"Edit2", "0500", "0500", 5},
      {"Edit2", "12.50", "12.50", 5},
      {"Edit4", "90", "85", 6},
      {"Edit9", "1", "1", 1},
      {"Edit9", "1.5", "1", 2},
      {"Edit13", "-0.1", "0", 2},
      {"Edit10", "12.5", "0", 2},  // an integer field: not 12
      {"Edit11", "12.5", "12.5", 1},
      {"Edit14", "", "0", 2},  // nested run and outer run
      {"Edit14", "99999999999", "0", 2},
      {"Edit12", "-", "0", 2},
      {"Edit12", "1,5", "0", 2},
      {"Edit12", "1e1", "1e1", 1},
      {"Edit7", "3000.5", "3000", 2},
      {"Edit5", "2017.5", "0", 2},  // through both gas fields, which the year 0 changes
      {"Edit5", "3001", "3000", 2},
      {"DurationEdit", "abc", "100", 0},
      {"DurationEdit", "0", "1", 0},
      {"DurationEdit", "6000", "5000", 0},
      {"DurationEdit", "2500", "2500", 0},
  };
  // Every case gets a new window. The count includes the runs that the first handler sets off,
  // such as the climate fields behind Edit2.
  for (const Case& c : cases) {
    NewWindow();
    vcl::TEdit* field = W().Get<vcl::TEdit>(c.field);
    field->SetText(c.typed);
    EXPECT_EQ(field->Text(), c.shown) << c.field << " '" << c.typed << "'";
    EXPECT_EQ(W().RecalculationCount, c.recalculations) << c.field << " '" << c.typed << "'";
    // The same text again runs nothing.
    W().RecalculationCount = 0;
    // Writing the shown text back leaves the field unchanged, and the test expects no
    // recalculation from it.
    field->SetText(c.shown);
    EXPECT_EQ(W().RecalculationCount, 0) << c.field;
  }
}

TEST_F(InputFieldsTest, TheYearGivesBothGasConcentrations) {
  struct Case {
    const char* year;
    const char* co2;
    const char* n2o;
  } cases[] = {{"2017", "363.7", "310.2"}, {"1800", "280.4", "287.6"}, {"1000", "280.4", "287.6"},
               {"0", "280.4", "287.6"},    {"3000", "2829.2", "978.8"}, {"1801", "280.4", "287.6"}};
  // Edit8 holds CO2 and Edit7 holds N2O. Every year up to 1801 gives the same 280.4 and 287.6, and
  // 3000 is the top of the year's range.
  for (const Case& c : cases) {
    W().Edit5->SetText(c.year);
    EXPECT_EQ(W().Edit8->Text(), c.co2) << c.year;
    EXPECT_EQ(W().Edit7->Text(), c.n2o) << c.year;
  }
  // With an empty year, the directly called gas writer puts "0" in both fields.
  SetQuietly(W().Edit5, "");
  UpdateGasFields();
  EXPECT_EQ(W().Edit8->Text(), "0");
  EXPECT_EQ(W().Edit7->Text(), "0");
}

TEST_F(InputFieldsTest, AYearRecalculatesOnlyThroughTheGasTextsItChanges) {
  W().Edit5->SetText("1750");
  W().RecalculationCount = 0;
  // 1750 and 1790 both give the floor concentrations, so neither gas text changes and nothing
  // recalculates. Going from 2017 to 2018 changes both texts, one recalculation each.
  W().Edit5->SetText("1790");
  EXPECT_EQ(W().RecalculationCount, 0);
  W().Edit5->SetText("2017");
  W().RecalculationCount = 0;
  W().Edit5->SetText("2018");
  EXPECT_EQ(W().RecalculationCount, 2);
}

namespace {

// Wraps every bound change handler of the window's edit fields so that each run is written
// down as Name{nested runs}.
void Trace(TKestrinForm& w, std::string& trace) {
  // Only the OnChange slots of TEdit components are wrapped. The wrapper keeps the old handler by
  // value and runs it between the braces. A comma goes before a run unless it is the first inside
  // a brace, and an empty brace pair is dropped, so a run with no nested runs shows as its bare
  // name. The trace string is captured by reference, so it must outlive the handlers.
  for (const auto& binding : w.Bindings()) {
    auto* edit = dynamic_cast<vcl::TEdit*>(binding.component);
    if (!edit || binding.event != "OnChange") continue;
    edit->OnChange = [&trace, inner = edit->OnChange, name = binding.handler] {
      if (!trace.empty() && trace.back() != '{') trace += ",";
      trace += name + "{";
      inner();
      if (trace.back() == '{')
        trace.pop_back();
      else
        trace += "}";
    };
  }
}

}  // namespace

TEST_F(InputFieldsTest, ARegionChangeCascadesThroughTheAltitudeAndTheClimateFields) {
  std::string trace;
  Trace(W(), trace);
  W().Edit1->SetText(kUplands);
  // The chain is region, then altitude, then four climate fields: six handler runs, six
  // recalculations. The cascaded results must equal a direct KalkulujRisk, and setting the same
  // region again runs no handler.
  EXPECT_EQ(trace, "Edit1Change{Edit2Change{Edit12Change,Edit14Change,Edit10Change,Edit11Change}}");
  EXPECT_EQ(W().RecalculationCount, 6);
  EXPECT_EQ(W().Edit2->Text(), "552");
  EXPECT_EQ(Climate(), (std::vector<std::string>{"310.2", "363.7", "0.7", "165", "17.5", "10.5", "0.5", "355"}));
  EXPECT_TRUE(ClimateShiftIsZero());
  const std::string results = Results();
  W().KalkulujRisk();
  EXPECT_EQ(Results(), results);

  trace.clear();
  W().RecalculationCount = 0;
  W().Edit1->SetText(kUplands);
  EXPECT_EQ(trace, "");
  EXPECT_EQ(W().RecalculationCount, 0);
}

TEST_F(InputFieldsTest, ARegionWithTheSameMidpointRewritesOnlyTheClimate) {
  std::string trace;
  Trace(W(), trace);
  W().Edit1->SetText(kHills);
  // The hills midpoint equals the lowland 550, so Edit2's handler never runs and Edit1Change
  // writes the climate fields itself, five runs in all.
  EXPECT_EQ(trace, "Edit1Change{Edit12Change,Edit14Change,Edit10Change,Edit11Change}");
  EXPECT_EQ(W().RecalculationCount, 5);
  EXPECT_EQ(W().Edit2->Text(), "550");
  EXPECT_TRUE(ClimateShiftIsZero());
}

TEST_F(InputFieldsTest, ACoordinateChecksTheAltitudeAndGivesTypedClimateBack) {
  // A coordinate change keeps the altitude at 550 with one recalculation. After Edit12 is typed as
  // 13, the next coordinate change writes the derived 11.5 back, with two runs.
  W().Edit15->SetText("48.1234");
  EXPECT_EQ(W().Edit2->Text(), "550");
  EXPECT_EQ(W().RecalculationCount, 1);

  W().Edit12->SetText("13");
  W().RecalculationCount = 0;
  W().Edit16->SetText("17.5678");
  EXPECT_EQ(W().Edit12->Text(), "11.5");
  EXPECT_EQ(W().RecalculationCount, 2);
  EXPECT_TRUE(ClimateShiftIsZero());
}

TEST_F(InputFieldsTest, ARecalculationFailureReachesTheAssigningCodeOnlyBeforeTheWindowHasHandles) {
  Exec("DROP TABLE klima");
  // Before handles: the nested run's failure reaches the outer check, which keeps the
  // fallback; the outer recalculation's failure reaches the caller.
  EXPECT_THROW(W().Edit12->SetText("-1"), std::exception);
  EXPECT_EQ(W().Edit12->Text(), "0");

  SetQuietly(W().Edit12, "11.5");
  // Once handles exist, the same failing nested and outer runs are shown through the error
  // display, one message each, instead of being thrown.
  W().AllocateHandles();
  kestrin_test::ErrorDisplay display;
  EXPECT_NO_THROW(W().Edit12->SetText("-1"));
  EXPECT_EQ(W().Edit12->Text(), "0");
  EXPECT_EQ(display.messages.size(), 2u);
}

TEST_F(InputFieldsTest, TheGeneralizedShapeDerivesEveryClimateValueAndTheDetailedOneOpensThem) {
  const auto derived = Climate();
  const char* typed[] = {"300", "370", "0.4", "150", "15", "10", "0.4", "500"};
  for (int i = 0; i < 8; ++i) SetQuietly(W().Edit(7 + i), typed[i]);
  // The generalized shape writes the derived texts over the typed ones and disables all eight
  // fields. The detailed shape enables them again without writing a field or recalculating.
  W().GeneralizedShapeMouseDown();
  EXPECT_EQ(Climate(), derived);
  for (int n = 7; n <= 14; ++n) EXPECT_FALSE(W().Edit(n)->Enabled) << n;

  W().RecalculationCount = 0;
  W().DetailedShapeMouseDown();
  EXPECT_EQ(Climate(), derived);
  EXPECT_EQ(W().RecalculationCount, 0);
  for (int n = 7; n <= 14; ++n) EXPECT_TRUE(W().Edit(n)->Enabled) << n;
}
