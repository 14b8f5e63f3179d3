// The derived input fields and the region header: what the forest type, the site and the
// region write into the window.
#include "input_fields_fixture.h"

// Drives the main window's region, altitude, forest-type and climate handlers and checks the texts
// they leave in labels and edit fields. The fixture tests start from its new window at the lowland
// region, so each expected text follows from the fixture's LO, klima and LT rows passed through
// the handlers. Table-driven cases share one window, so each case starts where the previous one
// left it. The last test opens the sample site database, fills the region lists as start-up would,
// and walks every region, expecting the climatic modifier line to stay at 1.
TEST_F(InputFieldsTest, ARegionShowsItsNameItsAltitudeRangeAndItsMidpoint) {
  struct Case {
    std::string region;
    const char* name;
    const char* range;
    const char* altitude;
  } cases[] = {
      {kHills, "Pahorkatina", "nadmorská výška: 300 - 801", "550"},  // 550.5: the tie goes to even
      {kUplands, "Vrchovina", "nadmorská výška: 301 - 802", "552"},  // 551.5
      {kLowland, "Nížina", "nadmorská výška: 300 - 800", "550"},
      // No climate row: no value on either side of the dash, and the midpoint of 0 .. 0.
      {kNoClimate, "Bez klímy", "nadmorská výška:  - ", "0"},
      {"99.99.99", "", "nadmorská výška:  - ", "0"},
  };
  // There is no NewWindow between cases, so the unknown code "99.99.99" follows kNoClimate. It is
  // not in the region list and has no climate row, so it blanks the name and gives the same empty
  // range and 0.
  for (const Case& c : cases) {
    W().Edit1->SetText(c.region);
    EXPECT_EQ(W().Label8->Caption, c.name) << c.region;
    EXPECT_EQ(W().Label19->Caption, c.range) << c.region;
    EXPECT_EQ(W().Edit2->Text(), c.altitude) << c.region;
  }
}

// With setAltitude false, the name is still written, but Label19 stays empty instead of showing
// the uplands range, and Edit2 keeps the typed 700 instead of taking 552.
TEST_F(InputFieldsTest, WithoutSettingTheAltitudeTheRangeIsBlankedAndTheAltitudeKept) {
  W().Edit2->SetText("700");
  ShowRegion(kUplands, false);
  EXPECT_EQ(W().Label8->Caption, "Vrchovina");
  EXPECT_EQ(W().Label19->Caption, "");
  EXPECT_EQ(W().Edit2->Text(), "700");
}

// Without the klima table there is neither a range nor a midpoint, so Edit2 keeps the lowland 550
// the fixture started at, not the uplands 552.
TEST_F(InputFieldsTest, WithoutItsClimateTableTheRegionKeepsItsAltitudeAndShowsNoRange) {
  Exec("DROP TABLE klima");
  ShowRegion(kUplands, true);
  EXPECT_EQ(W().Label8->Caption, "Vrchovina");
  EXPECT_EQ(W().Label19->Caption, "");
  EXPECT_EQ(W().Edit2->Text(), "550");
}

TEST_F(InputFieldsTest, TheForestTypeGivesTheSoilIndicesAndTheirClassTexts) {
  struct Case {
    const char* type;
    const char* moisture;
    const char* moistureLabel;
    const char* nutrients;
    const char* nutrientLabel;
  } cases[] = {
      {"9999", "0", "before", "0", "before"},                        // no row
      {"3306", "0", "Pôdna vlhkosť: svieža", "0", "before"},         // no nutrient class
      {"3307", "0", "before", "0", "before"},                        // moisture class 12
      {"3305", "0.5", "Pôdna vlhkosť: svieža", "0.7", "Zásobenie živinami: stredné-bohaté"},
  };
  // In the fixture rows, 3305 has moisture class 5 and nutrient class 4, 3306 has a NULL nutrient
  // class, and 3307 has moisture class 12; 9999 has no row. Both indices read "0" unless both
  // classes give a text, while 3306 still writes its moisture label.
  for (const Case& c : cases) {
    // Both labels are reset for each case, so a label the handler leaves unwritten reads "before"
    // rather than the previous type's text.
    W().Label9->Caption = W().Label10->Caption = "before";
    W().Edit6->SetText(c.type);
    EXPECT_EQ(W().Edit13->Text(), c.moisture) << c.type;
    EXPECT_EQ(W().Label9->Caption, c.moistureLabel) << c.type;
    EXPECT_EQ(W().Edit9->Text(), c.nutrients) << c.type;
    EXPECT_EQ(W().Label10->Caption, c.nutrientLabel) << c.type;
  }
}

// Each case gets a fresh window. Aspect (Edit3) or slope (Edit4) is emptied without running its
// handler, and a new altitude then leaves all of Edit7..Edit14 as they were.
TEST_F(InputFieldsTest, WithoutAspectOrSlopeNoClimateFieldIsWritten) {
  for (int emptied : {3, 4}) {
    NewWindow();
    const auto before = Climate();
    SetQuietly(W().Edit(emptied), "");
    W().Edit2->SetText("700");
    EXPECT_EQ(Climate(), before) << "Edit" << emptied;
  }
}

