// The map viewer's drawing area. For now an empty canvas in the viewer's colour that passes
// mouse presses and moves to the viewer; the map itself is drawn here once the layer exists.
#pragma once

#include <QWidget>

#include "platform/qt/model_view.h"
#include "platform/vcl/gis_viewer.h"

namespace kestrin_qt {

ModelView* MakeMapCanvas(vcl::TGIS_ViewerWnd& viewer, FormRenderer& renderer, QWidget* parent);

}  // namespace kestrin_qt
