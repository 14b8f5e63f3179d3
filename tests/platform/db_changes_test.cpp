// Statements that change data and transactions, against a real SQLite file through a
// registered data source; failures are made with triggers and with locks held by another
// connection, which also work for root (who ignores file permissions).

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <future>
#include <string>
#include <vector>

#include "platform/db/database.h"
#include "support/fixture.h"

namespace {

using db::EDatabaseError;
using db::Param;
using db::TDatabase;
using db::TQuery;
using kestrin_test::ExecSql;
using kestrin_test::OdbcFixture;

// The second update of a row refuses: RAISE(ABORT) undoes the statement, RAISE(ROLLBACK)
// makes SQLite undo the whole transaction itself.
const char* kSchema = R"(
CREATE TABLE S (stand TEXT COLLATE NOCASE, filter INTEGER);
INSERT INTO S VALUES ('A', 0), ('B', 0), ('C', 0);
CREATE TRIGGER abort_c BEFORE UPDATE ON S WHEN NEW.stand = 'C' AND NEW.filter = 2
  BEGIN SELECT RAISE(ABORT, 'refused by trigger'); END;
CREATE TRIGGER rollback_c BEFORE UPDATE ON S WHEN NEW.stand = 'C' AND NEW.filter = 3
  BEGIN SELECT RAISE(ROLLBACK, 'rolled back by trigger'); END;
)";

template <class F>
std::string ErrorOf(F&& f) {
  try {
    f();
  } catch (const EDatabaseError& e) {
    return e.what();
  }
  return {};
}

// Another program on the same file, straight through SQLite.
class OtherConnection {
 public:
  explicit OtherConnection(const std::string& path) { sqlite3_open(path.c_str(), &db_); }
  ~OtherConnection() {
    sqlite3_finalize(reading_);
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
  }
  void Exec(const char* sql) { ASSERT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), SQLITE_OK); }
  // A read in progress: holds the shared lock that keeps writers from committing.
  void HoldRead() {
    sqlite3_prepare_v2(db_, "SELECT * FROM S", -1, &reading_, nullptr);
    ASSERT_EQ(sqlite3_step(reading_), SQLITE_ROW);
  }
  std::string Filters() {
    std::string out;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db_, "SELECT filter FROM S ORDER BY stand", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) out += reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    return out;
  }

 private:
  sqlite3* db_ = nullptr;
  sqlite3_stmt* reading_ = nullptr;
};

class ChangesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = odbc_.MakeFile("changes.sqlite", kSchema);
    db_ = &odbc_.Connect("CHG", path_);
  }

  void Update(int filter, const std::string& stand) {
    TQuery q;
    q.DatabaseName = "CHG";
    q.SQL = {"UPDATE S SET filter = ? WHERE stand = ?"};
    q.Params = {Param::Int(filter), Param::Text(stand)};
    q.ExecSQL();
  }

  std::string Filters() { return OtherConnection(path_).Filters(); }

  OdbcFixture odbc_;
  std::string path_;
  TDatabase* db_ = nullptr;
};

TEST_F(ChangesTest, ExecSqlChangesDataAndLeavesTheRowsAlone) {
  TQuery q;
  q.DatabaseName = "CHG";
  q.SQL = {"SELECT stand, filter FROM S ORDER BY stand"};
  q.Open();
  q.Next();
  q.SQL = {"UPDATE S SET filter = 1 WHERE stand = ?"};
  q.Params = {Param::Text("b")};  // NOCASE, as the codes compare
  q.ExecSQL();
  EXPECT_EQ(Filters(), "010");
  EXPECT_TRUE(q.Active());  // the rows read before stay, and so does the place
  EXPECT_EQ(q.FieldByName("filter").AsString(), "0");
  EXPECT_EQ(q.FieldByName("stand").AsString(), "B");

  q.Params = {Param::Text("x' OR '1'='1")};  // a value is data, never statement text
  q.ExecSQL();
  EXPECT_EQ(Filters(), "010");
  q.SQL = {"UPDATE NOSUCH SET filter = 1"};
  q.Params = {};
  std::string why = ErrorOf([&] { q.ExecSQL(); });
  EXPECT_NE(why.find("no such table"), std::string::npos) << why;
  EXPECT_TRUE(q.Active());
}