// The other three climate fields still take the lowland values for altitude 700.
TEST_F(InputFieldsTest, AnEmptyClimateFieldStaysEmpty) {
  SetQuietly(W().Edit12, "");
  W().Edit2->SetText("700");
  EXPECT_EQ(W().Edit12->Text(), "");
  EXPECT_EQ(W().Edit14->Text(), "435");
  EXPECT_EQ(W().Edit10->Text(), "163");
  EXPECT_EQ(W().Edit11->Text(), "17.9");
}

// The summit row makes the derived growing-season value -4.5, which the range check turns into 0.
// The direct writer call over a quiet 5 writes it again: the check's nested run plus the outer run
// make two recalculations, and the result shows a climate shift.
TEST_F(InputFieldsTest, ADerivedTemperatureBelowZeroIsCorrectedAndShowsAsAShift) {
  W().Edit1->SetText(kSummits);
  EXPECT_EQ(W().Edit12->Text(), "0");  // -4.5 derived
  SetQuietly(W().Edit12, "5");
  W().RecalculationCount = 0;
  UpdateClimateFields();
  EXPECT_EQ(W().Edit12->Text(), "0");
  EXPECT_EQ(W().RecalculationCount, 2);
  EXPECT_FALSE(ClimateShiftIsZero());
}

// Each typed text runs its handler. The altitude then rewrites Edit10, Edit11, Edit12 and Edit14
// with the lowland values for 700. Edit7 and Edit8 (gas) and Edit9 and Edit13 (soil) keep the
// typed texts.
TEST_F(InputFieldsTest, ANewAltitudeReplacesTypedSiteClimateButNotGasOrSoil) {
  const char* typed[] = {"300", "370", "0.4", "150", "15", "10", "0.4", "500"};
  for (int i = 0; i < 8; ++i) W().Edit(7 + i)->SetText(typed[i]);
  W().Edit2->SetText("700");
  EXPECT_EQ(Climate(), (std::vector<std::string>{"300", "370", "0.4", "163", "17.9", "10.3", "0.4", "435"}));
}

// With the altitude "abc", the writer writes no field, runs no recalculation and lets no exception
// out of UpdateClimateFields.
TEST_F(InputFieldsTest, AClimateWriterFailureEndsTheWritingQuietly) {
  SetQuietly(W().Edit2, "abc");
  const auto before = Climate();
  W().RecalculationCount = 0;
  UpdateClimateFields();
  EXPECT_EQ(Climate(), before);
  EXPECT_EQ(W().RecalculationCount, 0);
}

// Every sample region, over aspects, slopes and altitudes none of which a check corrects:
// the climate fields always end on the climate the site implies.
TEST(SampleSites, DerivedClimateNeverShiftsTheClimaticModifier) {
  kestrin_test::OdbcFixture odbc;
  odbc.Connect("STANOVISTE", std::string(KESTRIN_SAMPLE_DIR) + "/stanoviste.mdb");
  TKestrinForm w;
  db::TQuery regions;
  engine::RunQuery(regions, "SELECT ID_LO, NAZOV FROM LO ORDER BY ID_LO", {});
  for (regions.First(); !regions.Eof(); regions.Next()) {
    w.ZoznamID_LO.push_back(regions.FieldByName("ID_LO").AsString());
    w.ZoznamNAZOV_LO.push_back(regions.FieldByName("NAZOV").AsString());
  }
  // More than 30 regions shows that the sample's own list was read, so the walk covers all of it.
  ASSERT_GT(w.ZoznamID_LO.size(), 30u);
  w.NMVLabel = w.LabelListBox->Items.at(0);
  w.ComboBox1->Items = {"SM", "JD", "BO", "BK", "DB"};
  w.ComboBox1->ItemIndex = 0;
  const char* stand[] = {"0", "80", "0.8", "80", "24", "0.9"};
  for (int c = 0; c < 6; ++c) w.StringGrid2->Cells(c, 1) = stand[c];
  // Aspect and slope are set before the first region, and the climate fields get "0" so the
  // climate writer will fill them.
  w.Edit3->SetText("0");
  w.Edit4->SetText("0");
  w.Edit5->SetText("2017");
  w.Edit6->SetText("5301");
  for (vcl::TEdit* e : {w.Edit10, w.Edit11, w.Edit12, w.Edit14}) e->SetText("0");

  auto modifierIsOne = [&w] {
    const auto& lines = w.ListBox3->Items;
    return std::find(lines.begin(), lines.end(), "climatic modifier = 1") != lines.end();
  };
  // Each region is checked at its midpoint first, then over 3 aspects, 2 slopes and 3 altitudes,
  // which is 18 settings per region.
  for (const std::string& region : w.ZoznamID_LO) {
    w.Edit1->SetText(region);
    ASSERT_TRUE(modifierIsOne()) << region;
    for (const char* aspect : {"45", "180", "271.5"}) {
      w.Edit3->SetText(aspect);
      for (const char* slope : {"12.5", "40"}) {
        w.Edit4->SetText(slope);
        for (const char* altitude : {"0", "777", "3000"}) {
          w.Edit2->SetText(altitude);
          EXPECT_TRUE(modifierIsOne()) << region << " aspect " << aspect << " slope " << slope << " altitude "
                                       << altitude;
        }
      }
    }
  }
}
