// Test fixtures: a temporary folder with ODBCINI pointing into it, so that no test touches
// the user's own data sources, and small SQLite databases made from SQL text and reached
// through a registered data source, exactly as the program reaches its databases.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/db/database.h"
#include "platform/vcl/components.h"

namespace kestrin_test {

class OdbcFixture {
 public:
  OdbcFixture();   // makes the folder and points ODBCINI at <folder>/odbc.ini
  ~OdbcFixture();  // closes the databases it opened, restores ODBCINI, removes the folder
  OdbcFixture(const OdbcFixture&) = delete;
  OdbcFixture& operator=(const OdbcFixture&) = delete;

  const std::string& Dir() const { return dir_; }
  std::string OdbcIni() const { return dir_ + "/odbc.ini"; }

  // Writes a SQLite 3 file <folder>/<fileName> from the SQL text; returns its path.
  std::string MakeFile(const std::string& fileName, const std::string& sql);
  // Registers the file as a data source of that name and opens a connection under it.
  db::TDatabase& Connect(const std::string& dsn, const std::string& path);
  // MakeFile and Connect in one step.
  db::TDatabase& MakeDatabase(const std::string& dsn, const std::string& sql);

 private:
  std::string dir_;
  std::string savedOdbcIni_;
  bool hadOdbcIni_ = false;
  std::vector<std::unique_ptr<db::TDatabase>> databases_;
};

// Runs SQL text on a SQLite file directly (to change a fixture behind the program's back).
void ExecSql(const std::string& path, const std::string& sql);

// Clears the change handler of every edit field of the form, so a test can set inputs
// that a range check would correct and run the recalculation on exactly those texts.
void DetachChangeHandlers(vcl::TForm& form);

}  // namespace kestrin_test
