/*
 * Builds the temporary test environment. The constructor makes a private folder with mkdtemp and
 * points ODBCINI at an odbc.ini inside it. MakeFile writes a SQLite file from SQL text, Connect
 * registers that file as a data source and opens a TDatabase that databases_ keeps, and
 * MakeDatabase chains the two. The destructor drops those connections first, then restores or
 * unsets ODBCINI and removes the folder. OpenFile and Exec turn any SQLite failure into a
 * runtime_error and close the handle they were given.
 */
#include "support/fixture.h"

#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>

#include "platform/db/ODBCAccess.h"

namespace kestrin_test {

namespace {

// Opens an existing file, or makes one when `create`; a failure is the test's failure.
sqlite3* OpenFile(const std::string& path, bool create) {
  sqlite3* db = nullptr;
  int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
  if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
    // sqlite3_open_v2 leaves db null only when it cannot allocate; otherwise the handle carries
    // the error text and still has to be closed.
    std::string why = db ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close(db);
    throw std::runtime_error("Cannot open " + path + ": " + why);
  }
  // A locked file is retried for up to 5 seconds instead of failing at once.
  sqlite3_busy_timeout(db, 5000);
  return db;
}

void Exec(sqlite3* db, const std::string& path, const std::string& sql) {
  char* err = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
    // Exec closes db on failure, so a caller must not touch the handle after the exception.
    std::string why = err ? err : sqlite3_errmsg(db);
    sqlite3_free(err);
    sqlite3_close(db);
    throw std::runtime_error("SQL on " + path + " failed: " + why);
  }
}

}  // namespace

OdbcFixture::OdbcFixture() {
  char pattern[] = "/tmp/kestrin-test-XXXXXX";
  if (!mkdtemp(pattern)) throw std::runtime_error("Cannot make a temporary folder");
  dir_ = pattern;
  // The previous value is kept so the destructor can put it back, or unset the variable if there
  // was none.
  if (const char* old = getenv("ODBCINI")) {
    hadOdbcIni_ = true;
    savedOdbcIni_ = old;
  }
  setenv("ODBCINI", OdbcIni().c_str(), 1);
}

OdbcFixture::~OdbcFixture() {
  databases_.clear();  // closes the connections before their files go
  if (hadOdbcIni_)
    setenv("ODBCINI", savedOdbcIni_.c_str(), 1);
  else
    unsetenv("ODBCINI");
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

std::string OdbcFixture::MakeFile(const std::string& fileName, const std::string& sql) {
  const std::string path = dir_ + "/" + fileName;
  std::error_code ec;
  std::filesystem::remove(path, ec);  // the file holds exactly what the SQL makes
  // Here the file may be created; ExecSql opens with create false, so a missing file throws
  // instead of silently becoming an empty database.
  sqlite3* db = OpenFile(path, true);
  Exec(db, path, sql);
  sqlite3_close(db);
  return path;
}

db::TDatabase& OdbcFixture::Connect(const std::string& dsn, const std::string& path) {
  if (!RegisterOdbcDsn(dsn, path))
    throw std::runtime_error("Cannot register the data source " + dsn + " for " + path);
  // A second Connect under the same name replaces the first connection.
  for (auto it = databases_.begin(); it != databases_.end(); ++it) {
    if ((*it)->DatabaseName() == dsn) {
      // The old connection is destroyed before the new one opens under the same name.
      databases_.erase(it);
      break;
    }
  }
  auto database = std::make_unique<db::TDatabase>(dsn);
  database->Open();
  databases_.push_back(std::move(database));
  // The reference stays valid after later pushes because the vector holds unique_ptrs, until the
  // fixture dies or Connect is called again with this name.
  return *databases_.back();
}

db::TDatabase& OdbcFixture::MakeDatabase(const std::string& dsn, const std::string& sql) {
  // The file is named after the data source, for example "SITES" gives <folder>/SITES.sqlite.
  return Connect(dsn, MakeFile(dsn + ".sqlite", sql));
}

void ExecSql(const std::string& path, const std::string& sql) {
  sqlite3* db = OpenFile(path, false);
  Exec(db, path, sql);
  sqlite3_close(db);
}

void DetachChangeHandlers(vcl::TForm& form) {
  // Only components that are TEdit or derive from it lose their handler; other controls keep
  // theirs.
  for (const auto& component : form.Components())
    if (auto* edit = dynamic_cast<vcl::TEdit*>(component.get())) edit->OnChange = nullptr;
}

}  // namespace kestrin_test
