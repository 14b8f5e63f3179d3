// The main window as it stands after creation, before start-up fills it.
#include <gtest/gtest.h>

#include <set>

#include "ui/kestrin.h"

using namespace vcl;

namespace {

// One expected component: its name, the text ClassName returns, and the Name of its Parent.
// Parents such as "Hazard" or "11" are notebook pages, which Components() does not list. An empty
// parent means the component must not be a TControl.
struct Node {
  const char* name;
  const char* cls;
  const char* parent;  // "" for non-visual components
};

// Tree order as the window is laid out: the stand navigator, the map half with its site
// inputs and text tables, the calculation half with its pages, the components without window.
const Node kTree[] = {
    {"Panel1", "TPanel", "KestrinForm"},       {"Label1", "TLabel", "Panel1"},
    {"StandBox", "TComboBox", "Panel1"},       {"DBNavigator1", "TDBNavigator", "Panel1"},
    {"Label20", "TLabel", "Panel1"},           {"DBEdit2", "TDBEdit", "Panel1"},
    {"Label21", "TLabel", "Panel1"},           {"DurationEdit", "TEdit", "Panel1"},
    {"FilterBox", "TCheckBox", "Panel1"},      {"Panel2", "TPanel", "KestrinForm"},
    {"Panel8", "TPanel", "Panel2"},            {"Label8", "TLabel", "Panel8"},
    {"Label19", "TLabel", "Panel8"},           {"Panel17", "TPanel", "Panel2"},
    {"btnFullExtent", "TSpeedButton", "Panel17"}, {"btnZoom", "TSpeedButton", "Panel17"},
    {"btnDrag", "TSpeedButton", "Panel17"},    {"btnSelect", "TSpeedButton", "Panel17"},
    {"edCoord", "TEdit", "Panel17"},           {"GIS", "TGIS_ViewerWnd", "Panel2"},
    {"Panel7", "TPanel", "Panel2"},            {"Label24", "TLabel", "Panel7"},
    {"Edit16", "TEdit", "Panel7"},             {"Label23", "TLabel", "Panel7"},
    {"Edit15", "TEdit", "Panel7"},             {"Label2", "TLabel", "Panel7"},
    {"Edit1", "TEdit", "Panel7"},              {"SpeedButton4", "TSpeedButton", "Panel7"},
    {"Label3", "TLabel", "Panel7"},            {"Edit2", "TEdit", "Panel7"},
    {"Label4", "TLabel", "Panel7"},            {"Edit3", "TEdit", "Panel7"},
    {"Label5", "TLabel", "Panel7"},            {"Edit4", "TEdit", "Panel7"},
    {"Label6", "TLabel", "Panel7"},            {"Edit5", "TEdit", "Panel7"},
    {"Label7", "TLabel", "Panel7"},            {"Edit6", "TEdit", "Panel7"},
    {"SpeedButton3", "TSpeedButton", "Panel7"}, {"Label9", "TLabel", "Panel7"},
    {"Label10", "TLabel", "Panel7"},           {"ListBox1", "TListBox", "Panel7"},
    {"ListBox2", "TListBox", "Panel7"},        {"Panel10", "TPanel", "Panel7"},
    {"SpeedButton6", "TSpeedButton", "Panel10"}, {"SpeedButton5", "TSpeedButton", "Panel10"},
    {"VlhkostListBox", "TListBox", "Panel7"},  {"ZivinyListBox", "TListBox", "Panel7"},
    {"LabelListBox", "TListBox", "Panel7"},    {"GrafListBox", "TListBox", "Panel7"},
    {"MessageBox", "TListBox", "Panel2"},      {"SpeciesBox", "TListBox", "Panel2"},
    {"Panel3", "TPanel", "KestrinForm"},       {"Panel9", "TPanel", "Panel3"},
    {"Label11", "TLabel", "Panel9"},           {"Edit7", "TEdit", "Panel9"},
    {"Label12", "TLabel", "Panel9"},           {"Edit8", "TEdit", "Panel9"},
    {"Label13", "TLabel", "Panel9"},           {"Edit9", "TEdit", "Panel9"},
    {"Label14", "TLabel", "Panel9"},           {"Edit10", "TEdit", "Panel9"},
    {"Label15", "TLabel", "Panel9"},           {"Edit11", "TEdit", "Panel9"},
    {"Label16", "TLabel", "Panel9"},           {"Edit12", "TEdit", "Panel9"},
    {"Label17", "TLabel", "Panel9"},           {"Edit13", "TEdit", "Panel9"},
    {"Label18", "TLabel", "Panel9"},           {"Edit14", "TEdit", "Panel9"},
    {"CiniteleBox", "TListBox", "Panel9"},     {"Panel4", "TPanel", "Panel3"},
    {"StringGrid2", "TStringGrid", "Panel4"},  {"Label25", "TLabel", "Panel4"},
    {"ComboBox1", "TComboBox", "Panel4"},      {"Label38", "TLabel", "Panel4"},
    {"Panel11", "TPanel", "Panel3"},           {"TabSet1", "TTabSet", "Panel11"},
    {"Notebook1", "TNotebook", "Panel3"},      {"Image1", "TImage", "Hazard"},
    {"Edit17", "TEdit", "Hazard"},             {"Image11", "TImage", "Hazard"},
    {"Edit27", "TEdit", "Hazard"},             {"Panel5", "TPanel", "Hazard"},
    {"Label31", "TLabel", "Panel5"},           {"Image45", "TImage", "Panel5"},
    {"Notebook2", "TNotebook", "Exposure"},    {"Image12", "TImage", "1"},
    {"Image22", "TImage", "11"},               {"Edit28", "TEdit", "Exposure"},
    {"ListBox3", "TListBox", "Exposure"},      {"Panel6", "TPanel", "Exposure"},
    {"Label32", "TLabel", "Panel6"},           {"Image46", "TImage", "Panel6"},
    {"Notebook4", "TNotebook", "Vulnerability"}, {"Image34", "TImage", "1"},
    {"Label26", "TLabel", "Vulnerability"},    {"Edit29", "TEdit", "Vulnerability"},
    {"Label27", "TLabel", "Vulnerability"},    {"Edit30", "TEdit", "Vulnerability"},
    {"ListBox4", "TListBox", "Vulnerability"}, {"Panel12", "TPanel", "Vulnerability"},
    {"Label33", "TLabel", "Panel12"},          {"Image47", "TImage", "Panel12"},
    {"Notebook3", "TNotebook", "Risk"},        {"Image23", "TImage", "1"},
    {"Label34", "TLabel", "Risk"},             {"Edit31", "TEdit", "Risk"},
    {"Label28", "TLabel", "Risk"},             {"Label35", "TLabel", "Risk"},
    {"Edit32", "TEdit", "Risk"},               {"Label29", "TLabel", "Risk"},
    {"Label36", "TLabel", "Risk"},             {"Edit33", "TEdit", "Risk"},
    {"Label30", "TLabel", "Risk"},             {"Label37", "TLabel", "Risk"},
    {"Edit34", "TEdit", "Risk"},               {"EnviBox", "TListBox", "Panel3"},
    {"Database1", "TDatabase", ""},            {"Database2", "TDatabase", ""},
    {"KlimaTable", "TTable", ""},              {"BonityTable", "TTable", ""},
    {"LOQuery", "TQuery", ""},                 {"LTQuery", "TQuery", ""},
    {"TempQuery", "TQuery", ""},               {"StandsQuery", "TQuery", ""},
    {"SitesQuery", "TQuery", ""},              {"LastSeriesQuery", "TQuery", ""},
    {"ParamsQuery", "TQuery", ""},             {"StandListQuery", "TQuery", ""},
    {"FilterQuery", "TQuery", ""},             {"UpdateQuery", "TQuery", ""},
    {"StandsDataSource", "TDataSource", ""},   {"SaveDialog1", "TSaveDialog", ""},
    {"OpenDialog1", "TOpenDialog", ""},        {"Query1", "TQuery", ""},
    {"ImageList1", "TImageList", ""},
};

// Gives the position of the first component with this name in Components() order, or -1 if there
// is none. The tree test uses the position to check order.
int IndexOf(const TForm& f, const std::string& name) {
  for (size_t i = 0; i < f.Components().size(); ++i)
    if (f.Components()[i]->Name() == name) return static_cast<int>(i);
  return -1;
}

}  // namespace

