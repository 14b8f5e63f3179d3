// The map's layer of forest regions, set up once at start-up.
#include <memory>

#include "platform/gis/layer.h"
#include "ui/kestrin.h"

// A layer file that cannot be read fails here with one exception naming the file and its
// fault; the map then holds no layer and the mouse handlers stay idle.
void TKestrinForm::LoadMapLayer() {
  auto layer = std::make_unique<gis::TGIS_LayerSHP>();
  layer->Path = ApplicationFolder + "/stanoviste.shp";
  layer->Name = "LO";
  layer->Params.Area.Color = vcl::clCream;
  GIS->Add(std::move(layer));
  btnSelect->SetDown(true);
  GIS->SetMode(vcl::gisSelect);
  GIS->FullExtent();
}
