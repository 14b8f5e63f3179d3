#include "ui/kestrin.h"

void TKestrinForm::Edit17Click() {}
void TKestrinForm::Edit18Click() {}
void TKestrinForm::Edit19Click() {}
void TKestrinForm::Edit20Click() {}
void TKestrinForm::Edit21Click() {}
void TKestrinForm::Edit22Click() {}
void TKestrinForm::Edit23Click() {}
void TKestrinForm::Edit24Click() {}
void TKestrinForm::Edit25Click() {}
void TKestrinForm::Edit26Click() {}
void TKestrinForm::Edit27Click() {}
void TKestrinForm::TabSet1Change(int, bool&) {}
void TKestrinForm::FormShow() {}
void TKestrinForm::FormResize() {}
void TKestrinForm::ComboBox1Change() {}
void TKestrinForm::StringGrid2SetEditText(int, int, const std::string&) {}
void TKestrinForm::Label2Click() {}
void TKestrinForm::Label3Click() {}
void TKestrinForm::Label4Click() {}
void TKestrinForm::Label5Click() {}
void TKestrinForm::Label6Click() {}
void TKestrinForm::Label7Click() {}
void TKestrinForm::Label11Click() {}
void TKestrinForm::Label12Click() {}
void TKestrinForm::Label13Click() {}
void TKestrinForm::Label14Click() {}
void TKestrinForm::Label15Click() {}
void TKestrinForm::Label16Click() {}
void TKestrinForm::Label17Click() {}
void TKestrinForm::Label18Click() {}
void TKestrinForm::Label21Click() {}
void TKestrinForm::Label23Click() {}
void TKestrinForm::Label24Click() {}
void TKestrinForm::GrafClick() {}
void TKestrinForm::TabulkaClick() {}
void TKestrinForm::ParametreClick() {}
void TKestrinForm::CiniteleClick() {}