TEST(MainWindow, EveryComponentOnceWithItsClassAndParentInTreeOrder) {
  TKestrinForm w;
  std::set<std::string> names;
  // Names are checked for uniqueness first, so IndexOf's first match is the only one.
  for (auto& c : w.Components()) EXPECT_TRUE(names.insert(c->Name()).second) << "twice: " << c->Name();
  int last = -1;
  for (const Node& n : kTree) {
    SCOPED_TRACE(n.name);
    // Each node must exist and come after the previous one, so kTree must appear in Components()
    // in this order, though other components may lie between.
    const int at = IndexOf(w, n.name);
    ASSERT_GE(at, 0);
    EXPECT_GT(at, last);
    last = at;
    TComponent* c = w.Components()[at].get();
    EXPECT_EQ(c->ClassName(), n.cls);
    auto* control = dynamic_cast<TControl*>(c);
    // A non-empty parent requires a control whose Parent has that name; an empty one requires a
    // non-control.
    if (*n.parent) {
      ASSERT_NE(control, nullptr);
      ASSERT_NE(control->Parent(), nullptr);
      EXPECT_EQ(control->Parent()->Name(), n.parent);
    } else {
      EXPECT_EQ(control, nullptr);
    }
  }
  // Every edit field and picture exists; pages belong to their notebooks, not to the list.
  for (int n = 1; n <= 34; ++n) EXPECT_NE(w.FindComponent("Edit" + std::to_string(n)), nullptr) << n;
  for (int n = 1; n <= 47; ++n) EXPECT_NE(dynamic_cast<TImage*>(w.FindComponent("Image" + std::to_string(n))), nullptr) << n;
  EXPECT_EQ(w.FindComponent("Hazard"), nullptr);
  // Each of the three result notebooks holds eleven pages captioned "1" to "11", the same count as
  // AgentBox(1)..AgentBox(11).
  for (auto* nb : {w.Notebook2, w.Notebook3, w.Notebook4}) {
    ASSERT_EQ(nb->Pages().size(), 11u);
    for (int k = 1; k <= 11; ++k) EXPECT_EQ(nb->Pages()[k - 1]->Caption(), std::to_string(k));
  }
  // Notebook1's four pages pair with TabSet1's four tabs, and both start on the first.
  std::vector<std::string> pages;
  for (auto& p : w.Notebook1->Pages()) pages.push_back(p->Caption());
  EXPECT_EQ(pages, (std::vector<std::string>{"Hazard", "Exposure", "Vulnerability", "Risk"}));
  EXPECT_EQ(w.Notebook1->ActivePage(), "Hazard");
  EXPECT_EQ(w.TabSet1->TabIndex, 0);
}

