#include "platform/qt/renderer.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <algorithm>

#include "platform/qt/views.h"

namespace kestrin_qt {

namespace {

// Every renderer alive: a handler may write into another form than the one whose widget
// set it off, so an event ends with every form re-read.
std::vector<FormRenderer*>& Live() {
  static std::vector<FormRenderer*> live;
  return live;
}

bool FixedFrame(vcl::TBorderStyle style) { return style != vcl::bsSizeable && style != vcl::bsSizeToolWin; }
bool ToolFrame(vcl::TBorderStyle style) { return style == vcl::bsToolWindow || style == vcl::bsSizeToolWin; }

// The title the desktop shows. Qt puts the application's name in place of an empty title, so
// a window without a caption gets a blank one.
QString ShownTitle(const std::string& caption) {
  return caption.empty() ? QStringLiteral(" ") : ToQString(caption);
}

}  // namespace

// The form's own window: its client area is the form's, its frame the desktop's.
class FormWindow : public QWidget, public ModelView {
 public:
  FormWindow(vcl::TForm& form, FormRenderer& renderer) : form_(form), r_(renderer) {
    setObjectName(ToQString(form.Name()));
    Qt::WindowFlags flags = Qt::Window;
    if (ToolFrame(form.BorderStyle)) {
      // A tool window: a small title bar with a close box and nothing else.
      flags = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    } else {
      if (FixedFrame(form.BorderStyle) || !form.BorderIconMaximize)
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
      if (!FixedFrame(form.BorderStyle)) flags |= Qt::WindowMinimizeButtonHint;
    }
    setWindowFlags(flags);
  }
  vcl::TControl& Control() const override { return form_; }
  QWidget* Widget() override { return this; }

  void Sync() override {
    const vcl::TFont f = form_.Font();
    const QFont qf = ToQFont(f);
    if (font() != qf) setFont(qf);
    SetRole(*this, QPalette::Window, ToQColor(form_.Color));
    SetRole(*this, QPalette::WindowText, ToQColor(f.Color));
    const QString title = ShownTitle(form_.Caption);
    if (windowTitle() != title) setWindowTitle(title);
    if (testAttribute(Qt::WA_ForceDisabled) == form_.Enabled) setEnabled(form_.Enabled);
    const QSize client(form_.ClientWidth(), form_.ClientHeight());
    if (FixedFrame(form_.BorderStyle)) {
      if (minimumSize() != client || maximumSize() != client) setFixedSize(client);
    } else if (size() != client) {
      resize(client);
    }
  }

  QEventLoop* modalLoop = nullptr;

 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), palette().color(QPalette::Window)); }

  // A size the user gives a sizeable window becomes the form's; every size reports the
  // outer width, frame included.
  void resizeEvent(QResizeEvent* e) override {
    QWidget::resizeEvent(e);
    r_.Dispatch([this] {
      if (!FixedFrame(form_.BorderStyle) && size() != QSize(form_.ClientWidth(), form_.ClientHeight()))
        form_.SetClientSize(width(), height());
      form_.Resize(frameGeometry().width());
    });
  }
  // A window manager adds its frame after the first size: the outer width changes then.
  void moveEvent(QMoveEvent* e) override {
    QWidget::moveEvent(e);
    if (frameGeometry().width() != form_.OuterWidth()) r_.Dispatch([this] { form_.Resize(frameGeometry().width()); });
  }

  // Esc leaves a modal window as its close box does, as every dialog on the desktop lets it.
  void keyPressEvent(QKeyEvent* e) override {
    if (modalLoop && e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
      close();
      return;
    }
    QWidget::keyPressEvent(e);
  }

  // Tab passes over the controls that something in front hides (an opened pick list over the
  // site fields): a key typed next would change a field the user cannot see.
  bool focusNextPrevChild(bool next) override {
    QWidget* first = nullptr;
    while (QWidget::focusNextPrevChild(next)) {
      QWidget* now = focusWidget();
      if (!now || now == this || !Covered(*now)) return true;
      if (now == first) break;  // round the whole chain: nothing in sight takes the focus
      if (!first) first = now;
    }
    setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
  }

  void closeEvent(QCloseEvent* e) override {
    if (modalLoop) {
      if (form_.ModalResult == vcl::mrNone) form_.ModalResult = vcl::mrCancel;
      modalLoop->quit();
    }
    e->accept();
  }

 private:
  vcl::TForm& form_;
  FormRenderer& r_;
};

