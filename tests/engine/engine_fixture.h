// A headless main window on a small site and model database made for one test: the
// program's own schema plus the rows the test needs.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "support/fixture.h"
#include "ui/kestrin.h"

namespace kestrin_test {

inline std::string SiteSchema() {
  std::ifstream in(std::string(KESTRIN_SOURCE_DIR) + "/sample/stanoviste_schema.sql");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class EngineTest : public ::testing::Test {
 protected:
  // Makes the database from the schema and the rows, opens it as STANOVISTE and creates
  // the window on it.
  void Load(const std::string& rows) {
    path_ = odbc_.MakeFile("stanoviste.mdb", SiteSchema() + rows);
    odbc_.Connect("STANOVISTE", path_);
    form_ = std::make_unique<TKestrinForm>();
    // The engine's cases set inputs that the fields' checks would correct.
    DetachChangeHandlers(*form_);
  }
  // Changes the database behind the program's back (drop a table, alter a column).
  void Exec(const std::string& sql) { ExecSql(path_, sql); }

  TKestrinForm& W() { return *form_; }

  OdbcFixture odbc_;
  std::string path_;
  std::unique_ptr<TKestrinForm> form_;
};

}  // namespace kestrin_test
