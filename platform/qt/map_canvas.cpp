#include "platform/qt/map_canvas.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPainterPath>
#include <QToolTip>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/qt/renderer.h"

namespace kestrin_qt {

namespace {

// Region borders.
const QColor kOutline(0, 0, 0);
// Rings are clipped to the client area widened by this many pixels, so that no clipped edge
// shows and the painter never meets the huge coordinates of a deep zoom.
constexpr double kClipMargin = 8;

vcl::TMouseButton ModelButton(Qt::MouseButton button) {
  switch (button) {
    case Qt::RightButton: return vcl::mbRight;
    case Qt::MiddleButton: return vcl::mbMiddle;
    default: return vcl::mbLeft;
  }
}

QColor ShapeColor(const gis::TViewerState& map, const gis::TGIS_Shape& shape) {
  const std::optional<gis::TColor> shown = map.ShownColor(shape);
  return ToQColor(shown ? *shown : shape.Layer().Params.Area.Color);
}

// A rectangle of the map plane: the client area widened by the margin.
struct ClipBox {
  double xMin, yMin, xMax, yMax;
};

// The point at the parameter t between a and b; finite for finite a and b, since each term is
// at most the larger of them.
double Lerp(double a, double b, double t) { return a * (1 - t) + b * t; }
// How far x lies from a towards b, halves first so that no difference overflows.
double Fraction(double a, double b, double x) { return (x / 2 - a / 2) / (b / 2 - a / 2); }

// One ring clipped to the box, side by side, in map coordinates (the box is convex, so the
// ring's inside within the box stays as it was). Whatever the zoom, the points that remain
// lie within a few pixels of the client area.
std::vector<gis::TGIS_Point> ClipRing(std::vector<gis::TGIS_Point> ring, const ClipBox& box) {
  using P = gis::TGIS_Point;
  auto clip = [&](auto inside, auto cross) {
    std::vector<P> out;
    out.reserve(ring.size() + 4);
    for (size_t i = 0; i < ring.size(); ++i) {
      const P& a = ring[i];
      const P& b = ring[(i + 1) % ring.size()];
      const bool ina = inside(a), inb = inside(b);
      if (ina) out.push_back(a);
      if (ina != inb) out.push_back(cross(a, b));
    }
    ring.swap(out);
  };
  auto atX = [](const P& a, const P& b, double x) { return P{x, Lerp(a.Y, b.Y, Fraction(a.X, b.X, x))}; };
  auto atY = [](const P& a, const P& b, double y) { return P{Lerp(a.X, b.X, Fraction(a.Y, b.Y, y)), y}; };
  clip([&](const P& p) { return p.X >= box.xMin; }, [&](const P& a, const P& b) { return atX(a, b, box.xMin); });
  clip([&](const P& p) { return p.X <= box.xMax; }, [&](const P& a, const P& b) { return atX(a, b, box.xMax); });
  clip([&](const P& p) { return p.Y >= box.yMin; }, [&](const P& a, const P& b) { return atY(a, b, box.yMin); });
  clip([&](const P& p) { return p.Y <= box.yMax; }, [&](const P& a, const P& b) { return atY(a, b, box.yMax); });
  return ring;
}

}  // namespace

QRect DrawMapShape(QPainter& painter, const gis::TViewerState& map, const gis::TGIS_Shape& shape) {
  if (shape.IsEmpty()) return {};
  const gis::TGIS_Point lowLeft = map.ScreenToMap(0, map.ClientHeight()), highRight = map.ScreenToMap(map.ClientWidth(), 0);
  const double margin = kClipMargin / map.Zoom();
  const ClipBox box{lowLeft.X - margin, lowLeft.Y - margin, highRight.X + margin, highRight.Y + margin};
  const gis::TGIS_Extent& e = shape.Extent();
  if (e.XMin > box.xMax || e.XMax < box.xMin || e.YMin > box.yMax || e.YMax < box.yMin) return {};
  const bool whole = e.XMin >= box.xMin && e.XMax <= box.xMax && e.YMin >= box.yMin && e.YMax <= box.yMax;

  // Whole pixels, as the picture has no finer ones; a vertex on the pixel of the one before
  // it adds nothing.
  std::vector<QPolygon> rings;
  rings.reserve(static_cast<size_t>(shape.PartCount()));
  auto add = [&](const auto& points) {
    QPolygon ring;
    ring.reserve(static_cast<qsizetype>(points.size()));
    for (const gis::TGIS_Point& p : points) {
      const gis::TScreenPoint s = map.MapToScreen(p);
      const QPoint at(static_cast<int>(std::lround(s.X)), static_cast<int>(std::lround(s.Y)));
      if (ring.isEmpty() || ring.constLast() != at) ring.append(at);
    }
    if (ring.size() >= 3) rings.push_back(std::move(ring));
  };
  for (int part = 0; part < shape.PartCount(); ++part) {
    const auto points = shape.Part(part);
    if (whole) add(points);
    else add(ClipRing({points.begin(), points.end()}, box));
  }
  if (rings.empty()) return {};
  painter.setPen(QPen(kOutline, 0));
  painter.setBrush(ShapeColor(map, shape));
  QRect bounds;
  if (rings.size() == 1) {
    painter.drawPolygon(rings.front(), Qt::OddEvenFill);
    bounds = rings.front().boundingRect();
  } else {
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    for (const QPolygon& ring : rings) {
      path.addPolygon(QPolygonF(ring));
      path.closeSubpath();
      bounds |= ring.boundingRect();
    }
    painter.drawPath(path);
  }
  return bounds.adjusted(-1, -1, 1, 1);
}

void DrawMapPicture(QImage& image, const gis::TViewerState& map, const QColor& background) {
  const QSize size(std::max(map.ClientWidth(), 1), std::max(map.ClientHeight(), 1));
  if (image.size() != size) image = QImage(size, QImage::Format_RGB32);
  image.fill(background);
  QPainter painter(&image);
  for (int i = 0; i < map.ItemCount(); ++i) {
    const gis::TGIS_LayerVector& layer = map.Items(i);
    for (int s = 0; s < layer.ShapeCount(); ++s) DrawMapShape(painter, map, layer.Shape(s));
  }
}

namespace {

class MapCanvas : public View<QWidget, vcl::TGIS_ViewerWnd> {
 public:
  MapCanvas(vcl::TGIS_ViewerWnd& viewer, FormRenderer& renderer, QWidget* parent) : View(viewer, renderer, parent) {
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);  // Esc reaches a drag or a zoom box under way
    setAttribute(Qt::WA_OpaquePaintEvent);
    gis::TViewerState& map = m_.Map();
    map.OnInvalidate = [this] {
      current_ = false;
      SchedulePaint();
    };
    map.OnShapeDrawn = [this](const gis::TGIS_Shape& shape) { Redraw(shape); };
    m_.OnHintActivated = [this] { ShowHintNow(); };
    SchedulePaint();
  }
  ~MapCanvas() override {
    gis::TViewerState& map = m_.Map();
    map.OnInvalidate = nullptr;
    map.OnShapeDrawn = nullptr;
    m_.OnHintActivated = nullptr;
  }

