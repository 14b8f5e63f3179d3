#include "platform/db/ODBCAccess.h"

#include <sql.h>
#include <odbcinst.h>

#include <cstring>
#include <utility>
#include <vector>

namespace {

constexpr const char* kDriverName = "SQLite3";
constexpr const char* kDriverLibrary = "/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so";

// unixODBC's ini reader keeps lines up to 1000 characters; "Database=" and the line end
// take their share.
constexpr size_t kMaxIniValue = 1000 - 16;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool HasControl(const std::string& s) {
  for (unsigned char c : s)
    if (c < 0x20 || c == 0x7f) return true;
  return false;
}

bool SameText(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

// The ini file trims blanks around names and values, takes a line starting with '#' or ';'
// for a comment and breaks lines at control characters; the connection string "DSN=<name>"
// cannot carry ';', braces or '='. What would not come back unchanged is refused before
// anything is written.
bool CarriableName(const std::string& name) {
  if (name.empty() || name.size() > 255 || HasControl(name)) return false;
  if (IsBlank(name.front()) || IsBlank(name.back()) || name.front() == '#') return false;
  if (name.find_first_of(";{}=[]") != std::string::npos) return false;
  return !SameText(name, "ODBC Data Sources") && !SameText(name, "ODBC");
}

bool CarriableValue(const std::string& value) {
  if (value.size() > kMaxIniValue || HasControl(value)) return false;
  return value.empty() || (!IsBlank(value.front()) && !IsBlank(value.back()));
}

// Puts the installer into per-user mode for as long as it lives, then back as it was: other
// code of the process (the driver manager reading data sources) relies on the mode.
class UserDsnMode {
 public:
  UserDsnMode() {
    saved_ = SQLGetConfigMode(&previous_);
    SQLSetConfigMode(ODBC_USER_DSN);
  }
  ~UserDsnMode() { SQLSetConfigMode(saved_ ? previous_ : UWORD(ODBC_BOTH_DSN)); }
  UserDsnMode(const UserDsnMode&) = delete;
  UserDsnMode& operator=(const UserDsnMode&) = delete;

 private:
  UWORD previous_ = ODBC_BOTH_DSN;
  BOOL saved_ = 0;
};

}  // namespace

std::string SqliteOdbcDriver() {
  // Read straight from odbcinst.ini each time (the installer's value cache would remember
  // an older answer for a while).
  std::vector<char> buf(16384, '\0');
  WORD used = 0;
  if (SQLGetInstalledDrivers(buf.data(), WORD(buf.size() - 2), &used)) {
    for (const char* p = buf.data(); *p && p < buf.data() + buf.size(); p += strlen(p) + 1)
      if (strcasecmp(p, kDriverName) == 0) return kDriverName;
  }
  return kDriverLibrary;
}

bool RegisterOdbcDsn(const std::string& DsnName, const std::string& DatabaseFile) {
  if (!CarriableName(DsnName) || !CarriableValue(DatabaseFile)) return false;

  const std::string driver = SqliteOdbcDriver();
  UserDsnMode mode;

  // The keys the original registration wrote, in its order, kept as plain keys; then the
  // SQLite driver's own options.
  const std::vector<std::pair<const char*, std::string>> keys = {
      {"Driver", driver},
      {"Database", DatabaseFile},
      {"DriverId", "25"},
      {"FIL", "MS Access;"},
      {"SafeTransactions", "0"},
      {"UID", ""},
      {"ImplicitCommitSync", "Yes"},
      {"MaxBufferSize", "512"},
      {"PageTimeout", "5"},
      {"Threads", "3"},
      {"UserCommitSync", "Yes"},
      // A missing file is a failure to connect, never a new empty database.
      {"NoCreat", "1"},
      // Milliseconds to wait on a file another program holds locked before failing; the
      // driver's own default is 100 s, long enough to look like a hang.
      {"Timeout", "1000"},
  };

  // "odbc.ini" without a path: the installer resolves it to the per-user file of the mode.
  if (!SQLWritePrivateProfileString("ODBC Data Sources", DsnName.c_str(), driver.c_str(),
                                    "odbc.ini"))
    return false;
  for (const auto& [key, value] : keys)
    if (!SQLWritePrivateProfileString(DsnName.c_str(), key, value.c_str(), "odbc.ini"))
      return false;

  // The file path is what matters most: make sure it reads back as given. Every write above
  // emptied the installer's value cache, so this reads the file.
  std::vector<char> back(kMaxIniValue + 2, '\0');
  SQLGetPrivateProfileString(DsnName.c_str(), "Database", "", back.data(), int(back.size()),
                             "odbc.ini");
  return DatabaseFile == back.data();
}
