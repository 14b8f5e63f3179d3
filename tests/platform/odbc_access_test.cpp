// Registering data sources in the per-user ini file, and reaching a database by its name.

#include <gtest/gtest.h>
#include <odbcinst.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/ODBCAccess.h"
#include "platform/db/database.h"
#include "support/fixture.h"

namespace {

using kestrin_test::OdbcFixture;

std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path) << text;
}

// The keys of one section in file order, as "key=value".
std::vector<std::string> SectionLines(const std::string& iniText, const std::string& section) {
  std::vector<std::string> out;
  std::istringstream in(iniText);
  std::string line;
  bool inside = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line[0] == '[') {
      inside = line == "[" + section + "]";
      continue;
    }
    if (inside && !line.empty()) out.push_back(line);
  }
  return out;
}

class OdbcAccessTest : public ::testing::Test {
 protected:
  // A key read back the way the driver manager reads it: through the installer, in
  // per-user mode. "<none>" when the key is absent.
  std::string Read(const std::string& section, const std::string& key) {
    UWORD mode = ODBC_BOTH_DSN;
    SQLGetConfigMode(&mode);
    SQLSetConfigMode(ODBC_USER_DSN);
    char buf[2048] = {};
    SQLGetPrivateProfileString(section.c_str(), key.c_str(), "<none>", buf, sizeof buf,
                               odbc_.OdbcIni().c_str());
    SQLSetConfigMode(mode);
    return buf;
  }

  std::string ValueOf(db::TDatabase& database, const std::string& sql) {
    db::TQuery q;
    q.DatabaseName = database.DatabaseName();
    q.SQL = {sql};
    q.Open();
    return q.FieldByName("V").AsString();
  }

  OdbcFixture odbc_;
};

