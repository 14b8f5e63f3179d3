// What every widget of the renderer shares: it shows one control of the component model,
// holds nothing the model holds, and on Sync reads the control afresh and changes only what
// it shows differently. User input goes back into the model through FormRenderer::Dispatch.
#pragma once

#include <QColor>
#include <QFont>
#include <QLineEdit>
#include <QPalette>
#include <QString>
#include <QWidget>
#include <string>

#include "platform/vcl/components.h"

namespace kestrin_qt {

class FormRenderer;

class ModelView {
 public:
  virtual ~ModelView() = default;
  virtual vcl::TControl& Control() const = 0;
  virtual QWidget* Widget() = 0;
  // Re-reads the control; touches only the properties whose shown value differs.
  virtual void Sync() = 0;
};

// The model's colours are 0x00BBGGRR; system colours resolve as the model resolves them.
QColor ToQColor(vcl::TColor color);
// The window's fonts are those of a classic desktop; the Liberation faces have the same
// metrics, so the designed coordinates hold. A negative height is the character height in
// pixels, which is Qt's pixel size.
QFont ToQFont(const vcl::TFont& font);
QString ToQString(const std::string& text);  // the model's texts are UTF-8
std::string ToStd(const QString& text);
vcl::TShiftState ShiftState(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);

// Sets a palette role in every colour group, only when it differs. Disabled text keeps the
// style's grey so a disabled field still looks disabled.
void SetRole(QWidget& w, QPalette::ColorRole role, const QColor& color);
// Geometry (the model's rectangle in the parent's coordinates), visibility (a notebook page
// shows only while active), enabled state, font, text colour and hint.
void SyncControl(QWidget& w, const vcl::TControl& c, QPalette::ColorRole textRole);
void SyncGeometry(QWidget& w, const QRect& rect);
// The pixels a line edit of that size has for its text, and whether the text in that font
// fits them, so that the edit shows it whole without scrolling.
int LineEditTextWidth(const QLineEdit& w, const QSize& size);
bool LineEditShowsWhole(const QLineEdit& w, const QFont& font, const QString& text, const QSize& size);
void SyncVisible(QWidget& w, const vcl::TControl& c);
// Whether nothing of the widget can be seen: every part of it lies outside its parents or under
// widgets shown in front of it (an opened pick list over the site fields). Such a widget takes
// no keys.
bool Covered(const QWidget& w);

// A widget class Base that shows a control of class Model.
template <class Base, class Model>
class View : public Base, public ModelView {
 public:
  View(Model& model, FormRenderer& renderer, QWidget* parent) : Base(parent), m_(model), r_(renderer) {
    this->setObjectName(ToQString(model.Name()));
  }
  vcl::TControl& Control() const override { return m_; }
  QWidget* Widget() override { return this; }
  Model& model() const { return m_; }

 protected:
  Model& m_;
  FormRenderer& r_;
};

}  // namespace kestrin_qt
