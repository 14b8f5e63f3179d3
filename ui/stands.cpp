// The family database: the stands selected for work, their series, and the site row of the
// current stand. The navigator that would move between stands sits on a panel that is never
// shown, so the window always works on the first selected stand's first series.
#include <algorithm>
#include <ctime>
#include <set>
#include <string>

#include "data/startup_settings.h"
#include "ui/kestrin.h"

namespace {

const char* const kStandsStatement = "SELECT stand, series, filter FROM SITES ORDER BY stand, series";
const char* const kSelectedStandsStatement = "SELECT stand, filter FROM PLOTS WHERE filter=1";
const char* const kLastSeriesStatement =
    "SELECT STAND, MAX(SERIES) AS SERIA FROM SITES GROUP BY STAND HAVING STAND = :STAND";
const char* const kSitesStatement =
    "SELECT * FROM SITES WHERE stand = :STAND AND series = :SERIES ORDER BY stand, series";
const char* const kParamsStatement = "SELECT * FROM PARAMS WHERE stand = :STAND ";

// The hourglass for as long as it lives; the default cursor again however the work ends.
class HourGlass {
 public:
  HourGlass() { vcl::Screen().SetCursor(vcl::crHourGlass); }
  ~HourGlass() { vcl::Screen().SetCursor(vcl::crDefault); }
  HourGlass(const HourGlass&) = delete;
  HourGlass& operator=(const HourGlass&) = delete;
};

void SetStatement(db::TQuery& q, const std::string& database, const std::string& statement) {
  q.Close();
  q.DatabaseName = database;
  q.SQL = {statement};
  q.Params.clear();
}

// The stands a ticked filter box keeps: those whose filter column reads 1.
void ApplyStandFilter(db::TQuery& stands, bool filtered) {
  if (filtered) {
    stands.SetFilter("Filter", "1");
    stands.Filtered = true;
  } else {
    stands.SetFilter("", "");
    stands.Filtered = false;
  }
}

int CurrentYear() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_year + 1900;
}

std::string FamilyDatabase(const TKestrinForm& w) { return DsnNames.at(static_cast<size_t>(w.CloneID)); }

}  // namespace

void TKestrinForm::SeriesLink::DataChanged() {
  std::string series;
  const db::TDataSet* ds = DataSet();
  if (ds && ds->Active() && !form_.DBEdit2->DataField.empty()) {
    try {
      series = ds->FieldByName(form_.DBEdit2->DataField).AsString();
    } catch (const db::EDatabaseError&) {
      // A dataset without that column shows nothing.
    }
  }
  form_.DBEdit2->SetText(series);
}

void TKestrinForm::BindFamilyControls() {
  StandsDataSource.SetDataSet(&StandsQuery);
  seriesLink_.SetDataSource(&StandsDataSource);
  // The navigator moves the stand rows itself, then runs the window's handler.
  DBNavigator1->OnNavigate = [this](vcl::TNavigateBtn button) {
    switch (button) {
      case vcl::nbFirst: StandsQuery.First(); break;
      case vcl::nbPrior: StandsQuery.Prior(); break;
      case vcl::nbNext: StandsQuery.Next(); break;
      case vcl::nbLast: StandsQuery.Last(); break;
      default: break;
    }
  };
}

