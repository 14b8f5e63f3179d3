// The program entry without a window toolkit: the windows it makes and in which order, the
// arguments it passes on, and a start-up that fails part way.
#include "app/program_main.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <sstream>

#include "data/command_line.h"
#include "support/startup_fixture.h"
#include "ui/Detail.h"
#include "ui/demo.h"
#include "ui/kestrin.h"
#include "ui/ui_fixture.h"

namespace {

using kestrin_test::StartupFolder;

int RunProgram(const std::vector<std::string>& args, const std::function<int(TKestrinForm&)>& loop) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  return ProgramMain(static_cast<int>(argv.size()), argv.data(), loop);
}

TEST(ProgramMain, MakesTheThreeWindowsThenRunsTheLoopOnTheMainOne) {
  StartupFolder f;
  kestrin_test::ErrorDisplay errors;
  // The window is reachable through KestrinForm while its creation handler runs: the
  // hourglass of the stand list comes during that handler.
  std::vector<bool> reachable;
  bool looped = false;
  vcl::Screen().OnCursorChange = [&](vcl::TCursor) {
    if (!looped) reachable.push_back(KestrinForm != nullptr);
  };
  auto& shown = vcl::Application().ModalShown;
  const size_t modalBefore = shown.size();
  const int code = RunProgram({f.BinDir() + "/kestrin", "/clone"}, [&](TKestrinForm& w) {
    looped = true;
    EXPECT_EQ(vcl::Application().Title, "VORANT Kestrin");
    EXPECT_EQ(KestrinForm, &w);
    EXPECT_EQ(vcl::Application().MainForm, &w);
    EXPECT_EQ(ParamCount(), 1);
    EXPECT_EQ(ParamStr(1), "/clone");
    EXPECT_EQ(w.Databaza, f.FamilyFile());
    EXPECT_NE(w.Edit34->Text(), "");  // the first results are there before the loop
    EXPECT_TRUE(DemoForm && !DemoForm->Visible);
    EXPECT_TRUE(DetailForm && !DetailForm->Visible);
    EXPECT_EQ(shown.size(), modalBefore);
    w.AllocateHandles();
    w.DoShow();  // the first showing brings the about box
    return 7;
  });
  vcl::Screen().OnCursorChange = nullptr;
  EXPECT_TRUE(looped);
  EXPECT_EQ(code, 7);
  ASSERT_FALSE(reachable.empty());
  for (bool r : reachable) EXPECT_TRUE(r);
  ASSERT_EQ(shown.size(), modalBefore + 1);
  EXPECT_EQ(shown.back(), "DemoForm");
  EXPECT_TRUE(errors.messages.empty());
  EXPECT_EQ(KestrinForm, nullptr);
  EXPECT_EQ(DemoForm, nullptr);
  EXPECT_EQ(DetailForm, nullptr);
  EXPECT_EQ(vcl::Application().MainForm, nullptr);
}

TEST(ProgramMain, AStartUpThatFailsIsShownAndTheWindowStillOpens) {
  StartupFolder f;
  std::ofstream(f.LanguageIni()) << "[KestrinForm]\n";
  chmod(f.LanguageIni().c_str(), 0444);
  kestrin_test::ErrorDisplay errors;
  bool looped = false;
  const int code = RunProgram({f.BinDir() + "/kestrin"}, [&](TKestrinForm& w) {
    looped = true;
    EXPECT_NE(DemoForm, nullptr);
    EXPECT_EQ(w.Edit1->Text(), "");  // the start-up ended at the export
    return 0;
  });
  EXPECT_TRUE(looped);
  EXPECT_EQ(code, 0);
  ASSERT_EQ(errors.messages.size(), 1u);
  EXPECT_NE(errors.messages[0].find(f.LanguageIni()), std::string::npos) << errors.messages[0];
}

// A file-size limit reached halfway through the text export (as a full disk would be) is a
// failed write that the start-up reports, not the end of the program with a line cut in two:
// the program itself, not only a test, keeps the signal of that limit from killing it.
TEST(ProgramMain, AFileSizeLimitDuringTheStartUpIsAFailedWriteAndNoLineIsCut) {
  StartupFolder f;
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_DFL);  // as a new process has it
    const rlimit limit{2048, 2048};  // the export needs more; the data-source file less
    setrlimit(RLIMIT_FSIZE, &limit);
    kestrin_test::ErrorDisplay errors;
    RunProgram({f.BinDir() + "/kestrin"}, [](TKestrinForm&) { return 0; });
    const bool told = errors.messages.size() == 1 && errors.messages[0].find(f.LanguageIni()) != std::string::npos;
    _exit(told ? 0 : 3);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the start-up did not report language.ini";
  std::ifstream in(f.LanguageIni(), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  ASSERT_FALSE(text.str().empty());
  EXPECT_LE(text.str().size(), 2048u);
  EXPECT_EQ(text.str().back(), '\n') << "the last line is cut";
}

}  // namespace
