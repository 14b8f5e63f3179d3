#include "ui/kestrin.h"

void TKestrinForm::SpeedButton3Click() {}
void TKestrinForm::SpeedButton4Click() {}
void TKestrinForm::SpeedButton5Click() {}
void TKestrinForm::SpeedButton6Click() {}
void TKestrinForm::ListBox1DblClick() {}
void TKestrinForm::ListBox2DblClick() {}
void TKestrinForm::ListBox1KeyDown(uint16_t&, vcl::TShiftState) {}
void TKestrinForm::ListBox2KeyDown(uint16_t&, vcl::TShiftState) {}
