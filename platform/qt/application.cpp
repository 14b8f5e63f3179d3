/*
 * Sets up the process and the model's application services for Qt. PrepareApplication fixes number
 * formatting, style and default font. InstallApplicationHooks puts lambdas into the model's
 * application and screen: escaped failures and message dialogs become QMessageBox boxes, a modal
 * form runs in its own FormRenderer, and the hourglass becomes Qt's override cursor. The helpers
 * turn the model's button sets and dialog types into Qt's, and Qt's pressed button back into a
 * modal result.
 */
#include "platform/qt/application.h"

#include <QApplication>
#include <QFont>
#include <QMessageBox>
#include <QStyleFactory>
#include <clocale>
#include <cstdlib>

#include "platform/qt/model_view.h"
#include "platform/qt/renderer.h"
#include "platform/vcl/components.h"

namespace kestrin_qt {

void PrepareApplication() {
  // The QApplication constructor has called setlocale(LC_ALL, ""): a decimal comma of the
  // user's locale must not reach any number conversion of the C library.
  setenv("LC_NUMERIC", "C", 1);
  // setenv changes only the environment, which a later setlocale(LC_ALL, "") reads; this call
  // switches the running process now.
  std::setlocale(LC_NUMERIC, "C");
  if (QStyle* style = QStyleFactory::create(QStringLiteral("Fusion"))) QApplication::setStyle(style);
  QApplication::setFont(ToQFont(vcl::TFont{}));
}

namespace {

QMessageBox::StandardButtons Buttons(vcl::TMsgDlgButtons buttons) {
  QMessageBox::StandardButtons b;
  if (buttons & vcl::mbYes) b |= QMessageBox::Yes;
  if (buttons & vcl::mbNo) b |= QMessageBox::No;
  if (buttons & vcl::mbOK) b |= QMessageBox::Ok;
  if (buttons & vcl::mbCancel) b |= QMessageBox::Cancel;
  // A set with none of the four buttons would give a box with no button; Ok stands in then.
  // Example: mbYes|mbNo gives Yes|No.
  return b ? b : QMessageBox::Ok;
}

int ModalResultOf(int button) {
  switch (button) {
    case QMessageBox::Yes: return vcl::mrYes;
    case QMessageBox::No: return vcl::mrNo;
    case QMessageBox::Cancel: return vcl::mrCancel;
    // Ok and any button not listed give mrOk.
    default: return vcl::mrOk;
  }
}

QMessageBox::Icon IconOf(vcl::TMsgDlgType type) {
  switch (type) {
    case vcl::mtWarning: return QMessageBox::Warning;
    case vcl::mtError: return QMessageBox::Critical;
    case vcl::mtInformation: return QMessageBox::Information;
    case vcl::mtConfirmation: return QMessageBox::Question;
    default: return QMessageBox::NoIcon;
  }
}

// Null when no window of the application is active; the box then has no parent.
QWidget* ActiveParent() { return QApplication::activeWindow(); }

}  // namespace

void InstallApplicationHooks() {
  vcl::TApplication& app = vcl::Application();
  app.OnException = [](const std::string& message) {
    QMessageBox box(QMessageBox::Critical, ToQString(vcl::Application().Title), ToQString(message), QMessageBox::Ok,
                    ActiveParent());
    box.exec();
  };
  app.OnMessageDlg = [](const std::string& text, vcl::TMsgDlgType type, vcl::TMsgDlgButtons buttons) {
    QMessageBox box(IconOf(type), ToQString(vcl::Application().Title), ToQString(text), Buttons(buttons),
                    ActiveParent());
    return ModalResultOf(box.exec());
  };
  app.OnShowModal = [](vcl::TForm& form) {
    FormRenderer renderer(form);
    // The renderer exists only for this call, so its widgets are deleted once the modal loop ends.
    return renderer.ExecModal();
  };
  app.OnBeep = [] { QApplication::beep(); };
  vcl::Screen().OnCursorChange = [](vcl::TCursor cursor) {
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    if (cursor == vcl::crHourGlass) QApplication::setOverrideCursor(Qt::WaitCursor);
  };
}

}  // namespace kestrin_qt
