// The widgets of the renderer, one class per kind of control.
#pragma once

#include <QWidget>

#include "platform/qt/model_view.h"

namespace kestrin_qt {

// The widget that shows a control, made as a child of parent; the map viewer's canvas comes
// from MakeMapCanvas.
ModelView* MakeView(vcl::TControl& control, FormRenderer& renderer, QWidget* parent);

}  // namespace kestrin_qt
