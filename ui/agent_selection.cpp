// Agent selection, the result pages, the window's show and resize, the species box and the
// stand-parameter grid, and the label colour toggles. None of these handlers catches: a
// failure that escapes the recalculation ends the handler and reaches the default error
// display, and what the handler had already set (marks, pages) stays.
#include <string>

#include "platform/vcl/number_text.h"
#include "ui/demo.h"
#include "ui/kestrin.h"

namespace {

// The selected agent is the look of its box: the recalculation reads it back from the
// bevels, so the marks are set before the recalculation runs.
void SelectAgent(TKestrinForm& w, int agent) {
  for (int k = 1; k <= 11; ++k) {
    vcl::TEdit* box = w.AgentBox(k);
    box->BevelKind = k == agent ? vcl::bkFlat : vcl::bkNone;
    box->Color = k == agent ? vcl::clSilver : vcl::clWhite;
  }
  // The pictures follow the selection; the page shown stays "Hazard", where the click was.
  const std::string page = std::to_string(agent);
  w.Notebook2->SetActivePage(page);
  w.Notebook3->SetActivePage(page);
  w.Notebook4->SetActivePage(page);
  w.KalkulujRisk();
}

// A label's colour only marks it for the user's eye; nothing reads it back.
void ToggleFontColor(TKestrinForm& w, const char* label) {
  auto* l = w.Get<vcl::TLabel>(label);
  vcl::TFont font = l->Font();
  font.Color = font.Color == vcl::clWindowText ? vcl::clGrayText : vcl::clWindowText;
  l->SetFont(font);
}

}  // namespace

void TKestrinForm::Edit17Click() { SelectAgent(*this, 1); }
void TKestrinForm::Edit18Click() { SelectAgent(*this, 2); }
void TKestrinForm::Edit19Click() { SelectAgent(*this, 3); }
void TKestrinForm::Edit20Click() { SelectAgent(*this, 4); }
void TKestrinForm::Edit21Click() { SelectAgent(*this, 5); }
void TKestrinForm::Edit22Click() { SelectAgent(*this, 6); }
void TKestrinForm::Edit23Click() { SelectAgent(*this, 7); }
void TKestrinForm::Edit24Click() { SelectAgent(*this, 8); }
void TKestrinForm::Edit25Click() { SelectAgent(*this, 9); }
void TKestrinForm::Edit26Click() { SelectAgent(*this, 10); }
void TKestrinForm::Edit27Click() { SelectAgent(*this, 11); }

// The tab set lets the tab move (allowChange stays as passed); only the page follows it.
void TKestrinForm::TabSet1Change(int newTab, bool&) {
  static const char* const kPages[] = {"Hazard", "Exposure", "Vulnerability", "Risk"};
  if (newTab >= 0 && newTab < 4) Notebook1->SetActivePage(kPages[newTab]);
}

// The first showing of the window: tab captions from the text table (so a translated
// table renames them), the stand's site row once more, then the about box, which this
// handler waits for.
void TKestrinForm::FormShow() {
  for (int tab = 0; tab < 4; ++tab) TabSet1->Tabs.at(tab) = EnviBox->Items.at(15 + tab);
  LoadSiteData(false);
  // The program makes the about box before the window first shows; a window shown on its
  // own (a renderer's test) has none to show.
  if (DemoForm) DemoForm->ShowModal();
}

// The map half takes half of the window's outer width less a margin, rounded to even.
void TKestrinForm::FormResize() {
  const long double half = static_cast<long double>(OuterWidth()) / 2 - 30;
  Panel2->SetWidth(static_cast<int>(vcl::Round(half)));
}

void TKestrinForm::ComboBox1Change() { KalkulujRisk(); }

// The grid has already stored the editor's text in the cell; every keystroke recalculates.
void TKestrinForm::StringGrid2SetEditText(int, int, const std::string&) { KalkulujRisk(); }

void TKestrinForm::Label2Click() { ToggleFontColor(*this, "Label2"); }
void TKestrinForm::Label3Click() { ToggleFontColor(*this, "Label3"); }
void TKestrinForm::Label4Click() { ToggleFontColor(*this, "Label4"); }
void TKestrinForm::Label5Click() { ToggleFontColor(*this, "Label5"); }
void TKestrinForm::Label6Click() { ToggleFontColor(*this, "Label6"); }
void TKestrinForm::Label7Click() { ToggleFontColor(*this, "Label7"); }
void TKestrinForm::Label11Click() { ToggleFontColor(*this, "Label11"); }
void TKestrinForm::Label12Click() { ToggleFontColor(*this, "Label12"); }
void TKestrinForm::Label13Click() { ToggleFontColor(*this, "Label13"); }
void TKestrinForm::Label14Click() { ToggleFontColor(*this, "Label14"); }
void TKestrinForm::Label15Click() { ToggleFontColor(*this, "Label15"); }
void TKestrinForm::Label16Click() { ToggleFontColor(*this, "Label16"); }
void TKestrinForm::Label17Click() { ToggleFontColor(*this, "Label17"); }
void TKestrinForm::Label18Click() { ToggleFontColor(*this, "Label18"); }
void TKestrinForm::Label21Click() { ToggleFontColor(*this, "Label21"); }
void TKestrinForm::Label23Click() { ToggleFontColor(*this, "Label23"); }
void TKestrinForm::Label24Click() { ToggleFontColor(*this, "Label24"); }

// Left from pages the window no longer has: no page of these names exists, so the notebook
// stays as it is. No control is bound to them.
void TKestrinForm::GrafClick() { Notebook1->SetActivePage("Graf"); }
void TKestrinForm::TabulkaClick() { Notebook1->SetActivePage("Tabulka"); }
void TKestrinForm::ParametreClick() { Notebook1->SetActivePage("Faktory"); }
void TKestrinForm::CiniteleClick() { Notebook1->SetActivePage("Cinitele"); }
