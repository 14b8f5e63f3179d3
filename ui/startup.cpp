#include "ui/kestrin.h"

void TKestrinForm::FormCreate() {}
void TKestrinForm::UlozCinitelButtonClick() {}
void TKestrinForm::DetailyButtonClick() {}