  void Sync() override {
    SyncControl(*this, m_, QPalette::WindowText);
    SetRole(*this, QPalette::Window, ToQColor(m_.Color));
    SyncHintColors();
    if (hintShown_ && !m_.ShownHint()) {
      hintShown_ = false;
      QToolTip::hideText();
    }
    const auto box = m_.Map().ZoomBox();
    const QRect shownBox = box ? QRect(QPoint(box->Left, box->Top), QPoint(box->Right, box->Bottom)) : QRect();
    if (shownBox != zoomBox_) {
      zoomBox_ = shownBox;
      update();
    }
  }

 protected:
  void paintEvent(QPaintEvent* e) override {
    try {
      QPainter p(this);
      p.fillRect(e->rect(), palette().color(QPalette::Window));
      if (!image_.isNull()) p.drawImage(e->rect().topLeft(), image_, e->rect());
      if (!zoomBox_.isNull()) {
        p.setPen(QPen(Qt::black, 0, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(zoomBox_);
      }
    } catch (...) {
      // A picture that cannot be drawn now is drawn at the next paint.
    }
  }
  void mousePressEvent(QMouseEvent* e) override {
    const QPoint at = e->position().toPoint();
    r_.Dispatch([&] { m_.MouseDown(ModelButton(e->button()), ShiftState(e->modifiers(), e->buttons()), at.x(), at.y()); });
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    const QPoint at = e->position().toPoint();
    r_.Dispatch([&] { m_.MouseMove(ShiftState(e->modifiers(), e->buttons()), at.x(), at.y()); });
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    const QPoint at = e->position().toPoint();
    r_.Dispatch([&] { m_.MouseUp(ModelButton(e->button()), ShiftState(e->modifiers(), e->buttons()), at.x(), at.y()); });
  }
  void keyPressEvent(QKeyEvent* e) override {
    if (e->key() != Qt::Key_Escape) return QWidget::keyPressEvent(e);
    r_.Dispatch([&] { m_.EscapePressed(); });
  }

 private:
  // One full paint however many changes came before it, run from the event loop after the
  // event that made the picture stale, never inside a handler.
  void SchedulePaint() {
    if (paintQueued_) return;
    paintQueued_ = true;
    QMetaObject::invokeMethod(this, [this] { RunPaint(); }, Qt::QueuedConnection);
  }
  void RunPaint() {
    paintQueued_ = false;
    // The model's paint runs the after-paint handler, which recolours shapes on the new
    // picture; the image is drawn once, after it, from the colours the shapes ended with.
    r_.Dispatch([this] { m_.Paint(); });
    try {
      DrawMapPicture(image_, m_.Map(), ToQColor(m_.Color));
      current_ = !m_.Map().PictureStale();
    } catch (...) {
      current_ = false;  // no memory for the picture: the next change of view tries again
    }
    update();
  }
  // A shape recoloured on a current picture: only its own pixels change.
  void Redraw(const gis::TGIS_Shape& shape) {
    if (!current_ || image_.isNull()) return;
    QPainter p(&image_);
    update(DrawMapShape(p, m_.Map(), shape));
  }

  // The application's hint colour is the background of every hint; the text is drawn in
  // white on a dark one, so that it stays readable on the map's black hints.
  void SyncHintColors() {
    const vcl::TColor color = vcl::Application().HintColor;
    if (hintColor_ == color) return;
    hintColor_ = color;
    const QColor back = ToQColor(color);
    QPalette p = QToolTip::palette();
    p.setColor(QPalette::ToolTipBase, back);
    p.setColor(QPalette::ToolTipText, back.lightness() < 128 ? QColor(Qt::white) : QColor(Qt::black));
    QToolTip::setPalette(p);
  }
  void ShowHintNow() {
    const auto hint = m_.ShownHint();
    if (!hint) return;
    SyncHintColors();
    const QPoint at = r_.Window()->mapToGlobal(QPoint(hint->At.X, hint->At.Y));
    QToolTip::showText(at, ToQString(hint->Text), this);
    hintShown_ = true;
    LetInputThroughHint();
  }
  // The hint shows just below the mouse, where the user is about to click: it lets every
  // move and click through to the map beneath, so that a click on it picks the region under
  // it and the coordinate line follows the mouse over it.
  static void LetInputThroughHint() {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (!top->inherits("QTipLabel") || !top->isVisible()) continue;
      top->setAttribute(Qt::WA_TransparentForMouseEvents);
      if (QWindow* window = top->windowHandle(); window && !window->flags().testFlag(Qt::WindowTransparentForInput))
        window->setFlag(Qt::WindowTransparentForInput);
    }
  }

  QImage image_;
  bool current_ = false;  // the image shows the model's current picture
  bool paintQueued_ = false;
  bool hintShown_ = false;
  std::optional<vcl::TColor> hintColor_;
  QRect zoomBox_;
};

}  // namespace

ModelView* MakeMapCanvas(vcl::TGIS_ViewerWnd& viewer, FormRenderer& renderer, QWidget* parent) {
  return new MapCanvas(viewer, renderer, parent);
}

}  // namespace kestrin_qt
