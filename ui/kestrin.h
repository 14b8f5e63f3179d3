// The main window. It holds every input and result of the calculation as the texts of its
// fields, owns the datasets of the site and model database, and can be created without
// any display: the renderer only draws it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/calc_fields.h"
#include "platform/db/database.h"
#include "platform/vcl/components.h"
#include "platform/vcl/form_builder.h"
#include "platform/vcl/gis_viewer.h"
#include "platform/vcl/ini_file.h"
#include "ui/AboutIni.h"

class TKestrinForm : public vcl::TForm, public engine::TCalculationFields {
 public:
  // Builds the window from its description and binds its handlers. Creation runs no
  // handler; the program runs FormCreate once the window stands (DoCreate).
  TKestrinForm();
  ~TKestrinForm() override;

  // Recomputes every result from the current field texts.
  void KalkulujRisk();
  // Blanks the agent boxes, the result fields and the protocols; shows no message.
  void ErrorMessage();
  // How many times KalkulujRisk ran: for tests and benchmarks, nothing depends on it.
  long RecalculationCount = 0;

  // The handlers by name, as the window's description binds them.
  std::map<std::string, vcl::TEventHandler> Handlers();
  // The event bindings the description names, in its order.
  const std::vector<vcl::TEventBinding>& Bindings() const { return bindings_; }