TEST(MainWindow, TextsAreExact) {
  TKestrinForm w;
  EXPECT_EQ(w.Caption, "VORANT - Kestrin");
  // Texts are compared whole, so this item's trailing space and every diacritic must match
  // exactly.
  EXPECT_EQ(w.GrafListBox->Items.at(4), "hrúbka stromu (d1.3) - cm ");
  EXPECT_EQ(w.MessageBox->Items.at(0), "Chyba pripojenia na ODBC !");
  EXPECT_EQ(w.MessageBox->Items.at(2), "Chceš skutočne odstrániť poslednú sériu ?");
  EXPECT_EQ(w.EnviBox->Items.at(14), "Nebola prevedená zmena, lebo údaje boli nekorektné!");
  EXPECT_EQ(w.EnviBox->Items.at(19), "Údaje pochádzajú z východiskového stavu porastu");
  EXPECT_EQ(w.SpeciesBox->Items.size(), 30u);
  EXPECT_EQ(w.SpeciesBox->Items.at(13), "JVp");
  EXPECT_EQ(w.SpeciesBox->Items.at(29), "PT");
  EXPECT_EQ(w.CiniteleBox->Items.size(), 23u);
  EXPECT_EQ(w.CiniteleBox->Items.at(7), "činiteľ");
  EXPECT_EQ(w.EnviBox->Items.size(), 22u);
  EXPECT_EQ(w.VlhkostListBox->Items.size(), 9u);
  EXPECT_EQ(w.ZivinyListBox->Items.at(3), "stredné-bohaté");
  EXPECT_EQ(w.LabelListBox->Items, (std::vector<std::string>{"nadmorská výška:", "Pôdna vlhkosť:", "Zásobenie živinami:"}));
  EXPECT_EQ(w.TabSet1->Tabs, (std::vector<std::string>{"Ohrozenie", "Vystavenie", "Zraniteľnosť", "Riziko"}));
  // Captions are read by property name through GetTextProperty, so labels, the check box and the
  // speed button are checked alike. Label38 keeps its own name as its caption.
  const std::pair<const char*, const char*> captions[] = {
      {"Label2", "Oblasť lesov:"}, {"Label19", "nadmorská výška:"}, {"Label8", "LO:"},
      {"Label15", "Ročná tepl. amplitúda [°C]:"}, {"Label16", "Priemerná teplota vo veg. období [°C]:"},
      {"Label27", "Smerodajná odchýlka:"}, {"Label31", "Čo?"}, {"Label33", "Koľko?"}, {"Label37", "Spolu"},
      {"Label38", "Label38"}, {"FilterBox", "filtrovať"}, {"SpeedButton4", "..."}};
  for (auto& [name, text] : captions) EXPECT_EQ(w.FindComponent(name)->GetTextProperty("Caption"), text) << name;
  const std::pair<const char*, const char*> hints[] = {
      {"btnFullExtent", "Zobraziť celú mapu"}, {"btnZoom", "Zväčšiť mapu"}, {"btnDrag", "Presunúť mapu"},
      {"btnSelect", "Vybrať lesnú oblasť"}, {"SpeedButton6", "Potvrdiť výber"}, {"SpeedButton5", "Zatvoriť výber"},
      {"Image5", "Hmyz asimilačných orgánov a iný"}, {"Image10", "Ilegálne ťažby"}};
  for (auto& [name, text] : hints) EXPECT_EQ(w.FindComponent(name)->GetTextProperty("Hint"), text) << name;
  // Every TPanel among the components must have an empty caption.
  for (auto& c : w.Components())
    if (c->ClassName() == "TPanel") {
      EXPECT_EQ(c->GetTextProperty("Caption"), "") << c->Name();
    }
}

