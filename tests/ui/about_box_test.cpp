// The about box and the detail window as their descriptions make them, and the two
// handlers no control runs: the grid export and the text file in the detail window.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "data/paths.h"
#include "support/fixture.h"
#include "ui/Detail.h"
#include "ui/demo.h"
#include "ui/kestrin.h"
#include "ui_fixture.h"

namespace {

namespace fs = std::filesystem;

// Checks the description's values on the component model alone, with no widgets created.
TEST(AboutBox, IsASmallUntitledToolWindowWithCreditsAndAnOkButton) {
  TDemoForm about;
  EXPECT_EQ(about.Name(), "DemoForm");
  EXPECT_EQ(about.Caption, "");
  EXPECT_EQ(about.BorderStyle, vcl::bsToolWindow);
  EXPECT_TRUE(about.CenterOnScreen);
  EXPECT_FALSE(about.Visible);
  EXPECT_EQ(about.ClientWidth(), 347);
  EXPECT_EQ(about.ClientHeight(), 175);
  EXPECT_EQ(about.Panel1->BoundsRect(), (vcl::TRect{8, 8, 329, 129}));
  EXPECT_EQ(about.Panel1->BevelOuter, vcl::bvLowered);
  EXPECT_EQ(about.Memo1->Parent(), about.Panel1);
  EXPECT_EQ(about.Memo1->BoundsRect(), (vcl::TRect{8, 8, 313, 113}));
  EXPECT_TRUE(about.Memo1->ReadOnly);
  EXPECT_EQ(about.Memo1->Alignment, vcl::taCenter);
  // Seven credit lines, of which the first and third are blank.
  ASSERT_EQ(about.Memo1->Lines.size(), 7u);
  EXPECT_EQ(about.Memo1->Lines[0], "");
  EXPECT_EQ(about.Memo1->Lines[2], "");
  EXPECT_EQ(about.BitBtn1->BoundsRect(), (vcl::TRect{136, 143, 75, 25}));
  EXPECT_EQ(about.BitBtn1->Caption, "OK");
  EXPECT_EQ(about.BitBtn1->ModalResult, vcl::mrOk);
}

TEST(DetailWindow, IsAReadOnlyViewerFillingItsWindow) {
  TDetailForm detail;
  EXPECT_EQ(detail.Caption, "DetailForm");
  EXPECT_EQ(detail.BorderStyle, vcl::bsToolWindow);
  EXPECT_FALSE(detail.Visible);
  EXPECT_EQ(detail.Memo1->BoundsRect(), (vcl::TRect{0, 0, 640, 452}));
  EXPECT_TRUE(detail.Memo1->ReadOnly);
  EXPECT_EQ(detail.Memo1->ScrollBars, vcl::ssVertical);
  EXPECT_EQ(detail.Memo1->Font().Name, "Courier");
  // A fresh memo holds one empty line, not none; the last test compares against exactly this to
  // show the window was left untouched.
  EXPECT_EQ(detail.Memo1->Lines, (std::vector<std::string>{""}));
}

// The executable folder is redirected into the temporary folder, so the handlers read and write
// only there, and the global DetailForm points at this fixture's own detail window. TearDown
// undoes both and drops the save dialog hook so no later test inherits them.
class LeftoverHandlers : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string bin = odbc_.Dir() + "/";
    RedirectExecutableFolder([bin] { return bin; });
    DetailForm = &detail_;
  }
  void TearDown() override {
    RedirectExecutableFolder({});
    DetailForm = nullptr;
    vcl::Application().OnSaveDialog = nullptr;
  }
  std::string Dir() const { return odbc_.Dir(); }
  static std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // The save dialog answers with this path (nothing: cancelled) and records what it was asked.
  void Answer(std::optional<std::string> path) {
    // The lambda records how the dialog was asked and returns the path it captured; std::nullopt
    // stands for a cancelled dialog.
    vcl::Application().OnSaveDialog = [this, path](const std::string& ext, const std::string& filter) {
      asked = ext + " " + filter;
      return path;
    };
  }

  TKestrinForm w;
  TDetailForm detail_;
  std::string asked;

 private:
  kestrin_test::OdbcFixture odbc_;
};

