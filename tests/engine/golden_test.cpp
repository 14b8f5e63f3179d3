// Whole recalculations on the sample database, compared line by line with readable
// expected-output files. Each case file names the window's inputs; "derived" stands for
// the text the site and year imply (what the window's climate fields hold until the user
// types over them). KESTRIN_UPDATE_GOLDEN=1 rewrites the expected files.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/site_derivation.h"
#include "platform/vcl/number_text.h"
#include "support/fixture.h"
#include "ui/kestrin.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

const fs::path kGoldenDir = fs::path(KESTRIN_SOURCE_DIR) / "tests/engine/golden";

// Reads "name = value" lines, skipping blank and '#' lines. The value starts three characters
// after " =", and a later duplicate name overwrites the earlier one. A line without " =" records a
// failure and reading goes on; a missing file gives an empty map.
std::map<std::string, std::string> ReadCase(const fs::path& file) {
  std::map<std::string, std::string> values;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const auto eq = line.find(" =");
    if (eq == std::string::npos) {
      ADD_FAILURE() << file << ": no '=' in: " << line;
      continue;
    }
    // For "Edit7 =" (size 7, eq 5) eq + 3 is 8, past the end, so the value is empty instead of a
    // substr past the end.
    values[line.substr(0, eq)] = eq + 3 <= line.size() ? line.substr(eq + 3) : "";
  }
  return values;
}

std::string Text(Ext v) { return vcl::FloatToStr(v); }

// The climate texts the site and year imply, with the roundings the window uses.
std::string Derived(TKestrinForm& w, int edit) {
  const Ext altitude = vcl::StrToFloat(w.Edit2->Text()), aspect = vcl::StrToFloat(w.Edit3->Text()),
            slope = vcl::StrToFloat(w.Edit4->Text());
  switch (edit) {
    case 7: return Text(vcl::RoundTo(N2OConcentration(vcl::StrToInt(w.Edit5->Text())), 1));
    case 8: return Text(vcl::RoundTo(CO2Concentration(vcl::StrToInt(w.Edit5->Text())), 1));
    // The class getters read the forest type that OpenForestType has just opened, so the open must
    // come first.
    case 9: OpenForestType(w, w.Edit6->Text()); return Text(NutrientIndex(GetTrofnost(w)));
    case 13: OpenForestType(w, w.Edit6->Text()); return Text(MoistureIndex(GetVlhkost(w)));
  }
  OpenKlimaForRegion(w, w.Edit1->Text());
  switch (edit) {
    case 10: return Text(vcl::RoundTo(AspectCorrectSeasonDays(SeasonDaysAtAltitude(w, altitude), slope, aspect), 0));
    case 11: return Text(vcl::RoundTo(AspectCorrectAmplitude(AmplitudeAtAltitude(w, altitude), slope, aspect), 1));
    case 12: return Text(vcl::RoundTo(AspectCorrectTemperature(TemperatureAtAltitude(w, altitude), slope, aspect), 1));
    default: return Text(vcl::RoundTo(AspectCorrectPrecipitation(PrecipitationAtAltitude(w, altitude), slope, aspect), 0));
  }
}

// Result boxes 17 to 34 first, then both protocol lists under their own headers.
std::string Dump(TKestrinForm& w) {
  std::ostringstream out;
  for (int n = 17; n <= 34; ++n) out << "Edit" << n << " = " << w.Edit(n)->Text() << "\n";
  out << "[ListBox3]\n";
  for (const auto& line : w.ListBox3->Items) out << line << "\n";
  out << "[ListBox4]\n";
  for (const auto& line : w.ListBox4->Items) out << line << "\n";
  return out.str();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class Golden : public ::testing::TestWithParam<std::string> {};

}  // namespace

TEST_P(Golden, WindowTextsMatchTheExpectedFile) {
  kestrin_test::OdbcFixture odbc;
  odbc.Connect("STANOVISTE", std::string(KESTRIN_SAMPLE_DIR) + "/stanoviste.mdb");
  TKestrinForm w;
  kestrin_test::DetachChangeHandlers(w);
  w.ComboBox1->Items = {"SM", "JD", "BO", "BK", "DB"};

  const fs::path caseFile = kGoldenDir / (GetParam() + ".case");
  auto values = ReadCase(caseFile);
  // Edits 1 to 6 are set before 7 to 14 because Derived reads the site and year from them.
  for (int n = 1; n <= 6; ++n) w.Edit(n)->SetText(values["Edit" + std::to_string(n)]);
  for (int n = 7; n <= 14; ++n) {
    const std::string v = values["Edit" + std::to_string(n)];
    w.Edit(n)->SetText(v == "derived" ? Derived(w, n) : v);
  }
  w.ComboBox1->ItemIndex = vcl::StrToInt(values["species"]) - 1;
  // The stand value holds the six whitespace-separated cells of grid row 1, columns 0 to 5.
  std::istringstream grid(values["stand"]);
  for (int c = 0; c < 6; ++c) grid >> w.StringGrid2->Cells(c, 1);
  const int agent = vcl::StrToInt(values["agent"]);
  // Only the box of the case's agent is marked; an agent outside 1 to 11 marks none.
  for (int k = 1; k <= 11; ++k) w.AgentBox(k)->BevelKind = k == agent ? vcl::bkFlat : vcl::bkNone;

  w.KalkulujRisk();
  std::ostringstream inputs;
  // The climate texts actually used are written as '#' lines, so a derived value that changes
  // shows up as a diff.
  for (int n = 7; n <= 14; ++n) inputs << "# Edit" << n << " = " << w.Edit(n)->Text() << "\n";
  const std::string actual = inputs.str() + Dump(w);

  const fs::path expectedFile = kGoldenDir / (GetParam() + ".expected");
  // In update mode the file is rewritten from this run and the comparison is skipped.
  if (std::getenv("KESTRIN_UPDATE_GOLDEN")) {
    std::ofstream(expectedFile) << actual;
    GTEST_SKIP() << "rewrote " << expectedFile;
  }
  std::ifstream in(expectedFile);
  ASSERT_TRUE(in) << "missing " << expectedFile;
  std::stringstream expected;
  expected << in.rdbuf();
  const auto want = Lines(expected.str()), got = Lines(actual);
  // Compares up to the longer list, with "<no line>" standing in for a missing line, so extra or
  // missing lines each fail at their own number.
  for (size_t i = 0; i < std::max(want.size(), got.size()); ++i) {
    const std::string w1 = i < want.size() ? want[i] : "<no line>", g1 = i < got.size() ? got[i] : "<no line>";
    EXPECT_EQ(g1, w1) << "line " << i + 1 << " of " << expectedFile.filename();
  }
}

namespace {
// Sorted stems of the .case files, so the suite's order doesn't depend on directory iteration.
std::vector<std::string> Cases() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(kGoldenDir))
    if (entry.path().extension() == ".case") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}
}  // namespace

// The stem becomes the test name, so case file names must be valid gtest names.
INSTANTIATE_TEST_SUITE_P(SampleDatabase, Golden, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param; });
