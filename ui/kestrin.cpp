/*
 * Builds the main window and wires it up. The constructor sets the picture source and builds every
 * component from kKestrinFormDescription. It then fetches the controls it uses, by name, into the
 * form's pointer fields. Only after that does it bind the description's event names to the
 * closures that Handlers makes, and bind the family controls. KalkulujRisk and ErrorMessage hand
 * the whole form to the engine, which works on its field texts; KalkulujRisk also counts its runs.
 */
#include "ui/kestrin.h"

#include <string>

#include "engine/recalculation.h"
#include "ui/kestrin_layout.h"
#include "ui/pictures/pictures.h"

// Null until it is assigned elsewhere; nothing in this file sets it.
TKestrinForm* KestrinForm = nullptr;

// The name given to the base matches the name of the description's top object.
TKestrinForm::TKestrinForm() : vcl::TForm("KestrinForm") {
  // Set before the form is built, because the description names its pictures and glyphs by key
  // (agent01, full_extent and the like).
  vcl::SetPictureSource(pictures::Png);
  // Kept for BindEvents below and for Bindings(); it lists the description's event bindings in the
  // description's order.
  bindings_ = vcl::BuildForm(*this, kKestrinFormDescription);

  // Slot 0 stays null so that slot n holds the member EditN; the loop below starts at 1 and never
  // dereferences it.
  vcl::TEdit** edits[] = {nullptr, &Edit1,  &Edit2,  &Edit3,  &Edit4,  &Edit5,  &Edit6,  &Edit7,  &Edit8,
                          &Edit9,  &Edit10, &Edit11, &Edit12, &Edit13, &Edit14, &Edit15, &Edit16, &Edit17,
                          &Edit18, &Edit19, &Edit20, &Edit21, &Edit22, &Edit23, &Edit24, &Edit25, &Edit26,
                          &Edit27, &Edit28, &Edit29, &Edit30, &Edit31, &Edit32, &Edit33, &Edit34};
  // Each Get looks up a component the description named, from Edit1 through Edit34; Edit15 and
  // Edit16 are included even though no Edit15 or Edit16 handler exists.
  for (int n = 1; n <= 34; ++n) *edits[n] = Get<vcl::TEdit>("Edit" + std::to_string(n));
  DurationEdit = Get<vcl::TEdit>("DurationEdit");
  ComboBox1 = Get<vcl::TComboBox>("ComboBox1");
  StringGrid2 = Get<vcl::TStringGrid>("StringGrid2");
  ListBox3 = Get<vcl::TListBox>("ListBox3");
  ListBox4 = Get<vcl::TListBox>("ListBox4");
  Label9 = Get<vcl::TLabel>("Label9");
  Label10 = Get<vcl::TLabel>("Label10");

  // Only the panels the description holds are fetched. Panel13 to Panel16 do not exist in it, so
  // Panel17 carries its own number rather than its position.
  const std::pair<vcl::TPanel**, int> panels[] = {{&Panel1, 1},   {&Panel2, 2},   {&Panel3, 3},   {&Panel4, 4},
                                                  {&Panel5, 5},   {&Panel6, 6},   {&Panel7, 7},   {&Panel8, 8},
                                                  {&Panel9, 9},   {&Panel10, 10}, {&Panel11, 11}, {&Panel12, 12},
                                                  {&Panel17, 17}};
  for (auto [slot, n] : panels) *slot = Get<vcl::TPanel>("Panel" + std::to_string(n));
  Label8 = Get<vcl::TLabel>("Label8");
  Label19 = Get<vcl::TLabel>("Label19");
  Label31 = Get<vcl::TLabel>("Label31");
  Label38 = Get<vcl::TLabel>("Label38");
  StandBox = Get<vcl::TComboBox>("StandBox");
  DBNavigator1 = Get<vcl::TDBNavigator>("DBNavigator1");
  DBEdit2 = Get<vcl::TDBEdit>("DBEdit2");
  FilterBox = Get<vcl::TCheckBox>("FilterBox");
  btnFullExtent = Get<vcl::TSpeedButton>("btnFullExtent");
  btnZoom = Get<vcl::TSpeedButton>("btnZoom");
  btnDrag = Get<vcl::TSpeedButton>("btnDrag");
  btnSelect = Get<vcl::TSpeedButton>("btnSelect");
  SpeedButton3 = Get<vcl::TSpeedButton>("SpeedButton3");
  SpeedButton4 = Get<vcl::TSpeedButton>("SpeedButton4");
  SpeedButton5 = Get<vcl::TSpeedButton>("SpeedButton5");
  SpeedButton6 = Get<vcl::TSpeedButton>("SpeedButton6");
  edCoord = Get<vcl::TEdit>("edCoord");
  GIS = Get<vcl::TGIS_ViewerWnd>("GIS");
  ListBox1 = Get<vcl::TListBox>("ListBox1");
  ListBox2 = Get<vcl::TListBox>("ListBox2");
  VlhkostListBox = Get<vcl::TListBox>("VlhkostListBox");
  ZivinyListBox = Get<vcl::TListBox>("ZivinyListBox");
  LabelListBox = Get<vcl::TListBox>("LabelListBox");
  GrafListBox = Get<vcl::TListBox>("GrafListBox");
  MessageBox = Get<vcl::TListBox>("MessageBox");
  SpeciesBox = Get<vcl::TListBox>("SpeciesBox");
  CiniteleBox = Get<vcl::TListBox>("CiniteleBox");
  EnviBox = Get<vcl::TListBox>("EnviBox");
  TabSet1 = Get<vcl::TTabSet>("TabSet1");
  Notebook1 = Get<vcl::TNotebook>("Notebook1");
  Notebook2 = Get<vcl::TNotebook>("Notebook2");
  Notebook3 = Get<vcl::TNotebook>("Notebook3");
  Notebook4 = Get<vcl::TNotebook>("Notebook4");

  // Bound last, once every control pointer the handlers use is set. Every handler name the
  // description uses has a key in Handlers().
  vcl::BindEvents(bindings_, Handlers());
  // Attaches the stand navigator and DBEdit2 to StandsDataSource, which the description also names
  // as their DataSource.
  BindFamilyControls();
}