// A transaction that fails half-way and is rolled back leaves every row as it was, whichever
// way the failure ended it; the connection then works as before, each statement on its own.
TEST_F(ChangesTest, RolledBackTransactionLeavesDataUnchanged) {
  struct Case {
    const char* how;
    int failingFilter;  // what the second update writes into C
  };
  for (const Case& c : {Case{"statement refused", 2}, Case{"transaction ended by SQLite", 3}}) {
    SCOPED_TRACE(c.how);
    db_->StartTransaction();
    EXPECT_TRUE(db_->InTransaction());
    Update(1, "A");
    std::string why = ErrorOf([&] { Update(c.failingFilter, "C"); });
    EXPECT_NE(why.find("by trigger"), std::string::npos) << why;
    db_->Rollback();
    EXPECT_FALSE(db_->InTransaction());
    EXPECT_EQ(Filters(), "000");
  }
  Update(1, "B");  // autocommit again: seen at once by another program
  EXPECT_EQ(Filters(), "010");

  db_->StartTransaction();
  Update(1, "A");
  Update(1, "C");
  EXPECT_EQ(Filters(), "010");  // nothing shows before the commit
  db_->Commit();
  EXPECT_EQ(Filters(), "111");
}

TEST_F(ChangesTest, TransactionCallsOutOfTurn) {
  EXPECT_NE(ErrorOf([&] { db_->Commit(); }).find("No transaction"), std::string::npos);
  db_->Rollback();  // nothing to undo: nothing happens
  db_->StartTransaction();
  EXPECT_NE(ErrorOf([&] { db_->StartTransaction(); }).find("already active"), std::string::npos);
  Update(1, "A");
  db_->Close();  // closing rolls back
  EXPECT_FALSE(db_->InTransaction());
  EXPECT_EQ(Filters(), "000");
  EXPECT_NE(ErrorOf([&] { db_->StartTransaction(); }).find("not connected"), std::string::npos);
  db_->Open();
  db_->StartTransaction();
  Update(1, "A");
  db_->Commit();
  EXPECT_EQ(Filters(), "100");
}

// Another program holding the file: the transaction fails after the lock timeout of the data
// source instead of waiting on it, and the rollback leaves the data as it was. The future only
// guards against a hang; it measures nothing.
TEST_F(ChangesTest, HeldLockFailsTheTransactionAndChangesNothing) {
  struct Case {
    const char* how;
    bool writer;  // else a reader, which lets changes be made but not committed
  };
  for (const Case& c : {Case{"another writer", true}, Case{"another reader", false}}) {
    SCOPED_TRACE(c.how);
    {
      OtherConnection other(path_);
      if (c.writer)
        other.Exec("BEGIN IMMEDIATE");
      else
        other.HoldRead();
      auto result = std::async(std::launch::async, [&] {
        return ErrorOf([&] {
          try {
            db_->StartTransaction();
            Update(1, "A");
            Update(1, "B");
            db_->Commit();
          } catch (...) {
            db_->Rollback();
            throw;
          }
        });
      });
      ASSERT_EQ(result.wait_for(std::chrono::seconds(60)), std::future_status::ready)
          << "the transaction waits on the lock";
      std::string why = result.get();
      EXPECT_NE(why.find("locked"), std::string::npos) << why;
      EXPECT_FALSE(db_->InTransaction());
    }
    EXPECT_EQ(Filters(), "000");
  }
  db_->StartTransaction();  // the lock gone, the same connection works
  Update(1, "A");
  db_->Commit();
  EXPECT_EQ(Filters(), "100");
}

}  // namespace
