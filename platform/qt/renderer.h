// The Qt renderer of a form of the component model. It builds one widget per control at the
// model's rectangles, feeds every user input into the model at once and then re-reads every
// widget from the model. It keeps no state of its own: the model is the only store.
#pragma once

#include <QWidget>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "platform/qt/model_view.h"
#include "platform/vcl/components.h"

namespace kestrin_qt {

class FormRenderer {
 public:
  // Builds the widgets of the form and marks its handles allocated: from now on a failing
  // handler goes to the error display instead of into the code that set it off. The form
  // must outlive the renderer.
  explicit FormRenderer(vcl::TForm& form);
  // Deletes the widgets. Never call it from inside an event of one of them.
  ~FormRenderer();
  FormRenderer(const FormRenderer&) = delete;
  FormRenderer& operator=(const FormRenderer&) = delete;

  vcl::TForm& Form() const { return form_; }
  QWidget* Window() const { return window_; }
  // The widget of a control, nullptr for a control without one.
  QWidget* WidgetOf(const vcl::TControl& control) const;
  // The widget whose control has that name (component names are unique in a form).
  QWidget* Find(const std::string& name) const;

  // Shows the window (centred when the form says so); then, with the window on the screen,
  // the form's OnShow runs.
  void Show();
  // Shows the window modally and returns the form's modal result when it closes, either by
  // a button with a modal result or by the window's close box or Esc (mrCancel). A form
  // without a client area cannot appear and gives mrCancel at once.
  int ExecModal();

  // Re-reads every widget of every live renderer from its model.
  static void SyncAll();
  void Sync();

  // Runs one call into the model the way every slot does: inside a try block, a failure
  // going to the application's error display, then every widget re-read. Qt never sees an
  // exception.
  template <class F>
  void Dispatch(F&& call) {
    try {
      call();
    } catch (...) {
      ReportCurrentException();
    }
    AfterEvent();
  }

 private:
  friend class FormWindow;
  static void ReportCurrentException() noexcept;
  void AfterEvent();
  void Build(vcl::TControl& control, QWidget* parent);

  vcl::TForm& form_;
  QWidget* window_ = nullptr;
  std::vector<ModelView*> views_;  // tree order, parents before children; the window first
  bool modal_ = false;
};

}  // namespace kestrin_qt
