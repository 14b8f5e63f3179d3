// Registering the program's databases as ODBC data sources of the current user, so that the
// database layer reaches each of them by its data-source name alone.
#pragma once

#include <string>

// Writes (or rewrites) the per-user data source DsnName for the SQLite file DatabaseFile,
// through the ODBC installer into unixODBC's per-user ini file ($ODBCINI, else ~/.odbc.ini).
// Other data sources and other keys of the file are kept. The file is not checked: a file
// that does not exist yet is still registered (connecting to it fails; it is never created
// empty). Returns false when the definition cannot be written, including names and paths the
// ini file cannot carry unchanged; writing stops at the first failed write.
bool RegisterOdbcDsn(const std::string& DsnName, const std::string& DatabaseFile);

// The driver a new data source names: the odbcinst entry "SQLite3" when it is installed,
// else the driver library's path.
std::string SqliteOdbcDriver();
