// A user's own per-user data-source file, as the registration must leave it: sources of
// other programs, each with a comment and blanks around '=', a comment at the top and a
// value longer than the driver manager's line.
#pragma once

#include <string>

namespace kestrin_test {

inline std::string UserOdbcIni(int sources) {
  std::string list = "; my data sources\n[ODBC Data Sources]\n";
  std::string sections;
  for (int i = 0; i < sources; ++i) {
    const std::string name = "SRC" + std::to_string(i);
    list += name + " = Other Driver\n";
    sections += "\n[" + name + "]\nDriver = Other Driver\n# do not move\nDatabase = /data/" + name + ".db\n";
  }
  return list + sections + "Description=" + std::string(1213, 'd') + "\n";
}

}  // namespace kestrin_test
