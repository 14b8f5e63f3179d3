#include "ui/kestrin.h"

void TKestrinForm::Edit1Change() {}
void TKestrinForm::Edit2Change() {}
void TKestrinForm::Edit3Change() {}
void TKestrinForm::Edit4Change() {}
void TKestrinForm::Edit5Change() {}
void TKestrinForm::Edit6Change() {}
void TKestrinForm::Edit7Change() {}
void TKestrinForm::Edit8Change() {}
void TKestrinForm::Edit9Change() {}
void TKestrinForm::Edit10Change() {}
void TKestrinForm::Edit11Change() {}
void TKestrinForm::Edit12Change() {}
void TKestrinForm::Edit13Change() {}
void TKestrinForm::Edit14Change() {}
void TKestrinForm::DurationEditChange() {}
void TKestrinForm::DetailedShapeMouseDown() {}
void TKestrinForm::GeneralizedShapeMouseDown() {}
