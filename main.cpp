// The program: the start-up without any toolkit, the main window rendered by Qt.
#include <QApplication>

#include "app/program_main.h"
#include "platform/qt/application.h"
#include "platform/qt/renderer.h"
#include "platform/vcl/components.h"
#include "ui/kestrin.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);  // takes Qt's own options out of argc/argv
  kestrin_qt::PrepareApplication();
  kestrin_qt::InstallApplicationHooks();
  return ProgramMain(argc, argv, [&](TKestrinForm& window) {
    QApplication::setApplicationName(QString::fromStdString(vcl::Application().Title));
    kestrin_qt::FormRenderer renderer(window);
    renderer.Show();  // the first showing reloads the site row and shows the about box
    return app.exec();
  });
}
