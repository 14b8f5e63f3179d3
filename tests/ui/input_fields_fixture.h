// A headless main window with its change handlers bound, on a small site database whose
// regions differ just where the input fields' cascades show it: two regions with the same
// altitude midpoint, one whose midpoint is a tie the other way, one too cold for the
// temperature field's range, and a region code without a climate row.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "support/fixture.h"
#include "ui/kestrin.h"

// Region codes of the fixture, with their reference altitudes.
inline const std::string kLowland = "01.01.00";  // 300 .. 800, midpoint 550
inline const std::string kHills = "02.01.00";    // 300 .. 801, midpoint 550.5 -> 550
inline const std::string kUplands = "03.01.00";  // 301 .. 802, midpoint 551.5 -> 552
inline const std::string kSummits = "04.01.00";  // growing season below 0 degrees
inline const std::string kNoClimate = "05.01.00";  // in the region list, no climate row

class InputFieldsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ifstream in(std::string(KESTRIN_SOURCE_DIR) + "/sample/stanoviste_schema.sql");
    std::stringstream schema;
    schema << in.rdbuf();
    path_ = odbc_.MakeFile("stanoviste.mdb", schema.str() + kRows);
    odbc_.Connect("STANOVISTE", path_);
    NewWindow();
  }

  // A new window, brought by its own handlers to the lowland region at its midpoint, aspect
  // 0, slope 30, year 2017, forest type 3305 (moisture class 5, nutrient class 4), every
  // climate field holding its derived text; spruce, fire marked.
  void NewWindow() {
    form_ = std::make_unique<TKestrinForm>();
    TKestrinForm& w = *form_;
    w.ComboBox1->Items = {"SM", "JD", "BO", "BK", "DB"};
    w.ComboBox1->ItemIndex = 0;
    const char* grid[] = {"0", "50", "0.8", "80", "20", "0.9"};
    for (int c = 0; c < 6; ++c) w.StringGrid2->Cells(c, 1) = grid[c];
    for (int k = 1; k <= 11; ++k) w.AgentBox(k)->BevelKind = k == 8 ? vcl::bkFlat : vcl::bkNone;
    // The region lists and the altitude caption, as start-up fills them.
    w.ZoznamID_LO = {kLowland, kHills, kUplands, kSummits, kNoClimate};
    w.ZoznamNAZOV_LO = {"Nížina", "Pahorkatina", "Vrchovina", "Hole", "Bez klímy"};
    w.NMVLabel = w.LabelListBox->Items.at(0);

    w.Edit3->SetText("0");
    w.Edit4->SetText("30");
    w.Edit5->SetText("2017");
    w.Edit6->SetText("3305");
    // The climate writer fills only fields that hold a text.
    for (vcl::TEdit* e : {w.Edit10, w.Edit11, w.Edit12, w.Edit14}) e->SetText("0");
    w.Edit1->SetText(kLowland);
    w.RecalculationCount = 0;
  }

  TKestrinForm& W() { return *form_; }
  void Exec(const std::string& sql) { kestrin_test::ExecSql(path_, sql); }

  // Sets a text without running the field's handler, as a state to start from.
  void SetQuietly(vcl::TEdit* field, const std::string& text) {
    auto handler = std::move(field->OnChange);
    field->OnChange = nullptr;
    field->SetText(text);
    field->OnChange = std::move(handler);
  }

  // The texts of Edit7 .. Edit14.
  std::vector<std::string> Climate() {
    std::vector<std::string> texts;
    for (int n = 7; n <= 14; ++n) texts.push_back(W().Edit(n)->Text());
    return texts;
  }
  // Everything the recalculation writes.
  std::string Results() {
    std::string s;
    for (int n = 17; n <= 34; ++n) s += W().Edit(n)->Text() + "|";
    for (const auto& line : W().ListBox3->Items) s += line + "\n";
    for (const auto& line : W().ListBox4->Items) s += line + "\n";
    return s;
  }
  bool ClimateShiftIsZero() {
    const auto& lines = W().ListBox3->Items;
    return std::find(lines.begin(), lines.end(), "climatic modifier = 1") != lines.end();
  }

  // The private writers, called directly.
  void UpdateSoilFields() { W().UpdateSoilFields(); }
  void UpdateClimateFields() { W().UpdateClimateFields(); }
  void UpdateGasFields() { W().UpdateGasFields(); }
  void ShowRegion(const std::string& id, bool setAltitude) { W().ShowRegion(id, setAltitude); }

 private:
  static constexpr const char* kRows = R"SQL(
INSERT INTO LO VALUES ('01.01.00', 'Nížina', 1), ('02.01.00', 'Pahorkatina', 1), ('03.01.00', 'Vrchovina', 1),
  ('04.01.00', 'Hole', 1), ('05.01.00', 'Bez klímy', 1);
INSERT INTO klima VALUES
  ('01.01.00', 300, 800, 14, 10, 300, 500, 200, 160, 20, 18, 4, 5),
  ('02.01.00', 300, 801, 15, 11, 320, 520, 210, 170, 21, 19, 4, 5),
  ('03.01.00', 301, 802, 13, 9, 280, 480, 190, 150, 19, 17, 4, 5),
  ('04.01.00', 300, 800, -2, -6, 300, 500, 100, 80, 20, 18, 8, 9);
INSERT INTO LT VALUES ('3305', 'Bukové dúbravy', 5, 7, 5, 4), ('3306', 'Bez triedy živín', 5, 7, 5, NULL),
  ('3307', 'Mimo tabuľky', 5, 7, 12, 3);
INSERT INTO a_selekcia VALUES ('SM', 1, 'WIND', 50), ('SM', 1, 'STEMINSECT', 30), ('SM', 1, 'FIRE', 20);
INSERT INTO b_klasifikacia VALUES (1, 'SM', 'FIRE', 7, 20, 40, 5, 5, 180, 50, 80, 0.8, 80, 24, 0.9);
INSERT INTO e_scores VALUES ('SM', 'FIRE', 1, 0, 0, 0, 0, 0, 0, 0, 0);
)SQL";

  kestrin_test::OdbcFixture odbc_;
  std::string path_;
  std::unique_ptr<TKestrinForm> form_;
};
