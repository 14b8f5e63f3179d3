// Registering data sources in the per-user ini file, and reaching a database by its name.

#include <gtest/gtest.h>
#include <odbcinst.h>
#include <sql.h>
#include <sqlext.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/ODBCAccess.h"
#include "platform/db/database.h"
#include "support/fixture.h"
#include "support/user_odbc_ini.h"

namespace {

using kestrin_test::OdbcFixture;
using kestrin_test::UserOdbcIni;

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

// ---- The user's file, byte for byte ----

namespace fs = std::filesystem;

// Our keys as a registration writes them when they are missing, in their order, leaving out
// those a case has in place already.
std::string OurKeys(const std::string& file, const std::string& eol = "\n",
                    const std::set<std::string>& present = {}) {
  const std::pair<std::string, std::string> keys[] = {
      {"Driver", "SQLite3"},         {"Database", file},          {"DriverId", "25"},
      {"FIL", "MS Access;"},         {"SafeTransactions", "0"},   {"UID", ""},
      {"ImplicitCommitSync", "Yes"}, {"MaxBufferSize", "512"},    {"PageTimeout", "5"},
      {"Threads", "3"},              {"UserCommitSync", "Yes"},   {"NoCreat", "1"},
      {"Timeout", "1000"}};
  std::string out;
  for (const auto& [key, value] : keys)
    if (!present.count(key)) out += key + "=" + value + eol;
  return out;
}

std::optional<std::string> FileText(const std::string& path) {
  if (!fs::exists(path)) return std::nullopt;
  return ReadText(path);
}

std::vector<std::string> FolderEntries(const std::string& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

struct Registration {
  std::string dsn, file;
};

TEST_F(OdbcAccessTest, EveryLineThatIsNotOursStaysByteForByte) {
  ASSERT_EQ(SqliteOdbcDriver(), "SQLite3");
  const std::string longValue(1213, 'p');
  const std::string registered = "[ODBC Data Sources]\nVORANT=SQLite3\n\n[VORANT]\n" + OurKeys("/new/vorant.mdb");
  struct Case {
    const char* what;
    std::optional<std::string> before;  // nothing: no file yet
    std::vector<Registration> registrations;
    bool ok;                            // of the last registration
    std::optional<std::string> after;
  } cases[] = {
      {"no file yet", std::nullopt, {{"VORANT", "/new/vorant.mdb"}}, true, registered},
      {"a file that holds the definition already", registered, {{"VORANT", "/new/vorant.mdb"}}, true, registered},
      {"comments, another source, a long value, blanks around '='",
       "; my data sources\n[ODBC Data Sources]\nPAYROLL = Other Driver\n\n[PAYROLL]\nDriver = Other Driver\n"
       "# do not move\nDescription=" + longValue + "\nDatabase = /data/payroll.db\n",
       {{"VORANT", "/new/vorant.mdb"}}, true,
       "; my data sources\n[ODBC Data Sources]\nPAYROLL = Other Driver\nVORANT=SQLite3\n\n[PAYROLL]\n"
       "Driver = Other Driver\n# do not move\nDescription=" + longValue + "\nDatabase = /data/payroll.db\n"
       "\n[VORANT]\n" + OurKeys("/new/vorant.mdb")},
      {"our section with the user's keys, spellings and blanks",
       "[ODBC Data Sources]\nVORANT = Microsoft Access Driver (*.mdb)\n\n[vorant]\nDescription = the stands\n"
       "database = /old/vorant.mdb\nDriver\t=\todbcjt32.dll  \nUID =\n; the user's last word\n\n[OTHER]\nDriver=X\n",
       {{"VORANT", "/new/vorant.mdb"}}, true,
       "[ODBC Data Sources]\nVORANT = SQLite3\n\n[vorant]\nDescription = the stands\n"
       "database = /new/vorant.mdb\nDriver\t=\tSQLite3  \nUID =\n" +
           OurKeys("", "\n", {"Driver", "Database", "UID"}) + "; the user's last word\n\n[OTHER]\nDriver=X\n"},
      {"CRLF line ends",
       "[ODBC Data Sources]\r\nPAYROLL=Other\r\n\r\n[VORANT]\r\nDatabase=/old.mdb\r\n",
       {{"VORANT", "/new/vorant.mdb"}}, true,
       "[ODBC Data Sources]\r\nPAYROLL=Other\r\nVORANT=SQLite3\r\n\r\n[VORANT]\r\nDatabase=/new/vorant.mdb\r\n" +
           OurKeys("", "\r\n", {"Database"})},
      {"a second registration with another file, then another source", std::nullopt,
       {{"VORANT", "/first/vorant.mdb"}, {"VORANT", "/second/vorant.mdb"}, {"STANOVISTE", "/site.mdb"}}, true,
       "[ODBC Data Sources]\nVORANT=SQLite3\nSTANOVISTE=SQLite3\n\n[VORANT]\n" + OurKeys("/second/vorant.mdb") +
           "\n[STANOVISTE]\n" + OurKeys("/site.mdb")},
      {"no line end after the last line", "[PAYROLL]\nDatabase=/p.db", {{"VORANT", "/new/vorant.mdb"}}, true,
       "[PAYROLL]\nDatabase=/p.db\n\n[ODBC Data Sources]\nVORANT=SQLite3\n\n[VORANT]\n" + OurKeys("/new/vorant.mdb")},
      {"our last key without a line end", "[ODBC Data Sources]\nVORANT=SQLite3\n[VORANT]\nDatabase=/old",
       {{"VORANT", "/new/vorant.mdb"}}, true,
       "[ODBC Data Sources]\nVORANT=SQLite3\n[VORANT]\nDatabase=/new/vorant.mdb\n" + OurKeys("", "\n", {"Database"})},
      {"our last key without '=' nor a line end: its value, then the missing keys",
       "[ODBC Data Sources]\nVORANT=SQLite3\n\n[VORANT]\nDriver=SQLite3\nDatabase", {{"VORANT", "/new/vorant.mdb"}},
       true, "[ODBC Data Sources]\nVORANT=SQLite3\n\n[VORANT]\nDriver=SQLite3\nDatabase=/new/vorant.mdb\n" +
                 OurKeys("", "\n", {"Driver", "Database"})},
      {"a key without '=' (the driver manager reads it as empty)", "[VORANT]\nDatabase\n",
       {{"VORANT", "/new/vorant.mdb"}}, true,
       "[VORANT]\nDatabase=/new/vorant.mdb\n" + OurKeys("", "\n", {"Database"}) +
           "\n[ODBC Data Sources]\nVORANT=SQLite3\n"},
      {"the section twice: the driver manager reads the first",
       "[VORANT]\nDatabase=/first.mdb\n\n[VORANT]\nDatabase=/second.mdb\n", {{"VORANT", "/new/vorant.mdb"}}, true,
       "[VORANT]\nDatabase=/new/vorant.mdb\n" + OurKeys("", "\n", {"Database"}) +
           "\n[VORANT]\nDatabase=/second.mdb\n\n[ODBC Data Sources]\nVORANT=SQLite3\n"},
      {"a key before any section: the driver manager reads nothing of it",
       "Database=/loose.mdb\n[VORANT]\nDatabase=/old.mdb\n", {{"VORANT", "/new/vorant.mdb"}}, false,
       "Database=/loose.mdb\n[VORANT]\nDatabase=/old.mdb\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::error_code ec;
    fs::remove(odbc_.OdbcIni(), ec);
    if (c.before) WriteText(odbc_.OdbcIni(), *c.before);
    struct stat was {};
    stat(odbc_.OdbcIni().c_str(), &was);
    bool ok = false;
    for (const Registration& r : c.registrations) ok = RegisterOdbcDsn(r.dsn, r.file);
    EXPECT_EQ(ok, c.ok);
    EXPECT_EQ(FileText(odbc_.OdbcIni()), c.after);
    if (c.before == c.after) {  // nothing to change: the file was not even replaced
      struct stat now {};
      stat(odbc_.OdbcIni().c_str(), &now);
      EXPECT_EQ(now.st_ino, was.st_ino);
    }
    if (c.ok) {
      EXPECT_EQ(Read(c.registrations.back().dsn, "Database"), c.registrations.back().file);
    }
    EXPECT_EQ(FolderEntries(odbc_.Dir()), std::vector<std::string>{"odbc.ini"});
  }
}

// A name for the file that is no regular file is refused before anything opens it: reading
// a device or a pipe would wait for ever.
TEST_F(OdbcAccessTest, AnIniFileThatIsNoRegularFileIsRefusedAtOnce) {
  const std::string folder = odbc_.Dir() + "/folder";
  fs::create_directory(folder);
  const std::string pipe = odbc_.Dir() + "/pipe";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const std::string link = odbc_.Dir() + "/zero-link";
  fs::create_symlink("/dev/zero", link);
  for (const std::string& ini : {std::string("/dev/zero"), std::string("/dev/null"), folder, pipe, link}) {
    SCOPED_TRACE(ini);
    setenv("ODBCINI", ini.c_str(), 1);  // the fixture restores it
    EXPECT_FALSE(RegisterOdbcDsn("VORANT", "/data/vorant.mdb"));
  }
  setenv("ODBCINI", odbc_.OdbcIni().c_str(), 1);
  EXPECT_TRUE(fs::is_empty(folder));
  EXPECT_TRUE(fs::is_fifo(pipe));
  EXPECT_TRUE(fs::is_symlink(link));
}

// The file behind a link is replaced and the link stays; the file keeps its mode; a file
// without a write bit is left as it is, whoever runs the program.
TEST_F(OdbcAccessTest, ALinkStaysALinkTheModeIsKeptAReadOnlyFileIsLeftAlone) {
  fs::create_directory(odbc_.Dir() + "/real");
  const std::string real = odbc_.Dir() + "/real/odbc.ini";
  WriteText(real, "[PAYROLL]\nDatabase=/p.db\n");
  chmod(real.c_str(), 0640);
  const std::string link = odbc_.Dir() + "/link.ini";
  fs::create_symlink("real/odbc.ini", link);
  setenv("ODBCINI", link.c_str(), 1);
  ASSERT_TRUE(RegisterOdbcDsn("VORANT", "/data/vorant.mdb"));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(fs::read_symlink(link), "real/odbc.ini");
  EXPECT_EQ(ReadText(real), "[PAYROLL]\nDatabase=/p.db\n\n[ODBC Data Sources]\nVORANT=SQLite3\n\n[VORANT]\n" +
                                OurKeys("/data/vorant.mdb"));
  struct stat st {};
  stat(real.c_str(), &st);
  EXPECT_EQ(st.st_mode & 07777, 0640u);

  chmod(real.c_str(), 0444);
  const std::string before = ReadText(real);
  EXPECT_FALSE(RegisterOdbcDsn("VORANT", "/data/other.mdb"));
  EXPECT_EQ(ReadText(real), before);
  EXPECT_EQ(FolderEntries(odbc_.Dir() + "/real"), std::vector<std::string>{"odbc.ini"});
}

// Runs the registration in a child process: its exit code is 0 when it returned true.
template <class Prepare>
pid_t RegisterInChild(const Prepare& prepare, const std::vector<Registration>& loop, bool forever) {
  const pid_t pid = fork();
  if (pid == 0) {
    prepare();
    do {
      for (const Registration& r : loop)
        if (!RegisterOdbcDsn(r.dsn, r.file)) _exit(1);
    } while (forever);
    _exit(0);
  }
  return pid;
}

// A disk that fills up while the new file is written (the file-size limit reached halfway):
// the registration fails and the file is exactly as it was, with nothing left beside it.
TEST_F(OdbcAccessTest, AFileSizeLimitReachedHalfwayLeavesTheFileAsItWas) {
  const std::string before = UserOdbcIni(300);
  WriteText(odbc_.OdbcIni(), before);
  const pid_t pid = RegisterInChild(
      [&] {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{before.size() + 200, before.size() + 200};
        setrlimit(RLIMIT_FSIZE, &limit);
      },
      {{"VORANT", "/data/vorant.mdb"}}, false);
  ASSERT_GT(pid, 0);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);  // the registration returned false
  EXPECT_EQ(ReadText(odbc_.OdbcIni()), before);
  EXPECT_EQ(FolderEntries(odbc_.Dir()), std::vector<std::string>{"odbc.ini"});
}

// A program killed at any moment while registering leaves the old file or the new one,
// whole, never less.
TEST_F(OdbcAccessTest, AKilledRegistrationLeavesTheOldFileOrTheNewOne) {
  const std::string before = UserOdbcIni(300);
  const std::vector<Registration> loop = {{"VORANT", "/data/a.mdb"}, {"VORANT", "/data/b.mdb"}};
  std::set<std::string> whole = {before};
  WriteText(odbc_.OdbcIni(), before);
  for (const Registration& r : loop) {
    ASSERT_TRUE(RegisterOdbcDsn(r.dsn, r.file));
    whole.insert(ReadText(odbc_.OdbcIni()));
  }
  ASSERT_EQ(whole.size(), 3u);

  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> delayUs(0, 4000);
  for (int kill = 0; kill < 120; ++kill) {
    WriteText(odbc_.OdbcIni(), before);
    const pid_t pid = RegisterInChild([] {}, loop, true);
    ASSERT_GT(pid, 0);
    usleep(useconds_t(delayUs(random)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    const std::string now = ReadText(odbc_.OdbcIni());
    ASSERT_TRUE(whole.count(now)) << "kill " << kill << " left " << now.size() << " bytes";
  }
}

// The value of W.V in the database a data source names, reached by the driver manager
// alone (no layer of ours in between): "<...>" when it cannot connect.
std::string ValueByDsn(const std::string& dsn) {
  SQLHENV env = SQL_NULL_HENV;
  SQLHDBC dbc = SQL_NULL_HDBC;
  SQLHSTMT stmt = SQL_NULL_HSTMT;
  SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
  SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, (SQLPOINTER)SQL_OV_ODBC3, 0);
  SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
  std::string value = "<no connection>";
  const std::string connect = "DSN=" + dsn;
  if (SQL_SUCCEEDED(SQLDriverConnect(dbc, nullptr, (SQLCHAR*)connect.c_str(), SQL_NTS, nullptr, 0, nullptr,
                                     SQL_DRIVER_NOPROMPT))) {
    value = "<no row>";
    SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt);
    char buf[256] = {};
    SQLLEN len = 0;
    if (SQL_SUCCEEDED(SQLExecDirect(stmt, (SQLCHAR*)"SELECT V FROM W", SQL_NTS)) && SQL_SUCCEEDED(SQLFetch(stmt)) &&
        SQL_SUCCEEDED(SQLGetData(stmt, 1, SQL_C_CHAR, buf, sizeof buf, &len)))
      value = buf;
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    SQLDisconnect(dbc);
  }
  SQLFreeHandle(SQL_HANDLE_DBC, dbc);
  SQLFreeHandle(SQL_HANDLE_ENV, env);
  return value;
}

// The drivers read what we write: the driver manager connects to both sources by name, in a
// file of the user's with its comments and other sources, and a source registered again
// with another file is reached there at once, though the installer remembers what it read.
TEST_F(OdbcAccessTest, TheDriverManagerReachesBothSourcesAndANewPathAtOnce) {
  const auto make = [&](const std::string& name) {
    return odbc_.MakeFile(name + ".sqlite", "CREATE TABLE W (V TEXT); INSERT INTO W VALUES ('" + name + "');");
  };
  WriteText(odbc_.OdbcIni(), UserOdbcIni(3));
  ASSERT_TRUE(RegisterOdbcDsn("STANOVISTE", make("site")));
  ASSERT_TRUE(RegisterOdbcDsn("VORANT", make("family")));
  EXPECT_EQ(ValueByDsn("STANOVISTE"), "site");
  EXPECT_EQ(ValueByDsn("VORANT"), "family");
  ASSERT_TRUE(RegisterOdbcDsn("VORANT", make("moved")));
  EXPECT_EQ(ValueByDsn("VORANT"), "moved");
  EXPECT_EQ(ValueByDsn("STANOVISTE"), "site");
}

}  // namespace
