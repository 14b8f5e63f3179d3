// The program entry without any window toolkit: the command line, the three windows and the
// message loop, which the caller supplies.
#pragma once

#include <functional>

class TKestrinForm;

// Runs the program: the command line (SetCommandLine), the application's title, the main
// window (KestrinForm, set before its creation handler runs; a failure escaping that handler
// goes to the default error display and the window still opens), the about box and the detail window, both hidden, then the
// message loop. `runLoop` shows the main window and runs until it closes; its result is the
// program's exit code. The windows are destroyed before this returns.
int ProgramMain(int argc, char** argv, const std::function<int(TKestrinForm& mainForm)>& runLoop);
