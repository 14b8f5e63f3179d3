// Where the controls of the main window lie, for the end-to-end run that clicks them on a
// real screen: the window is built and rendered offscreen exactly as the program renders it
// (the same description, the same widgets and fonts), with the map half sized for the outer
// width the running program reports.
//
//   e2e_window_layout <outer width> <name>...
//
// prints one line "<name> <x> <y> <width> <height>" per name, in the window's client
// coordinates. A name may be a control's component name, "TabSet1[i]" for tab i, or
// "ListBox1[i]" / "ListBox2[i]" for item i of an opened pick list (filled with stand-in
// lines: only the rows' geometry matters), the pick lists' button strip Panel10 and its
// buttons where an opened list shows them; "DemoForm" and "DemoForm.<name>" are the about
// box and its controls, in its own client coordinates. A name that matches nothing ends the
// run with 2.
#include <QApplication>
#include <QListWidget>
#include <QTabBar>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>

#include "platform/qt/application.h"
#include "platform/qt/renderer.h"
#include "ui/demo.h"
#include "ui/kestrin.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <outer width> <name>...\n", argv[0]);
    return 2;
  }
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("QT_SCALE_FACTOR", "1", 1);
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  kestrin_qt::PrepareApplication();

  TKestrinForm form;
  for (auto* list : {form.ListBox1, form.ListBox2}) list->Items.assign(40, "—");
  form.Resize(std::atoi(argv[1]));
  kestrin_qt::FormRenderer renderer(form);
  QWidget* window = renderer.Window();
  TDemoForm about;
  kestrin_qt::FormRenderer aboutRenderer(about);

  const std::regex indexed(R"((\w+)\[(\d+)\])");
  for (int i = 2; i < argc; ++i) {
    const std::string name = argv[i];
    std::smatch m;
    QRect r;
    if (std::regex_match(name, m, indexed)) {
      const int index = std::stoi(m[2]);
      QWidget* w = renderer.Find(m[1]);
      if (auto* bar = qobject_cast<QTabBar*>(w); bar && index < bar->count()) {
        r = QRect(bar->mapTo(window, bar->tabRect(index).topLeft()), bar->tabRect(index).size());
      } else if (auto* list = qobject_cast<QListWidget*>(w); list && index < list->count()) {
        // The list as its "..." button opens it: shown, with the button strip below it.
        (m[1] == "ListBox1" ? form.SpeedButton4 : form.SpeedButton3)->Click();
        renderer.Sync();
        list->show();
        const QRect item = list->visualItemRect(list->item(index));
        r = QRect(list->viewport()->mapTo(window, item.topLeft()), item.size());
      }
    } else if (name == "DemoForm") {
      r = QRect(QPoint(0, 0), aboutRenderer.Window()->size());
    } else if (name.rfind("DemoForm.", 0) == 0) {
      if (QWidget* w = aboutRenderer.Find(name.substr(9)))
        r = QRect(w->mapTo(aboutRenderer.Window(), QPoint(0, 0)), w->size());
    } else if (QWidget* w = renderer.Find(name)) {
      // The pick lists' button strip lies where an opened list shows it.
      if (QWidget* strip = renderer.Find("Panel10"); strip && (w == strip || strip->isAncestorOf(w)) && !form.Panel10->Visible) {
        form.SpeedButton4->Click();
        renderer.Sync();
      }
      r = QRect(w->mapTo(window, QPoint(0, 0)), w->size());
    }
    if (!r.isValid()) {
      std::fprintf(stderr, "e2e_window_layout: no control %s\n", name.c_str());
      return 2;
    }
    std::printf("%s %d %d %d %d\n", name.c_str(), r.x(), r.y(), r.width(), r.height());
  }
  return 0;
}
