// Where the program finds its files: the user's application-data folder and the folder of the
// program's own file.
#pragma once

#include <functional>
#include <string>

// The user's application-data folder, without a trailing '/': $APPDATA when set, else
// $XDG_DATA_HOME, else ~/.local/share.
std::string UserAppDataFolder();

// The folder of the running program's file, ending in '/'. Throws std::runtime_error when
// it cannot be told.
std::string ExecutableFolder();
// Makes ExecutableFolder ask `source` instead (a test points it into its own folder, or
// makes it fail); an empty function goes back to the program's own file.
void RedirectExecutableFolder(std::function<std::string()> source);
