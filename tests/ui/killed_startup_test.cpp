// The program killed at any moment of its start-up: the user's data-source file and the
// window's text file are each left whole, as before the start or as a completed step leaves
// them, and the next start-up completes both.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "engine/site_data.h"
#include "platform/db/ODBCAccess.h"
#include "support/startup_fixture.h"
#include "support/user_odbc_ini.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using kestrin_test::StartupFolder;

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A start-up in a child process, as a start of the program; the child then ends at once,
// without the window's clean-up, which leaves both files as they are.
pid_t StartInChild(StartupFolder& f) {
  const pid_t pid = fork();
  if (pid == 0) {
    f.Start();
    _exit(f.failure.empty() ? 0 : 1);
  }
  return pid;
}

// A language.ini as a user keeps it: hand-made lines, another section, and the keys an older
// version of the window wrote, two of them with texts the window has since changed, one of a
// control the window no longer has.
const std::string kOldLanguageIni =
    "; translated by hand\n"
    "[Other]\n"
    "Key=1\n"
    "\n"
    "[KestrinForm]\n"
    "KestrinForm.Caption = VORANT - Kestrin 1.0\n"
    "TODO check the labels\n"
    "Label2.Caption=Oblasť:\n"
    "OldButton.Caption=Starý gombík\n"
    "; the end\n";
// The same lines once the export has set its keys in place.
const std::string kOldLinesDone =
    "; translated by hand\n"
    "[Other]\n"
    "Key=1\n"
    "\n"
    "[KestrinForm]\n"
    "KestrinForm.Caption = VORANT - Kestrin\n"
    "TODO check the labels\n"
    "Label2.Caption=Oblasť lesov:\n"
    "OldButton.Caption=Starý gombík\n"
    "; the end\n";

TEST(KilledStartup, LeavesTheDataSourceFileAndTheTextFileWholeAndTheNextStartCompletesThem) {
  StartupFolder f;
  const std::string oldOdbc = kestrin_test::UserOdbcIni(20);

  // The texts a completed registration gives: the old one with VORANT, then with both.
  WriteText(f.OdbcIni(), oldOdbc);
  ASSERT_TRUE(RegisterOdbcDsn("VORANT", f.FamilyFile()));
  const std::string withFamily = ReadText(f.OdbcIni());
  ASSERT_TRUE(RegisterOdbcDsn(engine::kSiteDatabase, f.SiteFile()));
  const std::string withBoth = ReadText(f.OdbcIni());
  const std::map<std::string, std::string> odbcStates = {
      {oldOdbc, "old"}, {withFamily, "old + VORANT"}, {withBoth, "old + both"}};
  ASSERT_EQ(odbcStates.size(), 3u);

  // The lines a completed export writes, in their order: those of a first start.
  WriteText(f.OdbcIni(), oldOdbc);
  int status = 0;
  pid_t pid = StartInChild(f);
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(ReadText(f.OdbcIni()), withBoth);
  const std::vector<std::string> exported = Lines(ReadText(f.LanguageIni()));
  ASSERT_GT(exported.size(), 100u);
  ASSERT_EQ(exported.front(), "[KestrinForm]");

  // Over the user's file: its keys in place, the others after its last line.
  const std::vector<std::string> oldLines = Lines(kOldLanguageIni), oldLinesDone = Lines(kOldLinesDone);
  const std::set<std::string> oldKeys = {"KestrinForm.Caption", "Label2.Caption", "OldButton.Caption"};
  std::string completed = kOldLinesDone;
  std::set<std::string> added;
  for (size_t i = 1; i < exported.size(); ++i)
    if (!oldKeys.count(exported[i].substr(0, exported[i].find('=')))) {
      completed += exported[i] + "\n";
      added.insert(exported[i]);
    }

  // How long a start-up takes from the fork to the child's end, over the user's files: the
  // middle one of three, as a disk wait may hold up any one of them.
  auto restore = [&] {
    WriteText(f.OdbcIni(), oldOdbc);
    WriteText(f.LanguageIni(), kOldLanguageIni);
  };
  std::vector<long> startUps;
  for (int run = 0; run < 3; ++run) {
    restore();
    const Clock::time_point forked = Clock::now();
    pid = StartInChild(f);
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    startUps.push_back(std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - forked).count());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_EQ(ReadText(f.OdbcIni()), withBoth);
    ASSERT_EQ(ReadText(f.LanguageIni()), completed);
  }
  std::sort(startUps.begin(), startUps.end());
  const long startUp = startUps[1];

  const char* seedText = std::getenv("KESTRIN_KILL_SEED");
  const unsigned seed = seedText ? unsigned(std::strtoul(seedText, nullptr, 10)) : std::random_device{}();
  std::cout << "kill seed " << seed << " (KESTRIN_KILL_SEED replays it), start-up " << startUp << " us"
            << std::endl;
  RecordProperty("seed", std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<long> delayUs(0, startUp);

  std::map<std::string, int> seen;  // how often each state was left, for the record
  for (int kill = 0; kill < 120; ++kill) {
    restore();
    const long delay = delayUs(random);
    SCOPED_TRACE("kill " + std::to_string(kill) + " after " + std::to_string(delay) + " us");
    const Clock::time_point forked = Clock::now();
    pid = StartInChild(f);
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_until(forked + std::chrono::microseconds(delay));
    ::kill(pid, SIGKILL);
    ASSERT_EQ(waitpid(pid, &status, 0), pid);

    const std::string odbcText = ReadText(f.OdbcIni());
    const auto odbc = odbcStates.find(odbcText);
    ASSERT_TRUE(odbc != odbcStates.end()) << "odbc.ini is none of the whole texts, " << odbcText.size() << " bytes";

    const std::string text = ReadText(f.LanguageIni());
    ASSERT_TRUE(!text.empty() && text.back() == '\n') << "a cut last line:\n" << text;
    const std::vector<std::string> now = Lines(text);
    ASSERT_GE(now.size(), oldLines.size()) << text;
    for (size_t i = 0; i < oldLines.size(); ++i)
      ASSERT_TRUE(now[i] == oldLines[i] || now[i] == oldLinesDone[i]) << "line " << i << ": " << now[i];
    std::set<std::string> keys;
    for (size_t i = oldLines.size(); i < now.size(); ++i) {
      ASSERT_EQ(added.count(now[i]), 1u) << "a cut or foreign line: " << now[i];
      ASSERT_TRUE(keys.insert(now[i].substr(0, now[i].find('='))).second) << "a key twice: " << now[i];
    }
    ++seen[odbc->second + ", language.ini " +
           (text == kOldLanguageIni ? "old" : text == completed ? "completed" : "part")];
  }
  for (const auto& [state, count] : seen) std::cout << "  " << count << "x " << state << std::endl;

  // The next start, over what the last kill left, beside the new files that killed starts
  // never renamed.
  f.Start();
  EXPECT_EQ(f.failure, "");
  f.Stop();
  EXPECT_EQ(ReadText(f.OdbcIni()), withBoth);
  EXPECT_EQ(ReadText(f.LanguageIni()), completed);
}

}  // namespace
