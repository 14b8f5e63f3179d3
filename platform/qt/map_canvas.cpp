#include "platform/qt/map_canvas.h"

#include <QMouseEvent>
#include <QPainter>

#include "platform/qt/renderer.h"

namespace kestrin_qt {

namespace {

vcl::TMouseButton ModelButton(Qt::MouseButton button) {
  switch (button) {
    case Qt::RightButton: return vcl::mbRight;
    case Qt::MiddleButton: return vcl::mbMiddle;
    default: return vcl::mbLeft;
  }
}

class MapCanvas : public View<QWidget, vcl::TGIS_ViewerWnd> {
 public:
  MapCanvas(vcl::TGIS_ViewerWnd& viewer, FormRenderer& renderer, QWidget* parent) : View(viewer, renderer, parent) {
    setMouseTracking(true);
  }
  void Sync() override {
    SyncControl(*this, m_, QPalette::WindowText);
    SetRole(*this, QPalette::Window, ToQColor(m_.Color));
  }

 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), palette().color(QPalette::Window)); }
  void mousePressEvent(QMouseEvent* e) override {
    const QPoint at = e->position().toPoint();
    r_.Dispatch([&] { m_.MouseDown(ModelButton(e->button()), ShiftState(e->modifiers(), e->buttons()), at.x(), at.y()); });
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    const QPoint at = e->position().toPoint();
    r_.Dispatch([&] { m_.MouseMove(ShiftState(e->modifiers(), e->buttons()), at.x(), at.y()); });
  }
};

}  // namespace

ModelView* MakeMapCanvas(vcl::TGIS_ViewerWnd& viewer, FormRenderer& renderer, QWidget* parent) {
  return new MapCanvas(viewer, renderer, parent);
}

}  // namespace kestrin_qt
