#include "app/program_main.h"

#include <csignal>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/command_line.h"
#include "ui/Detail.h"
#include "ui/demo.h"
#include "ui/kestrin.h"

int ProgramMain(int argc, char** argv, const std::function<int(TKestrinForm& mainForm)>& runLoop) {
  std::vector<std::string> args;
  for (int i = 0; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
  SetCommandLine(std::move(args));
  // A file-size limit reached while writing the user's files must be a failed write, as a full
  // disk is, and not end the program in the middle of a line: the writers then put the file
  // back as it was.
  std::signal(SIGXFSZ, SIG_IGN);
  static const bool finalizerRegistered = std::atexit(FinalizeKestrinUnit) == 0;
  (void)finalizerRegistered;

  vcl::TApplication& app = vcl::Application();
  app.Title = "VORANT Kestrin";

  std::unique_ptr<TKestrinForm> mainForm;
  try {
    mainForm = std::make_unique<TKestrinForm>();
  } catch (...) {
    app.HandleException();
    return 1;
  }
  KestrinForm = mainForm.get();
  app.MainForm = mainForm.get();
  try {
    mainForm->DoCreate();
  } catch (...) {
    // The start-up ends where it failed; the window opens with what it had set by then.
    app.HandleException();
  }

  auto demo = std::make_unique<TDemoForm>();
  DemoForm = demo.get();
  auto detail = std::make_unique<TDetailForm>();
  DetailForm = detail.get();

  int exitCode = 0;
  try {
    exitCode = runLoop(*mainForm);
  } catch (...) {
    app.HandleException();
    exitCode = 1;
  }

  DetailForm = nullptr;
  detail.reset();
  DemoForm = nullptr;
  demo.reset();
  app.MainForm = nullptr;
  KestrinForm = nullptr;
  mainForm.reset();
  return exitCode;
}
