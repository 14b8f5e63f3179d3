// STAND-IN, to be replaced by the family database's own LoadSiteData (the stand's site row
// into the inputs). Until then the window's show handler has something to call, and
// loading a site row changes nothing.
#include "ui/kestrin.h"

void TKestrinForm::LoadSiteData(bool) {}