  // ---- Published event handlers --------------------------------------------------------
  // Start-up and the window's own events.
  void FormCreate();
  void FormShow();
  void FormResize();
  // Input fields and their range checks.
  void Edit1Change();
  void Edit2Change();
  void Edit3Change();
  void Edit4Change();
  void Edit5Change();
  void Edit6Change();
  void Edit7Change();
  void Edit8Change();
  void Edit9Change();
  void Edit10Change();
  void Edit11Change();
  void Edit12Change();
  void Edit13Change();
  void Edit14Change();
  void DurationEditChange();
  void DetailedShapeMouseDown();
  void GeneralizedShapeMouseDown();
  // Agent selection, result pages, species, stand parameters, label toggles.
  void Edit17Click();
  void Edit18Click();
  void Edit19Click();
  void Edit20Click();
  void Edit21Click();
  void Edit22Click();
  void Edit23Click();
  void Edit24Click();
  void Edit25Click();
  void Edit26Click();
  void Edit27Click();
  void TabSet1Change(int newTab, bool& allowChange);
  void ComboBox1Change();
  void StringGrid2SetEditText(int col, int row, const std::string& value);
  void Label2Click();
  void Label3Click();
  void Label4Click();
  void Label5Click();
  void Label6Click();
  void Label7Click();
  void Label11Click();
  void Label12Click();
  void Label13Click();
  void Label14Click();
  void Label15Click();
  void Label16Click();
  void Label17Click();
  void Label18Click();
  void Label21Click();
  void Label23Click();
  void Label24Click();
  void GrafClick();
  void TabulkaClick();
  void ParametreClick();
  void CiniteleClick();
  // Pick lists.
  void SpeedButton3Click();
  void SpeedButton4Click();
  void SpeedButton5Click();
  void SpeedButton6Click();
  void ListBox1DblClick();
  void ListBox2DblClick();
  void ListBox1KeyDown(uint16_t& key, vcl::TShiftState shift);
  void ListBox2KeyDown(uint16_t& key, vcl::TShiftState shift);
  // The map.
  void GISAfterPaint();
  void GISMouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y);
  void GISMouseMove(vcl::TShiftState shift, int x, int y);
  void btnFullExtentClick();
  void btnZoomClick();
  void btnDragClick();
  void btnSelectClick();
  // Stands of the family database.
  void StandBoxClick();
  void DBNavigator1Click(vcl::TNavigateBtn button);
  void FilterBoxClick();
  void AddButtonClick();
  void DeleteButtonClick();
  // Leftovers bound to no control.
  void UlozCinitelButtonClick();
  void DetailyButtonClick();

  // ---- Controls by name ----------------------------------------------------------------
  vcl::TPanel *Panel1, *Panel2, *Panel3, *Panel4, *Panel5, *Panel6, *Panel7, *Panel8, *Panel9, *Panel10,
      *Panel11, *Panel12, *Panel17;
  vcl::TLabel *Label8, *Label19, *Label31, *Label38;
  vcl::TComboBox* StandBox;
  vcl::TDBNavigator* DBNavigator1;
  vcl::TDBEdit* DBEdit2;
  vcl::TCheckBox* FilterBox;
  vcl::TSpeedButton *btnFullExtent, *btnZoom, *btnDrag, *btnSelect;
  vcl::TSpeedButton *SpeedButton3, *SpeedButton4, *SpeedButton5, *SpeedButton6;
  vcl::TEdit* edCoord;
  vcl::TGIS_ViewerWnd* GIS;
  vcl::TListBox *ListBox1, *ListBox2;
  vcl::TListBox *VlhkostListBox, *ZivinyListBox, *LabelListBox, *GrafListBox, *MessageBox, *SpeciesBox,
      *CiniteleBox, *EnviBox;
  vcl::TTabSet* TabSet1;
  vcl::TNotebook *Notebook1, *Notebook2, *Notebook3, *Notebook4;

 // ---- Fields of the window ----------------------------------------------------------------
  // The settings file, open only while the start-up reads it.
  std::unique_ptr<vcl::TIniFile> IniFile;
  std::string NMVLabel, VlhkostLabel, ZivinyLabel;  // items of LabelListBox, set at start-up
  // Region and forest-type codes and names, in the order of ListBox1 and ListBox2.
  std::vector<std::string> ZoznamID_LO, ZoznamNAZOV_LO, ZoznamID_LT, ZoznamNAZOV_LT;
  bool Cloned = false;
  int CloneID = 0;
  std::string RunFile, ApplicationFolder, Databaza;

  // ---- The databases -----------------------------------------------------------------------
  // The connections to the site and model database and to the family database, made by the
  // start-up and kept open for the whole run.
  std::unique_ptr<db::TDatabase> Database1, Database2;
  // The family database: the stands (master), the current site row and its neighbours
  // (details that follow the current stand through StandsDataSource), and the statements
  // that mark the selected stands.
  db::TQuery StandsQuery;
  db::TDataSource StandsDataSource;
  db::TQuery SitesQuery, LastSeriesQuery, ParamsQuery, StandListQuery, FilterQuery, UpdateQuery;
  // The export of the window's texts, made by the start-up; it lives as long as the window.
  std::unique_ptr<TIniEnv> TextExport;

  // ---- Public methods of the family database ----------------------------------------------
  void AktualizujData(bool altChange);
  void AktualizujDatabazu();
  void UpdateStandBox();
  void GoToStand(const std::string& stand);

 private:
  friend class InputFieldsTest;  // the tests call the derived-field writers directly
  friend class MapWindowTest;    // and the map's layer set-up and highlight
  // Derived input fields.
  void UpdateSoilFields();
  void UpdateClimateFields();
  void UpdateGasFields();
  // The stand navigator and DBEdit2 on StandsDataSource.
  void BindFamilyControls();
  // The family database, opened once by the start-up.
  void OpenFamilyDatabase();
  // StandBox shows the stand of the current StandsQuery row, or nothing.
  void SelectCurrentStand();
  // Closes and opens the stand datasets again, back on the bookmarked stand row.
  void ReopenStandDatasets(const db::TBookmark& bookmark);
  // The stand's site row into the inputs.
  void LoadSiteData(bool altChange);
  // The map's layer of forest regions on the application folder's shapefile.
  void LoadMapLayer();
  // Pick lists.
  void CloseRegionList(bool confirm);
  void CloseForestTypeList(bool confirm);
  // The region's highlight on the map, its name and altitude range, and the altitude.
  void ShowRegion(const std::string& idLO, bool setAltitude);

  std::vector<vcl::TEventBinding> bindings_;

  // DBEdit2 shows the series of the current stand row.
  class SeriesLink : public db::TDataLink {
   public:
    explicit SeriesLink(TKestrinForm& form) : form_(form) {}
    void Refresh() { DataChanged(); }
   protected:
    void DataChanged() override;
   private:
    TKestrinForm& form_;
  };
  SeriesLink seriesLink_{*this};
};

// The one main window of the program.
extern TKestrinForm* KestrinForm;

// The main window module's clean-up at program exit.
void FinalizeKestrinUnit();
