// Registering the program's databases as ODBC data sources of the current user, so that the
// database layer reaches each of them by its data-source name alone.
#pragma once

#include <string>

// Writes (or rewrites) the per-user data source DsnName for the SQLite file DatabaseFile in
// the per-user data-source file (UserDataSourceFile). Only the source's line in
// [ODBC Data Sources] and the source's own keys are set: a key already there gets its new
// value in place (its spelling and the blanks around '=' stay), a missing key goes after the
// last key of its section, a missing section at the end of the file; every other byte of
// the file stays as it was. The file is replaced whole, at most once, by a complete new
// file in its folder taking its name (its mode kept; a link stays a link and the file it
// names is replaced), or not touched at all; a file that already holds the definition is
// left alone. A missing file is created; its folder is not.
// Returns false, leaving the file as it was, when the file names no regular file (a device,
// a folder, a pipe), cannot be read or replaced, has no write permission, is one the driver
// manager cannot read, or when the name or path would not read back unchanged. The file
// path itself is not checked: a file that does not exist yet is still registered
// (connecting to it fails; it is never created empty).
bool RegisterOdbcDsn(const std::string& DsnName, const std::string& DatabaseFile);

// The driver a new data source names: the odbcinst entry "SQLite3" when it is installed,
// else the driver library's path.
std::string SqliteOdbcDriver();

// The per-user data-source file the driver manager reads: $ODBCINI when set and not empty,
// else .odbc.ini in the home folder of the user's account (from the password database, as
// the driver manager finds it, not from $HOME).
std::string UserDataSourceFile();