TEST(MainWindow, FlagsColoursAndFonts) {
  TKestrinForm w;
  EXPECT_EQ(w.BorderStyle, bsDialog);
  EXPECT_FALSE(w.Scaled);
  EXPECT_TRUE(w.CenterOnScreen);
  EXPECT_EQ(w.ClientWidth(), 994);
  EXPECT_EQ(w.ClientHeight(), 821);
  // TFont compares name, height, colour and bold together, with the heights negative as given.
  EXPECT_EQ(w.Font(), (TFont{"MS Sans Serif", -11, clWindowText, false}));
  EXPECT_TRUE(w.Edit1->ReadOnly);
  EXPECT_TRUE(w.Edit6->ReadOnly);
  EXPECT_FALSE(w.Edit27->ReadOnly);
  // Result fields Edit17..Edit26 and Edit28..Edit34 are read-only, while Edit27 accepts typing.
  for (int n = 17; n <= 26; ++n) EXPECT_TRUE(w.Edit(n)->ReadOnly) << n;
  for (int n = 28; n <= 34; ++n) EXPECT_TRUE(w.Edit(n)->ReadOnly) << n;
  EXPECT_TRUE(w.edCoord->ReadOnly);
  EXPECT_FALSE(w.edCoord->Enabled);
  for (auto* b : {w.btnFullExtent, w.btnZoom, w.btnDrag, w.btnSelect}) {
    EXPECT_EQ(b->Width, 23);
    EXPECT_EQ(b->Height, 22);
  }
  // btnSelect is the pressed button of group 1, matching the GIS starting in gisSelect mode;
  // btnFullExtent belongs to no group.
  EXPECT_TRUE(w.btnSelect->Down);
  EXPECT_EQ(w.btnSelect->GroupIndex, 1);
  EXPECT_EQ(w.btnFullExtent->GroupIndex, 0);
  EXPECT_TRUE(w.FilterBox->Checked);
  EXPECT_FALSE(w.FilterBox->Enabled);
  // Among Edit17..Edit27, only Edit17 starts with a flat bevel and silver colour, marking the
  // first agent.
  EXPECT_EQ(w.Edit17->BevelKind, bkFlat);
  EXPECT_EQ(w.Edit17->Color, clSilver);
  for (int n = 18; n <= 27; ++n) {
    EXPECT_EQ(w.Edit(n)->BevelKind, bkNone);
    EXPECT_EQ(w.Edit(n)->Color, clWindow);
  }
  for (auto* e : {w.Edit15, w.Edit16, w.Edit34}) EXPECT_EQ(e->Color, clCream) << e->Name();
  EXPECT_EQ(w.StringGrid2->ColCount(), 6);
  EXPECT_EQ(w.StringGrid2->RowCount(), 2);
  EXPECT_EQ(w.StringGrid2->FixedRows, 1);
  EXPECT_EQ(w.StringGrid2->FixedCols, 0);
  EXPECT_EQ(w.StringGrid2->DefaultColWidth, 80);
  EXPECT_EQ(w.StringGrid2->DefaultRowHeight, 24);
  EXPECT_EQ(w.Label8->Font(), (TFont{"MS Sans Serif", -12, clMaroon, false}));
  EXPECT_EQ(w.Label31->Font(), (TFont{"Arial", -20, clNavy, false}));
  EXPECT_EQ(w.TabSet1->Font().Name, "Tahoma");
  EXPECT_TRUE(w.Get<TLabel>("Label37")->Font().Bold);
  EXPECT_EQ(w.Get<TLabel>("Label30")->Font().Height, -16);
  // Label2 sets no font of its own, so it equals the form's font.
  EXPECT_EQ(w.Get<TLabel>("Label2")->Font(), w.Font());  // inherited
  // Non-visual components expose their settings as strings looked up by property name.
  EXPECT_EQ(w.Get<TNonVisual>("SaveDialog1")->Setting("DefaultExt"), "txt");
  EXPECT_EQ(w.Get<TNonVisual>("SaveDialog1")->Setting("Filter"), "Text file|*.txt");
  EXPECT_EQ(w.Get<TNonVisual>("StandsDataSource")->Setting("DataSet"), "StandsQuery");
  EXPECT_EQ(w.GIS->BigExtentMargin, -10);
  EXPECT_EQ(w.GIS->Mode(), gisSelect);
  // Hidden until a pick list opens; the text tables and the navigator never show.
  for (auto* c : std::initializer_list<TControl*>{w.Panel1, w.ListBox1, w.ListBox2, w.Panel10, w.MessageBox, w.EnviBox,
                                                  w.SpeciesBox, w.CiniteleBox, w.LabelListBox})
    EXPECT_FALSE(c->Visible) << c->Name();
}