void TKestrinForm::OpenFamilyDatabase() {
  const std::string family = FamilyDatabase(*this);
  if (!Database2 || Database2->DatabaseName() != family) Database2 = std::make_unique<db::TDatabase>(family);
  Database2->Open();

  // Which stands are selected is rewritten as a whole or not at all: a failure half way
  // (a locked file, a refusing trigger) would otherwise leave SITES with some stands
  // unmarked and the others marked, and the next start would read that as the selection.
  Database2->StartTransaction();
  try {
    SetStatement(UpdateQuery, family, "UPDATE SITES SET filter = 0");
    UpdateQuery.ExecSQL();
    SetStatement(FilterQuery, family, kSelectedStandsStatement);
    FilterQuery.Open();
    SetStatement(UpdateQuery, family, "UPDATE SITES SET filter = 1 WHERE stand = ?");
    for (FilterQuery.First(); !FilterQuery.Eof(); FilterQuery.Next()) {
      UpdateQuery.Params = {db::Param::Text(FilterQuery.FieldByName("stand").AsString())};
      UpdateQuery.ExecSQL();
    }
    FilterQuery.Close();
    Database2->Commit();
  } catch (...) {
    FilterQuery.Close();
    try {
      Database2->Rollback();
    } catch (...) {
      // The failure that ended the marking is the one to report.
    }
    throw;
  }

  SetStatement(StandsQuery, family, kStandsStatement);
  StandsQuery.Open();
  ApplyStandFilter(StandsQuery, FilterBox->Checked);
  StandsQuery.First();
  FilterBox->Enabled = true;
  UpdateStandBox();
  SelectCurrentStand();

  SetStatement(LastSeriesQuery, family, kLastSeriesStatement);
  LastSeriesQuery.SetDataSource(&StandsDataSource);
  LastSeriesQuery.Open();
  SetStatement(SitesQuery, family, kSitesStatement);
  SitesQuery.SetDataSource(&StandsDataSource);
  DBEdit2->DataField = "series";
  seriesLink_.Refresh();
  SitesQuery.Open();
  SetStatement(ParamsQuery, family, kParamsStatement);
  ParamsQuery.SetDataSource(&StandsDataSource);
  ParamsQuery.Open();
}

void TKestrinForm::SelectCurrentStand() {
  const std::string stand = StandsQuery.FieldByName("stand").AsString();
  const auto at = std::find(StandBox->Items.begin(), StandBox->Items.end(), stand);
  StandBox->ItemIndex = at == StandBox->Items.end() ? -1 : static_cast<int>(at - StandBox->Items.begin());
}

void TKestrinForm::UpdateStandBox() {
  HourGlass hourGlass;
  try {
    SetStatement(StandListQuery, FamilyDatabase(*this),
                 FilterBox->Checked ? "SELECT DISTINCT SITES.stand FROM SITES WHERE filter=1"
                                    : "SELECT DISTINCT SITES.stand FROM SITES");
    StandListQuery.Open();
    StandBox->Items.clear();
    for (StandListQuery.First(); !StandListQuery.Eof(); StandListQuery.Next())
      StandBox->Items.push_back(StandListQuery.FieldByName("stand").AsString());
  } catch (...) {
    // The list stays as far as it got.
  }
}

void TKestrinForm::GoToStand(const std::string& stand) {
  HourGlass hourGlass;
  try {
    for (StandsQuery.First(); !StandsQuery.Eof(); StandsQuery.Next())
      if (StandsQuery.FieldByName("stand").AsString() == stand) return;
    StandsQuery.Last();  // no such stand: the last row
  } catch (...) {
    // The stand rows stay where they got to.
  }
}

void TKestrinForm::AktualizujData(bool altChange) { LoadSiteData(altChange); }

// Writing the window's inputs back into the family database was never needed.
void TKestrinForm::AktualizujDatabazu() {}

void TKestrinForm::LoadSiteData(bool altChange) {
  HourGlass hourGlass;
  try {
    auto column = [this](const char* name) { return SitesQuery.FieldByName(name).AsString(); };
    const bool generalized = column("inputs") == "GENERALIZED";
    for (int n = 7; n <= 14; ++n) Edit(n)->Enabled = !generalized;

    DurationEdit->SetText(column("duration"));
    Edit1->SetText(column("ecoregion"));
    ShowRegion(Edit1->Text(), altChange);
    Edit15->SetText(column("latitude"));
    Edit16->SetText(column("longitude"));
    Edit2->SetText(column("altitude"));
    Edit3->SetText(column("aspect"));
    Edit4->SetText(column("slope"));
    Edit5->SetText(column("year"));
    Edit6->SetText(column("type"));

    // Read again: the handlers above ran in between.
    if (column("inputs") == "GENERALIZED") {
      UpdateGasFields();
      UpdateSoilFields();
      // The climate writer fills only fields that hold a text.
      for (vcl::TEdit* field : {Edit10, Edit11, Edit12, Edit14}) field->SetText("0");
      UpdateClimateFields();
    } else {
      Edit7->SetText(column("N2O"));
      Edit8->SetText(column("CO2"));
      Edit9->SetText(column("nutrient"));
      Edit10->SetText(column("season"));
      Edit11->SetText(column("amplitude"));
      Edit12->SetText(column("temperature"));
      Edit13->SetText(column("moisture"));
      Edit14->SetText(column("rainfall"));
    }

    // The species of the site's table and of the stand, gathered once for a check of the
    // stand's species that the window no longer makes; the walk leaves both datasets past
    // their last row.
    std::set<std::string> species;
    for (BonityTable.First(); !BonityTable.Eof(); BonityTable.Next())
      species.insert(BonityTable.FieldByName("species").AsString());
    for (ParamsQuery.First(); !ParamsQuery.Eof(); ParamsQuery.Next())
      species.insert(ParamsQuery.FieldByName("species").AsString());
  } catch (...) {
    // What was assigned before the failure stays.
  }
}