TEST_F(LeftoverHandlers, TheGridExportWritesSixLinesOfThirteenTabTerminatedCells) {
  const char* cells[6] = {"% mort", "vek", "zakm", "% zast", "bonita", "hd"};
  for (int c = 0; c < 6; ++c) w.StringGrid2->Cells(c, 0) = cells[c];
  w.StringGrid2->Cells(2, 1) = "0.8";
  const std::string path = Dir() + "/grid";
  // Existing content proves the export replaces the file rather than appending to it.
  std::ofstream(path + ".txt") << "old content that is replaced";
  // The answer has no extension; the export adds ".txt", which is why the bytes are read from path
  // + ".txt".
  Answer(path);
  w.UlozCinitelButtonClick();
  EXPECT_EQ(asked, "txt Text file|*.txt");
  const std::string tabs(13, '\t');
  // Every line has thirteen cells, each followed by a tab, and ends in CRLF; of the six rows, rows
  // 2 to 5 are empty, so they are thirteen bare tabs.
  EXPECT_EQ(Bytes(path + ".txt"), "% mort\tvek\tzakm\t% zast\tbonita\thd\t\t\t\t\t\t\t\t\r\n"
                                  "\t\t0.8\t\t\t\t\t\t\t\t\t\t\t\r\n" +
                                      tabs + "\r\n" + tabs + "\r\n" + tabs + "\r\n" + tabs + "\r\n");
}

TEST_F(LeftoverHandlers, TheGridExportSaysNothingWhenCancelledOrWhenTheFileCannotBeMade) {
  kestrin_test::ErrorDisplay errors;
  w.AllocateHandles();
  Answer(std::nullopt);
  w.UlozCinitelButtonClick();
  std::ofstream(Dir() + "/plain") << "x";
  // A path below a regular file cannot be created; the check after this call shows the plain file
  // is left as it was.
  Answer(Dir() + "/plain/grid.txt");
  w.UlozCinitelButtonClick();
  EXPECT_EQ(Bytes(Dir() + "/plain"), "x");
  ASSERT_EQ(mkfifo((Dir() + "/pipe.txt").c_str(), 0644), 0);
  Answer(Dir() + "/pipe.txt");  // nobody reads it: no wait
  w.UlozCinitelButtonClick();
  // None of the three outcomes (cancelled, impossible path, FIFO) may reach the error display.
  EXPECT_TRUE(errors.messages.empty());
}

TEST_F(LeftoverHandlers, TheDetailWindowShowsTheWholeTextFile) {
  // Mixed CRLF and LF endings, an empty line and non-ASCII text; the memo must split on either
  // ending into four lines.
  std::ofstream(Dir() + "/kalamita.txt", std::ios::binary) << "prvý\r\ndruhý\n\ntretí";
  // ModalShown records the name of each window shown modally, so its growth counts the showings.
  auto& shown = vcl::Application().ModalShown;
  const size_t before = shown.size();
  w.DetailyButtonClick();
  EXPECT_EQ(detail_.Memo1->Lines, (std::vector<std::string>{"prvý", "druhý", "", "tretí"}));
  ASSERT_EQ(shown.size(), before + 1);
  EXPECT_EQ(shown.back(), "DetailForm");
}

TEST_F(LeftoverHandlers, WithoutTheTextFileTheFailureIsShownAndTheWindowIsNot) {
  // No file at all, and a folder of that name.
  fs::create_directories(Dir() + "/folder/kalamita.txt");
  // The first pass has no kalamita.txt at all; the second finds a directory of that name.
  for (const std::string& bin : {Dir() + "/", Dir() + "/folder/"}) {
    RedirectExecutableFolder([bin] { return bin; });
    kestrin_test::ErrorDisplay errors;
    w.AllocateHandles();
    auto& shown = vcl::Application().ModalShown;
    const size_t before = shown.size();
    // Running the handler through a label click makes its failure go to the error display, where
    // the test can count it.
    w.Get<vcl::TLabel>("Label2")->OnClick = [this] { w.DetailyButtonClick(); };
    w.Get<vcl::TLabel>("Label2")->Click();
    ASSERT_EQ(errors.messages.size(), 1u) << bin;
    EXPECT_NE(errors.messages[0].find("kalamita.txt"), std::string::npos) << errors.messages[0];
    EXPECT_EQ(shown.size(), before) << bin;
    EXPECT_EQ(detail_.Memo1->Lines, (std::vector<std::string>{""}));
  }
}

}  // namespace