TEST(MainWindow, LayoutFollowsAlignment) {
  TKestrinForm w;
  // Panel2 takes the left 500 pixels and the whole client height of 821. Panel3 fills the rest:
  // 994 - 500 = 494.
  EXPECT_EQ(w.Panel2->BoundsRect(), (TRect{0, 0, 500, 821}));
  EXPECT_EQ(w.Panel8->Top, w.Panel2->ClientRect().Top);
  EXPECT_EQ(w.Panel3->Left, 500);
  EXPECT_EQ(w.Panel3->Width, 494);
  // The map fills what the toolbar above and the site inputs below leave.
  EXPECT_EQ(w.GIS->Top, w.Panel17->Top + w.Panel17->Height);
  EXPECT_EQ(w.GIS->Top + w.GIS->Height, w.Panel7->Top);
  // edCoord ends at the right edge of the toolbar's client area.
  EXPECT_EQ(w.edCoord->Left + w.edCoord->Width, w.Panel17->ClientRect().Left + w.Panel17->ClientRect().Width);

  // Resizing Panel2 re-lays Panel3: at 470 it starts at 470 and is 994 - 470 = 524 wide.
  w.Panel2->SetWidth(470);
  EXPECT_EQ(w.Panel3->Left, 470);
  EXPECT_EQ(w.Panel3->Width, 524);

  // An open pick list with its button strip covers every input of the panel.
  w.ListBox1->SetVisible(true);
  w.Panel10->SetVisible(true);
  const TRect list = w.ListBox1->BoundsRect(), strip = w.Panel10->BoundsRect();
  EXPECT_EQ(list.Top + list.Height, strip.Top);
  // Labels, hidden controls, aligned controls and the list and strip themselves are skipped. Every
  // other control must lie within the list's left and right edges and between the list's top and
  // the strip's bottom.
  for (auto& c : w.Panel7->Controls()) {
    if (c == w.ListBox1 || c == w.Panel10 || !c->Visible || c->ClassName() == "TLabel") continue;
    if (c->Align != alNone) continue;
    EXPECT_GE(c->Top, list.Top) << c->Name();
    EXPECT_LE(c->Top + c->Height, strip.Top + strip.Height) << c->Name();
    EXPECT_GE(c->Left, list.Left) << c->Name();
    EXPECT_LE(c->Left + c->Width, list.Left + list.Width) << c->Name();
  }
  // Invisible controls take no space: hiding the strip gives the list the whole panel.
  w.Panel10->SetVisible(false);
  EXPECT_EQ(w.ListBox1->Height, w.Panel7->ClientRect().Height);
}

// A slot with a bound handler tests true, and one without, such as Label9's click or result field
// Edit28's change, tests false.
TEST(MainWindow, EverySlotIsBoundToItsNamedHandler) {
  TKestrinForm w;
  EXPECT_TRUE(static_cast<bool>(w.OnCreate));
  EXPECT_TRUE(static_cast<bool>(w.Edit15->OnChange));
  EXPECT_TRUE(static_cast<bool>(w.GIS->OnMouseDown));
  EXPECT_TRUE(static_cast<bool>(w.TabSet1->OnChange));
  EXPECT_TRUE(static_cast<bool>(w.ListBox2->OnKeyDown));
  EXPECT_TRUE(static_cast<bool>(w.Get<TLabel>("Label21")->OnClick));
  EXPECT_FALSE(static_cast<bool>(w.Label9->OnClick));
  EXPECT_FALSE(static_cast<bool>(w.Edit28->OnChange));
  // BindEvents over the window's bindings and handlers must return an empty list.
  EXPECT_TRUE(vcl::BindEvents(w.Bindings(), w.Handlers()).empty());
}
