// The map viewer's drawing area: the map's picture kept as an image, painted anew from the
// event loop when the view has changed and patched shape by shape when the window's handlers
// recolour a region; mouse presses, moves, releases and Esc go to the viewer; the viewer's
// hint shows at once where the window asks.
#pragma once

#include <QImage>
#include <QPainter>
#include <QWidget>

#include "platform/gis/viewer.h"
#include "platform/qt/model_view.h"
#include "platform/vcl/gis_viewer.h"

namespace kestrin_qt {

ModelView* MakeMapCanvas(vcl::TGIS_ViewerWnd& viewer, FormRenderer& renderer, QWidget* parent);

// The whole picture of the map into an image of the map's client size: the background, then
// every shape of every layer in the colour it is shown in.
void DrawMapPicture(QImage& image, const gis::TViewerState& map, const QColor& background);
// One shape in its shown colour, with its outline; returns the pixels it covers.
QRect DrawMapShape(QPainter& painter, const gis::TViewerState& map, const gis::TGIS_Shape& shape);

}  // namespace kestrin_qt