FormRenderer::FormRenderer(vcl::TForm& form) : form_(form) {
  auto* window = new FormWindow(form, *this);
  window_ = window;
  views_.push_back(window);
  for (vcl::TControl* child : form.Controls()) Build(*child, window_);
  form_.AllocateHandles();
  Live().push_back(this);
  Sync();
}

FormRenderer::~FormRenderer() {
  auto& live = Live();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  delete window_;
}

void FormRenderer::Build(vcl::TControl& control, QWidget* parent) {
  ModelView* view = kestrin_qt::MakeView(control, *this, parent);
  views_.push_back(view);
  for (vcl::TControl* child : control.Controls()) Build(*child, view->Widget());
}

QWidget* FormRenderer::WidgetOf(const vcl::TControl& control) const {
  for (ModelView* v : views_)
    if (&v->Control() == &control) return v->Widget();
  return nullptr;
}

QWidget* FormRenderer::Find(const std::string& name) const {
  for (ModelView* v : views_)
    if (v->Control().Name() == name) return v->Widget();
  return nullptr;
}

void FormRenderer::Show() {
  Sync();
  if (form_.CenterOnScreen)
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
      const QRect area = screen->availableGeometry();
      window_->move(area.center() - QPoint(form_.ClientWidth() / 2, form_.ClientHeight() / 2));
    }
  window_->show();
  // OnShow runs once the window is on the screen, not from Qt's show event, which comes
  // before the window is mapped: a modal window that OnShow opens (the about box) must
  // appear over this one, not alone on an empty desktop with this one mapped only after it.
  Dispatch([this] { form_.DoShow(); });
}

int FormRenderer::ExecModal() {
  // A window without a client area never appears on a desktop (Qt does not map it), so
  // nobody could close it: waiting for it would hang the program.
  if (form_.ClientWidth() <= 0 || form_.ClientHeight() <= 0) return form_.ModalResult = vcl::mrCancel;
  auto* window = static_cast<FormWindow*>(window_);
  QEventLoop loop;
  window->modalLoop = &loop;
  modal_ = true;
  form_.ModalResult = vcl::mrNone;
  window_->setWindowModality(Qt::ApplicationModal);
  Show();
  if (form_.ModalResult == vcl::mrNone && window_->isVisible()) loop.exec();
  window->modalLoop = nullptr;
  modal_ = false;
  window_->hide();
  return form_.ModalResult == vcl::mrNone ? vcl::mrCancel : form_.ModalResult;
}

void FormRenderer::SyncAll() {
  for (FormRenderer* r : std::vector<FormRenderer*>(Live())) r->Sync();
}

void FormRenderer::Sync() {
  for (ModelView* v : views_) {
    try {
      v->Sync();
    } catch (...) {
      ReportCurrentException();
    }
  }
  // A control that something now shown in front of it hides (a pick list opened over the
  // site fields) hands the keyboard focus to its window, as a control going out of sight
  // does: the keys typed next must not change a field under the list.
  if (QWidget* focus = window_->focusWidget(); focus && focus != window_ && Covered(*focus))
    window_->setFocus(Qt::OtherFocusReason);
}

void FormRenderer::ReportCurrentException() noexcept {
  try {
    vcl::Application().HandleException();
  } catch (...) {
  }
}

void FormRenderer::AfterEvent() {
  SyncAll();
  // A button with a modal result closes a modal form; closing hides, nothing is deleted.
  if (modal_ && form_.ModalResult != vcl::mrNone && window_->isVisible()) window_->close();
}

}  // namespace kestrin_qt
