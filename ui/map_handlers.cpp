#include "ui/kestrin.h"

void TKestrinForm::GISAfterPaint() {}
void TKestrinForm::GISMouseDown(vcl::TMouseButton, vcl::TShiftState, int, int) {}
void TKestrinForm::GISMouseMove(vcl::TShiftState, int, int) {}
void TKestrinForm::btnFullExtentClick() {}
void TKestrinForm::btnZoomClick() {}
void TKestrinForm::btnDragClick() {}
void TKestrinForm::btnSelectClick() {}
