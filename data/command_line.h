// The command line as the program sees it once the window toolkit has taken its own options.
// The program's entry fills it; the start-up of the main window reads it.
#pragma once

#include <string>
#include <vector>

// Item 0 is the program, items 1.. are the parameters.
void SetCommandLine(std::vector<std::string> arguments);
int ParamCount();                 // the parameters after the program
std::string ParamStr(int index);  // "" beyond the last one
