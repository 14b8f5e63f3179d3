// STAND-IN, to be replaced by the map's own LoadMapLayer: the layer of forest regions on
// ApplicationFolder + "/stanoviste.shp" added to the map GIS, btnSelect pressed, select mode
// and the full extent. Until then the start-up's map step does nothing.
#include "ui/kestrin.h"

void TKestrinForm::LoadMapLayer() {}
