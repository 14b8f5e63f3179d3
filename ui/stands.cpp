#include "ui/kestrin.h"

void TKestrinForm::StandBoxClick() {}
void TKestrinForm::DBNavigator1Click(vcl::TNavigateBtn) {}
void TKestrinForm::FilterBoxClick() {}
void TKestrinForm::AddButtonClick() {}
void TKestrinForm::DeleteButtonClick() {}