TEST_F(OdbcAccessTest, WritesTheWholeDefinitionInOrder) {
  const std::string file = odbc_.Dir() + "/stanoviste.mdb";  // need not exist
  ASSERT_TRUE(RegisterOdbcDsn("STANOVISTE", file));
  const std::string driver = SqliteOdbcDriver();
  EXPECT_EQ(driver, "SQLite3");  // installed by libsqliteodbc

  EXPECT_EQ(Read("ODBC Data Sources", "STANOVISTE"), driver);
  const std::vector<std::string> expected = {
      "Driver=" + driver, "Database=" + file, "DriverId=25", "FIL=MS Access;",
      "SafeTransactions=0", "UID=", "ImplicitCommitSync=Yes", "MaxBufferSize=512",
      "PageTimeout=5", "Threads=3", "UserCommitSync=Yes", "NoCreat=1", "Timeout=1000"};
  EXPECT_EQ(SectionLines(ReadText(odbc_.OdbcIni()), "STANOVISTE"), expected);
  // The ';' of FIL and the empty UID survive a read through the installer.
  EXPECT_EQ(Read("STANOVISTE", "FIL"), "MS Access;");
  EXPECT_EQ(Read("STANOVISTE", "UID"), "");
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(OdbcAccessTest, RegisteringAgainKeepsEverythingElse) {
  WriteText(odbc_.OdbcIni(),
            "[ODBC Data Sources]\n"
            "MINE=Other Driver\n"
            "\n"
            "[MINE]\n"
            "Driver=Other Driver\n"
            "Database=/data/mine.db\n"
            "\n"
            "[STANOVISTE]\n"
            "Description=kept by the user\n"
            "Database=/old/path.mdb\n");
  ASSERT_TRUE(RegisterOdbcDsn("STANOVISTE", "/first/site.mdb"));
  ASSERT_TRUE(RegisterOdbcDsn("STANOVISTE", "/second/site 2.mdb"));
  ASSERT_TRUE(RegisterOdbcDsn("MODELY", "/second/models.mdb"));

  EXPECT_EQ(Read("STANOVISTE", "Database"), "/second/site 2.mdb");
  EXPECT_EQ(Read("MODELY", "Database"), "/second/models.mdb");
  EXPECT_EQ(Read("STANOVISTE", "Description"), "kept by the user");
  EXPECT_EQ(Read("ODBC Data Sources", "MINE"), "Other Driver");
  EXPECT_EQ(Read("MINE", "Driver"), "Other Driver");
  EXPECT_EQ(Read("MINE", "Database"), "/data/mine.db");
  // Each key once, however often the source is registered.
  const std::string text = ReadText(odbc_.OdbcIni());
  EXPECT_EQ(text.find("Database=/second/site 2.mdb"), text.rfind("Database=/second/site 2.mdb"));
  EXPECT_EQ(SectionLines(text, "STANOVISTE").size(), 14u);
}

TEST_F(OdbcAccessTest, MissingFolderFailsAndCreatesNothing) {
  const std::string folder = odbc_.Dir() + "/no/such/folder";
  setenv("ODBCINI", (folder + "/odbc.ini").c_str(), 1);  // the fixture restores it
  EXPECT_FALSE(RegisterOdbcDsn("STANOVISTE", "/x/site.mdb"));
  EXPECT_FALSE(std::filesystem::exists(odbc_.Dir() + "/no"));
}

// What the ini file would not give back unchanged is refused before anything is written.
TEST_F(OdbcAccessTest, RefusesWhatTheIniFileCannotCarry) {
  ASSERT_TRUE(RegisterOdbcDsn("KEPT", "/data/kept.mdb"));
  const std::string before = ReadText(odbc_.OdbcIni());
  const std::pair<std::string, std::string> cases[] = {
      {"", "/data/a.mdb"},
      {"A;B", "/data/a.mdb"},
      {"A=B", "/data/a.mdb"},
      {"[A]", "/data/a.mdb"},
      {" LEADING", "/data/a.mdb"},
      {"#COMMENT", "/data/a.mdb"},
      {"ODBC Data Sources", "/data/a.mdb"},
      {"LINE\nBREAK", "/data/a.mdb"},
      {"GOOD", "/data/a\nb.mdb"},
      {"GOOD", " /data/a.mdb"},
      {"GOOD", "/data/a.mdb "},
      {"GOOD", "/" + std::string(2000, 'x')},
  };
  for (const auto& [name, file] : cases) {
    SCOPED_TRACE("[" + name + "] " + file.substr(0, 40));
    EXPECT_FALSE(RegisterOdbcDsn(name, file));
    EXPECT_EQ(ReadText(odbc_.OdbcIni()), before);
  }
}

TEST_F(OdbcAccessTest, ConnectionReachesTheFileByNameAlone) {
  const std::string site = odbc_.MakeFile("site.sqlite", "CREATE TABLE W (V TEXT); INSERT INTO W VALUES ('site');");
  const std::string models = odbc_.MakeFile("models.sqlite", "CREATE TABLE W (V TEXT); INSERT INTO W VALUES ('models');");
  // Blanks and non-ASCII letters in the path are carried unchanged.
  std::filesystem::create_directory(odbc_.Dir() + "/Data lesů");
  const std::string spaced = odbc_.Dir() + "/Data lesů/site copy.sqlite";
  std::filesystem::copy_file(site, spaced);
  kestrin_test::ExecSql(spaced, "UPDATE W SET V = 'spaced'");

  db::TDatabase& a = odbc_.Connect("SITE", site);
  db::TDatabase& b = odbc_.Connect("MODELS", models);
  EXPECT_EQ(ValueOf(a, "SELECT V FROM W"), "site");
  EXPECT_EQ(ValueOf(b, "SELECT V FROM W"), "models");

  // Registered again with another file: the next connection reaches the new file.
  db::TDatabase& again = odbc_.Connect("SITE", spaced);
  EXPECT_EQ(ValueOf(again, "SELECT V FROM W"), "spaced");
}

// Two fixtures one inside the other, as when tests of different files share a process:
// each connection must reach the file of the ini file in force when it connects.
TEST_F(OdbcAccessTest, ConnectionFollowsTheIniFileInForce) {
  const std::string outerFile =
      odbc_.MakeFile("outer.sqlite", "CREATE TABLE W (V TEXT); INSERT INTO W VALUES ('outer');");
  ASSERT_TRUE(RegisterOdbcDsn("SAME", outerFile));
  {
    OdbcFixture inner;
    db::TDatabase& d = inner.MakeDatabase(
        "SAME", "CREATE TABLE W (V TEXT); INSERT INTO W VALUES ('inner');");
    EXPECT_EQ(ValueOf(d, "SELECT V FROM W"), "inner");
  }
  // Back to the outer ini file, with nothing written since.
  db::TDatabase d("SAME");
  d.Open();
  EXPECT_EQ(ValueOf(d, "SELECT V FROM W"), "outer");
}

}  // namespace
