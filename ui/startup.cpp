// The start-up of the main window, in its fixed order: every assignment below runs the
// field's change handler, so the order of the steps is part of what the window ends up
// showing. Only the family database's opening and the site database's block are guarded;
// a failure anywhere else ends the start-up there and the window opens with what it has.
#include <clocale>
#include <ctime>
#include <filesystem>
#include <stdexcept>
#include <optional>
#include <string>

#include "data/command_line.h"
#include "data/paths.h"
#include "data/startup_settings.h"
#include "engine/site_data.h"
#include "platform/db/ODBCAccess.h"
#include "platform/vcl/number_text.h"
#include "platform/vcl/text_file.h"
#include "ui/Detail.h"
#include "ui/kestrin.h"

namespace {

// A file of that name (a folder, a pipe or nothing at all is none).
bool FileExists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

int CurrentYear() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_year + 1900;
}

// Opens a connection set up earlier, as the first dataset that needs it does.
void Connect(const std::unique_ptr<db::TDatabase>& database) {
  if (database) database->Open();
}

}  // namespace

void TKestrinForm::FormCreate() {
  // 1-3: the pages shown, the stand-parameter grid's headers and defaults.
  Notebook1->SetActivePage("Hazard");
  for (int col = 0; col < 6; ++col) StringGrid2->Cells(col, 0) = CiniteleBox->Items.at(static_cast<size_t>(col) + 1);
  const char* const defaults[] = {"0", "50", "0.8", "80", "20", "0.9"};
  for (int col = 0; col < 6; ++col) StringGrid2->Cells(col, 1) = "";
  for (int col = 0; col < 6; ++col) StringGrid2->Cells(col, 1) = defaults[col];
  Notebook2->SetActivePage("1");
  Notebook3->SetActivePage("1");
  Notebook4->SetActivePage("1");

  // 4-9: the settings. RunFile is empty, so the path names the folder itself and every
  // setting reads its default.
  const std::string appData = UserAppDataFolder();
  IniFile = std::make_unique<vcl::TIniFile>(appData + "/VORANT/" + RunFile);
  CloneID = 0;
  if (Cloned) CloneID = IniFile->ReadInteger("Simulacia", "Clone", 1);
  GrowthModelVariant = IniFile->ReadString("Simulacia", "Model", "VORANT") == "DORNA" ? 1 : 2;
  SelectModelCoefficients();
  // Number text never depends on the locale; the C library's conversions (the database
  // driver's among them) must not either.
  std::setlocale(LC_NUMERIC, "C");
  IniFile->ReadString("Plotfinder", "CanModify", "True");

  // 10-11: the application folder and the map of forest regions in it.
  ApplicationFolder = appData + "/VORANT";
  LoadMapLayer();

  // 12-13: the family database file: the command line's, else the setting's, else the
  // default one; each only when the file exists.
  Databaza = "";
  if (ParamCount() >= 1 && ParamStr(1) != "/clone") {
    Databaza = ParamStr(1);
    if (!FileExists(Databaza)) Databaza = "";
  } else {
    Databaza = IniFile->ReadString("Plotfinder", "File", "");
    if (!FileExists(Databaza)) Databaza = "";
  }
  if (Databaza.empty()) {
    Databaza = appData + "/VORANT/DATA/" + "vorant.mdb";
    if (!FileExists(Databaza)) Databaza = "";
  }
  IniFile.reset();

  // 14: the family database.
  if (!Databaza.empty()) {
    const std::string dsn = DsnNames.at(static_cast<size_t>(CloneID));
    if (RegisterOdbcDsn(dsn, Databaza)) {
      try {
        OpenFamilyDatabase();
      } catch (...) {
        // The stands stay closed; the start-up goes on without them.
      }
    } else {
      // Without its data source the family database cannot be opened; say why once and
      // go on, as without the file.
      vcl::Application().ShowException(std::runtime_error(
          "Cannot register the data source " + dsn + " for the family database " + Databaza + " in " +
          UserDataSourceFile() + "; the stands are not loaded."));
    }
  }

  // 15: the window's texts as they stand now.
  TextExport = TIniEnv::Create("language.ini");
  TextExport->PropToFile(this);

  // 16: the site and model database, the lists, the default inputs and the site row.
  try {
    NMVLabel = LabelListBox->Items.at(0);
    VlhkostLabel = LabelListBox->Items.at(1);
    ZivinyLabel = LabelListBox->Items.at(2);

    if (RegisterOdbcDsn(engine::kSiteDatabase, ApplicationFolder + "/stanoviste.mdb") && !Database1)
      Database1 = std::make_unique<db::TDatabase>(engine::kSiteDatabase);

    Connect(Database1);
    for (db::TTable* table : {&KlimaTable, &BonityTable}) {
      table->Close();
      table->SetFilter("", "");
      table->Filtered = false;
      table->DatabaseName = engine::kSiteDatabase;
    }
    KlimaTable.TableName = "klima";
    KlimaTable.Open();
    BonityTable.TableName = "bonity";
    BonityTable.Open();

    ZoznamID_LO.clear();
    ZoznamNAZOV_LO.clear();
    engine::RunQuery(LOQuery, "SELECT DISTINCT ID_LO, NAZOV FROM LO ORDER BY ID_LO", {});
    for (LOQuery.First(); !LOQuery.Eof(); LOQuery.Next()) {
      ZoznamID_LO.push_back(LOQuery.FieldByName("ID_LO").AsString());
      ZoznamNAZOV_LO.push_back(LOQuery.FieldByName("NAZOV").AsString());
    }
    LOQuery.Close();
    ListBox1->Items = ZoznamNAZOV_LO;
    ListBox1->ItemIndex = ListBox1->Items.empty() ? -1 : 0;

    ZoznamID_LT.clear();
    ZoznamNAZOV_LT.clear();
    LTQuery.SetFilter("", "");
    LTQuery.Filtered = false;
    engine::RunQuery(LTQuery, "SELECT DISTINCT * FROM LT ORDER BY LT", {});
    for (LTQuery.First(); !LTQuery.Eof(); LTQuery.Next()) {
      ZoznamID_LT.push_back(LTQuery.FieldByName("LT").AsString());
      ZoznamNAZOV_LT.push_back(LTQuery.FieldByName("NAZOV").AsString());
    }
    LTQuery.Close();
    ListBox2->Items = ZoznamNAZOV_LT;
    ListBox2->ItemIndex = ListBox2->Items.empty() ? -1 : 0;

    Edit1->SetText(ZoznamID_LO.empty() ? "17.01.00" : ZoznamID_LO.front());
    Edit6->SetText(ZoznamID_LT.empty() ? "3305" : ZoznamID_LT.front());
    Edit3->SetText("0");
    Edit4->SetText("0");
    Edit5->SetText(std::to_string(CurrentYear()));

    ComboBox1->Items.clear();
    for (size_t i = 0; i < 5; ++i) ComboBox1->Items.push_back(SpeciesBox->Items.at(i));
    ComboBox1->ItemIndex = 0;

    Caption = Caption + " [" + EnviBox->Items.at(19) + " " + SitesQuery.FieldByName("stand").AsString() + "]";
    Label38->Caption = EnviBox->Items.at(20);
    AktualizujData(false);
  } catch (...) {
    // The rest of the block is skipped; the window works with what it has.
  }

  // 17: the first results.
  KalkulujRisk();
}

void TKestrinForm::UlozCinitelButtonClick() {
  const std::optional<std::string> path = vcl::ExecuteSaveDialog(*Get<vcl::TNonVisual>("SaveDialog1"));
  if (!path) return;
  // Rows 0..5 of columns 0..12, each cell followed by a tab; the cells the grid does not
  // have are empty. Nothing is reported, whatever happens: a file that cannot be made (or a
  // pipe nobody reads, which must not hang the window) just gets nothing.
  std::string text;
  for (int row = 0; row <= 5; ++row) {
    for (int col = 0; col <= 12; ++col) {
      if (col < StringGrid2->ColCount() && row < StringGrid2->RowCount()) text += StringGrid2->Cells(col, row);
      text += '\t';
    }
    text += "\r\n";
  }
  vcl::SaveTextQuietly(*path, text);
}

void TKestrinForm::DetailyButtonClick() {
  if (!DetailForm) throw std::runtime_error("The detail window does not exist");
  DetailForm->Memo1->Lines = vcl::LoadLinesFromFile(ExecutableFolder() + "kalamita.txt");
  DetailForm->ShowModal();
}

void FinalizeKestrinUnit() {}