// Members are destroyed in reverse of their declaration order: the stand queries and data source
// go before the database connections, and the settings file goes last.
TKestrinForm::~TKestrinForm() = default;

std::map<std::string, vcl::TEventHandler> TKestrinForm::Handlers() {
  using vcl::TEventHandler;
  using vcl::TNotifyEvent;
  // Wraps a parameterless member function into a notify event. The closure holds this, so it is
  // valid only while this form lives.
  auto notify = [this](void (TKestrinForm::*m)()) { return TEventHandler(TNotifyEvent([this, m] { (this->*m)(); })); };
  // Handlers that take arguments get their own event types and forward those arguments.
  // allowChange and key pass by reference so the handler's writes reach the caller. The mouse-down
  // shape handlers, AddButtonClick, DeleteButtonClick and the other handlers the description never
  // names have no key here.
  std::map<std::string, TEventHandler> h = {
      {"FormCreate", notify(&TKestrinForm::FormCreate)},
      {"FormShow", notify(&TKestrinForm::FormShow)},
      {"FormResize", notify(&TKestrinForm::FormResize)},
      {"Edit1Change", notify(&TKestrinForm::Edit1Change)},
      {"Edit2Change", notify(&TKestrinForm::Edit2Change)},
      {"Edit3Change", notify(&TKestrinForm::Edit3Change)},
      {"Edit4Change", notify(&TKestrinForm::Edit4Change)},
      {"Edit5Change", notify(&TKestrinForm::Edit5Change)},
      {"Edit6Change", notify(&TKestrinForm::Edit6Change)},
      {"Edit7Change", notify(&TKestrinForm::Edit7Change)},
      {"Edit8Change", notify(&TKestrinForm::Edit8Change)},
      {"Edit9Change", notify(&TKestrinForm::Edit9Change)},
      {"Edit10Change", notify(&TKestrinForm::Edit10Change)},
      {"Edit11Change", notify(&TKestrinForm::Edit11Change)},
      {"Edit12Change", notify(&TKestrinForm::Edit12Change)},
      {"Edit13Change", notify(&TKestrinForm::Edit13Change)},
      {"Edit14Change", notify(&TKestrinForm::Edit14Change)},
      {"DurationEditChange", notify(&TKestrinForm::DurationEditChange)},
      {"Edit17Click", notify(&TKestrinForm::Edit17Click)},
      {"Edit18Click", notify(&TKestrinForm::Edit18Click)},
      {"Edit19Click", notify(&TKestrinForm::Edit19Click)},
      {"Edit20Click", notify(&TKestrinForm::Edit20Click)},
      {"Edit21Click", notify(&TKestrinForm::Edit21Click)},
      {"Edit22Click", notify(&TKestrinForm::Edit22Click)},
      {"Edit23Click", notify(&TKestrinForm::Edit23Click)},
      {"Edit24Click", notify(&TKestrinForm::Edit24Click)},
      {"Edit25Click", notify(&TKestrinForm::Edit25Click)},
      {"Edit26Click", notify(&TKestrinForm::Edit26Click)},
      {"Edit27Click", notify(&TKestrinForm::Edit27Click)},
      {"TabSet1Change", vcl::TTabChangeEvent([this](int t, bool& a) { TabSet1Change(t, a); })},
      {"ComboBox1Change", notify(&TKestrinForm::ComboBox1Change)},
      {"StringGrid2SetEditText",
       vcl::TSetEditTextEvent([this](int c, int r, const std::string& v) { StringGrid2SetEditText(c, r, v); })},
      {"Label2Click", notify(&TKestrinForm::Label2Click)},
      {"Label3Click", notify(&TKestrinForm::Label3Click)},
      {"Label4Click", notify(&TKestrinForm::Label4Click)},
      {"Label5Click", notify(&TKestrinForm::Label5Click)},
      {"Label6Click", notify(&TKestrinForm::Label6Click)},
      {"Label7Click", notify(&TKestrinForm::Label7Click)},
      {"Label11Click", notify(&TKestrinForm::Label11Click)},
      {"Label12Click", notify(&TKestrinForm::Label12Click)},
      {"Label13Click", notify(&TKestrinForm::Label13Click)},
      {"Label14Click", notify(&TKestrinForm::Label14Click)},
      {"Label15Click", notify(&TKestrinForm::Label15Click)},
      {"Label16Click", notify(&TKestrinForm::Label16Click)},
      {"Label17Click", notify(&TKestrinForm::Label17Click)},
      {"Label18Click", notify(&TKestrinForm::Label18Click)},
      {"Label21Click", notify(&TKestrinForm::Label21Click)},
      {"Label23Click", notify(&TKestrinForm::Label23Click)},
      {"Label24Click", notify(&TKestrinForm::Label24Click)},
      {"SpeedButton3Click", notify(&TKestrinForm::SpeedButton3Click)},
      {"SpeedButton4Click", notify(&TKestrinForm::SpeedButton4Click)},
      {"SpeedButton5Click", notify(&TKestrinForm::SpeedButton5Click)},
      {"SpeedButton6Click", notify(&TKestrinForm::SpeedButton6Click)},
      {"ListBox1DblClick", notify(&TKestrinForm::ListBox1DblClick)},
      {"ListBox2DblClick", notify(&TKestrinForm::ListBox2DblClick)},
      {"ListBox1KeyDown", vcl::TKeyEvent([this](uint16_t& k, vcl::TShiftState s) { ListBox1KeyDown(k, s); })},
      {"ListBox2KeyDown", vcl::TKeyEvent([this](uint16_t& k, vcl::TShiftState s) { ListBox2KeyDown(k, s); })},
      {"GISAfterPaint", notify(&TKestrinForm::GISAfterPaint)},
      {"GISMouseDown", vcl::TMouseEvent([this](vcl::TMouseButton b, vcl::TShiftState s, int x, int y) {
         // The button, the shift state and the viewer's coordinates pass through unchanged.
         GISMouseDown(b, s, x, y);
       })},
      {"GISMouseMove", vcl::TMouseMoveEvent([this](vcl::TShiftState s, int x, int y) { GISMouseMove(s, x, y); })},
      {"btnFullExtentClick", notify(&TKestrinForm::btnFullExtentClick)},
      {"btnZoomClick", notify(&TKestrinForm::btnZoomClick)},
      {"btnDragClick", notify(&TKestrinForm::btnDragClick)},
      {"btnSelectClick", notify(&TKestrinForm::btnSelectClick)},
      {"StandBoxClick", notify(&TKestrinForm::StandBoxClick)},
      {"DBNavigator1Click", vcl::TNavClickEvent([this](vcl::TNavigateBtn b) { DBNavigator1Click(b); })},
      {"FilterBoxClick", notify(&TKestrinForm::FilterBoxClick)},
  };
  return h;
}

void TKestrinForm::KalkulujRisk() {
  // Counted before the engine runs, so a run that throws is still counted. One typed change can
  // count several runs. For example, typing 4000 into Edit2 makes its handler write 3000; the
  // nested handler then recalculates, and the outer handler recalculates again, for two runs in
  // all.
  ++RecalculationCount;
  // Hands the whole form to the engine, which reads the inputs from the field texts and writes the
  // results back into them.
  engine::KalkulujRisk(*this);
}

// Unlike KalkulujRisk, this leaves RecalculationCount unchanged.
void TKestrinForm::ErrorMessage() { engine::ErrorMessage(*this); }
