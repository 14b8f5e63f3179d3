// The program entry without any window toolkit: the command line, the three windows and the
// message loop, which the caller supplies.
#pragma once

#include <functional>
#include <string>
#include <vector>

class TKestrinForm;

// The command line as the program sees it once the window toolkit has taken its own options:
// item 0 is the program, items 1.. are the parameters.
void SetCommandLine(std::vector<std::string> arguments);
int ParamCount();                // the parameters after the program
std::string ParamStr(int index);  // "" beyond the last one

// Runs the program: the application's title, the main window (KestrinForm, set before its
// creation handler runs; a failure escaping that handler goes to the default error display
// and the window still opens), the about box and the detail window, both hidden, then the
// message loop. `runLoop` shows the main window and runs until it closes; its result is the
// program's exit code. The windows are destroyed before this returns.
int ProgramMain(int argc, char** argv, const std::function<int(TKestrinForm& mainForm)>& runLoop);
