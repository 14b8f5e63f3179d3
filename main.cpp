// The program: the main window, rendered by Qt.
#include <QApplication>
#include <memory>

#include "platform/qt/application.h"
#include "platform/qt/renderer.h"
#include "ui/kestrin.h"
#include "ui/startup_standin.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  kestrin_qt::PrepareApplication();
  kestrin_qt::InstallApplicationHooks();
  vcl::Application().Title = "VORANT Kestrin";
  QApplication::setApplicationName(QString::fromUtf8(vcl::Application().Title.c_str()));

  std::unique_ptr<TKestrinForm> form;
  try {
    form = std::make_unique<TKestrinForm>();
  } catch (...) {
    vcl::Application().HandleException();
    return 1;
  }
  KestrinForm = form.get();
  vcl::Application().MainForm = form.get();

  // The window's creation handler, then the STAND-IN for the start-up (goes when the real
  // start-up arrives). A failure is shown and the window opens with what was set so far.
  std::unique_ptr<db::TDatabase> siteDatabase;
  try {
    form->DoCreate();
    StartupStandIn(*form, ApplicationDataFolder() + "/VORANT", siteDatabase);
  } catch (...) {
    vcl::Application().HandleException();
  }

  kestrin_qt::FormRenderer renderer(*form);
  renderer.Show();
  return app.exec();
}
