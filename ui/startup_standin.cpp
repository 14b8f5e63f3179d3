// STAND-IN FOR THE PROGRAM'S START-UP: see startup_standin.h.
#include "ui/startup_standin.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <stdexcept>
#include <utility>
#include <vector>

#include "data/ODBCAccess.h"
#include "engine/derived_climate.h"
#include "engine/site_derivation.h"
#include "platform/vcl/number_text.h"
#include "ui/kestrin.h"

// The first of APPDATA and XDG_DATA_HOME that is set and non-empty wins; with neither, HOME plus
// /.local/share, and with HOME unset as well the result is just "/.local/share".
std::string ApplicationDataFolder() {
  if (const char* v = std::getenv("APPDATA"); v && *v) return v;
  if (const char* v = std::getenv("XDG_DATA_HOME"); v && *v) return v;
  const char* home = std::getenv("HOME");
  return std::string(home ? home : "") + "/.local/share";
}

namespace {

using engine::Ext;

// Number text for an input field, made by the platform's float-to-text conversion.
std::string Text(Ext v) { return vcl::FloatToStr(v); }

// Codes and names of every row of a statement's result, in its order.
void ReadList(db::TQuery& q, const std::string& statement, const std::string& codeColumn,
              std::vector<std::string>& codes, std::vector<std::string>& names) {
  // Both lists are emptied before the query runs, so a failing query leaves them empty rather than
  // holding an earlier read; codes[i] and names[i] always come from the same row.
  codes.clear();
  names.clear();
  engine::RunQuery(q, statement, {});
  for (q.First(); !q.Eof(); q.Next()) {
    codes.push_back(q.FieldByName(codeColumn).AsString());
    names.push_back(q.FieldByName("NAZOV").AsString());
  }
  q.Close();
}

// Calendar year in local time; tm_year counts from 1900, so 125 gives 2025.
int CurrentYear() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_year + 1900;
}

}  // namespace

void StartupStandIn(TKestrinForm& w, const std::string& applicationFolder,
                    std::unique_ptr<db::TDatabase>& connection) {
  // The file must exist as a regular file before the data source is registered, so a missing
  // database throws here.
  const std::string file = applicationFolder + "/stanoviste.mdb";
  if (!std::filesystem::is_regular_file(file))
    throw std::runtime_error("The site and model database " + file + " does not exist");
  if (!RegisterOdbcDsn(engine::kSiteDatabase, file))
    throw std::runtime_error("Cannot register the data source " + engine::kSiteDatabase + " for " + file);
  // Replaces whatever connection the caller held; the caller's pointer keeps this one open after
  // the function returns.
  connection = std::make_unique<db::TDatabase>(engine::kSiteDatabase);
  connection->Open();

  w.Notebook1->SetActivePage("Hazard");
  for (auto* nb : {w.Notebook2, w.Notebook3, w.Notebook4}) nb->SetActivePage("1");
  // The header row takes CiniteleBox items 1..6, skipping item 0; at() throws if that list has
  // fewer than seven items.
  for (int c = 0; c < 6; ++c) w.StringGrid2->Cells(c, 0) = w.CiniteleBox->Items.at(c + 1);
  const char* const defaults[] = {"0", "50", "0.8", "80", "20", "0.9"};
  for (int c = 0; c < 6; ++c) w.StringGrid2->Cells(c, 1) = defaults[c];

  // The label texts, and the region and forest-type lists the pick lists and the map read.
  w.NMVLabel = w.LabelListBox->Items.at(0);
  w.VlhkostLabel = w.LabelListBox->Items.at(1);
  w.ZivinyLabel = w.LabelListBox->Items.at(2);
  ReadList(w.LOQuery, "SELECT DISTINCT ID_LO, NAZOV FROM LO ORDER BY ID_LO", "ID_LO", w.ZoznamID_LO, w.ZoznamNAZOV_LO);
  w.ListBox1->Items = w.ZoznamNAZOV_LO;
  w.ListBox1->ItemIndex = 0;
  ReadList(w.LTQuery, "SELECT DISTINCT * FROM LT ORDER BY LT", "LT", w.ZoznamID_LT, w.ZoznamNAZOV_LT);
  w.ListBox2->Items = w.ZoznamNAZOV_LT;
  w.ListBox2->ItemIndex = 0;
  // Empty lists fall back to fixed region and forest-type codes, so the later lookups always get a
  // code.
  const std::string region = w.ZoznamID_LO.empty() ? "17.01.00" : w.ZoznamID_LO.front();
  const std::string forestType = w.ZoznamID_LT.empty() ? "3305" : w.ZoznamID_LT.front();
  engine::OpenKlimaForRegion(w, region);
  const Ext nmv1 = engine::ReadFloat(w.KlimaTable, "NMV1"), nmv2 = engine::ReadFloat(w.KlimaTable, "NMV2");
  w.Edit1->SetText(region);
  // Altitude is the rounded mean of the region's NMV1 and NMV2; for example, 400 and 600 give 500.
  w.Edit2->SetText(std::to_string(vcl::Round((nmv1 + nmv2) / 2)));
  w.Edit6->SetText(forestType);
  w.Edit3->SetText("0");
  w.Edit4->SetText("0");
  w.Edit5->SetText(std::to_string(CurrentYear()));

  // The first five species; SpeciesBox must hold at least five items.
  w.ComboBox1->Items.assign(w.SpeciesBox->Items.begin(), w.SpeciesBox->Items.begin() + 5);
  w.ComboBox1->ItemIndex = 0;

  // The climate the site and the year imply, as the derived fields show it. The inputs'
  // own handlers may have written some of these already; the same text runs nothing.
  const int year = vcl::StrToInt(w.Edit5->Text());
  const Ext altitude = vcl::StrToFloat(w.Edit2->Text()), aspect = vcl::StrToFloat(w.Edit3->Text()),
            slope = vcl::StrToFloat(w.Edit4->Text());
  w.Edit7->SetText(Text(engine::GasConcentration(engine::cvN2O, year)));
  w.Edit8->SetText(Text(engine::GasConcentration(engine::cvCO2, year)));
  // The forest type's row is opened before the nutrient and moisture classes are read.
  engine::OpenForestType(w, forestType);
  const int nutrients = engine::GetTrofnost(w), moisture = engine::GetVlhkost(w);
  w.Edit9->SetText(Text(engine::NutrientIndex(nutrients)));
  w.Edit13->SetText(Text(engine::MoistureIndex(moisture)));
  const std::pair<vcl::TEdit*, engine::TClimateValue> site[] = {{w.Edit10, engine::cvSeasonDays},
                                                                {w.Edit11, engine::cvAmplitude},
                                                                {w.Edit12, engine::cvTemperature},
                                                                {w.Edit14, engine::cvPrecipitation}};
  // All four climate fields use the same altitude, slope and aspect, which were read once above,
  // so a handler that changes those fields mid-loop does not alter the later values.
  for (auto [field, value] : site) {
    engine::OpenKlimaForRegion(w, region);  // a handler run by the previous field may have moved it
    field->SetText(Text(engine::SiteClimate(w, value, altitude, slope, aspect)));
  }

  // One recalculation, after every input holds its value.
  w.KalkulujRisk();
}
