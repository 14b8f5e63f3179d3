// The program entry without a window toolkit: the windows it makes and in which order, the
// arguments it passes on, and a start-up that fails part way.
#include "app/program_main.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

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

}  // namespace
