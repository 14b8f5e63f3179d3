// A headless window whose map shows a shapefile whole at 1000 x 800, for the map benchmarks.
#pragma once

#include <memory>
#include <string>

#include "platform/gis/layer.h"
#include "support/fixture.h"
#include "ui/kestrin.h"

namespace kestrin_bench {

// A headless window whose map shows the layer whole, with `chosen` in the region field. Its
// change handlers are detached: the paint reads the field, nothing else of the window.
inline std::unique_ptr<TKestrinForm> MapWindow(const std::string& shp, const std::string& chosen) {
  auto w = std::make_unique<TKestrinForm>();
  kestrin_test::DetachChangeHandlers(*w);
  w->Edit1->SetText(chosen);
  w->GIS->SetBounds(w->GIS->Left, w->GIS->Top, 1000, 800);
  auto layer = std::make_unique<gis::TGIS_LayerSHP>();
  layer->Path = shp;
  layer->Name = "LO";
  layer->Params.Area.Color = vcl::clCream;
  w->GIS->Add(std::move(layer));
  w->GIS->FullExtent();
  w->AllocateHandles();
  return w;
}

}  // namespace kestrin_bench