void TKestrinForm::FilterBoxClick() {
  ApplyStandFilter(StandsQuery, FilterBox->Checked);
  UpdateStandBox();
  SelectCurrentStand();
  LoadSiteData(false);
}

void TKestrinForm::DBNavigator1Click(vcl::TNavigateBtn) {
  SelectCurrentStand();
  AktualizujData(false);
}

void TKestrinForm::StandBoxClick() {
  GoToStand(StandBox->GetTextProperty("Text"));
  AktualizujData(false);
}

void TKestrinForm::ReopenStandDatasets(const db::TBookmark& bookmark) {
  StandsQuery.Close();
  StandsQuery.Open();
  ApplyStandFilter(StandsQuery, FilterBox->Checked);
  FilterBox->Enabled = true;
  StandsQuery.GotoBookmark(bookmark);
  LastSeriesQuery.Close();
  LastSeriesQuery.Open();
  SitesQuery.Close();
  SitesQuery.Open();
}

void TKestrinForm::AddButtonClick() {
  const int lastSeries = LastSeriesQuery.FieldByName("SERIA").AsInteger();
  const std::string stand = StandBox->GetTextProperty("Text");
  const db::TBookmark bookmark = StandsQuery.GetBookmark();
  SetStatement(UpdateQuery, FamilyDatabase(*this),
               "INSERT INTO kestrinS(stand, series, duration, inputs, ecoregion, latitude, longitude, altitude, "
               "aspect, slope, year, type, N2O, CO2, nutrient, season, amplitude, temperature, moisture, "
               "rainfall, filter) VALUES(?, ?, 50, 'DETAILED', '17.01.00', 48.576, 19.137, 490, 0, 0, ?, "
               "'N3M5', 310.0, 363.0, 0.5, 150, 21, 15.3, 0.5, 432, ?)");
  UpdateQuery.Params = {db::Param::Text(stand), db::Param::Int(static_cast<int64_t>(lastSeries) + 1),
                        db::Param::Int(CurrentYear()),
                        db::Param::Text(StandsQuery.FieldByName("filter").AsString())};
  UpdateQuery.ExecSQL();
  ReopenStandDatasets(bookmark);
  AktualizujData(false);
}

void TKestrinForm::DeleteButtonClick() {
  if (MessageBox->Items.empty()) throw std::out_of_range("List index out of bounds (-1)");
  if (vcl::MessageDlg(MessageBox->Items.back(), vcl::mtConfirmation, vcl::mbYes | vcl::mbNo) != vcl::mrYes) return;
  const std::string stand = StandBox->GetTextProperty("Text");
  const std::string series = DBEdit2->Text();
  StandsQuery.Prior();
  const db::TBookmark bookmark = StandsQuery.GetBookmark();
  SetStatement(UpdateQuery, FamilyDatabase(*this), "DELETE FROM kestrinS WHERE stand = ? AND series = ?");
  UpdateQuery.Params = {db::Param::Text(stand), db::Param::Text(series)};
  UpdateQuery.ExecSQL();
  ReopenStandDatasets(bookmark);
  AktualizujData(false);
}
