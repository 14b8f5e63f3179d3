// STAND-IN FOR THE PROGRAM'S START-UP. It fills the window with a first site so the program
// shows results until the real start-up (the window's creation handler) takes its place;
// then this file goes.
#pragma once

#include <memory>
#include <string>

#include "platform/db/database.h"

class TKestrinForm;

// The user's application-data folder: $APPDATA when set, else $XDG_DATA_HOME, else
// ~/.local/share.
std::string ApplicationDataFolder();

// Registers and opens the data source "STANOVISTE" on <applicationFolder>/stanoviste.mdb,
// handing the open connection to `connection` for the program's life, then fills the
// window: the label texts and the region and forest-type lists of the pick lists, the
// database's first forest region and forest type, the region's altitude
// midpoint, aspect and slope 0, the current year, the species SM..DB with SM chosen, the
// stand-parameter grid, the eight climate values that site and year imply, and one
// recalculation. A failure throws and leaves what was set so far; a missing database file is
// a failure and is never created.
void StartupStandIn(TKestrinForm& w, const std::string& applicationFolder,
                    std::unique_ptr<db::TDatabase>& connection);
