// The text export of a window: which texts become keys, in which order and under which
// names, what a second run leaves, the import back into a window, and the failures.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <stdexcept>

#include "data/paths.h"
#include "platform/vcl/form_builder.h"
#include "support/fixture.h"
#include "support/startup_fixture.h"
#include "ui/AboutIni.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// The window's texts as BuildForm reads them, chosen so that kExport can name every case. Label1's
// caption '-', Edit1 with no text, TabSet1's tab, Panel1's empty caption and the Items of a
// TCheckListBox whose name is never listed appear in no key of kExport. The window's own empty
// caption, ListBox1's empty second line and ComboBox1's ItemIndex, exported as ComboBox1.Text=JD,
// do.
const char* const kSmallForm = R"dfm(
object SmallForm: TForm
  Caption = ''
  object Label1: TLabel
    Caption = '-'
    Hint = 'Nápoveda'
  end
  object Label2: TLabel
    Caption = 'Názov:'
  end
  object Edit1: TEdit
  end
  object Edit2: TEdit
    Text = 'text'
  end
  object ListBox1: TListBox
    Items.Strings = (
      'a'
      ''
      'c')
  end
  object CheckListBox1: TCheckListBox
    Items.Strings = (
      'x')
  end
  object ComboBox1: TComboBox
    Items.Strings = (
      'SM'
      'JD')
    ItemIndex = 1
  end
  object Memo1: TMemo
    Lines.Strings = (
      'riadok')
  end
  object TabSet1: TTabSet
    Tabs.Strings = (
      't')
  end
  object TabControl1: TTabControl
    Tabs.Strings = (
      'u'
      'v')
  end
  object StatusBar1: TStatusBar
  end
  object Grid1: TStringGrid
    ColCount = 3
    RowCount = 4
  end
  object DBEdit1: TDBEdit
    Hint = 'séria'
  end
  object Panel1: TPanel
    Caption = ''
  end
  object SaveDialog1: TSaveDialog
    Title = 'Uložiť'
  end
end
)dfm";

// A list of a class derived from the list box: its lines are not the window's texts.
class TOwnListBox : public vcl::TListBox {
 public:
  using vcl::TListBox::TListBox;
  // A class name other than TListBox: kExport holds no OwnList key, and reading back leaves its
  // line "hidden" untouched.
  std::string ClassName() const override { return "TOwnListBox"; }
};

struct SmallForm : vcl::TForm {
  // Holds what the form description leaves out: a component of a derived class, the status bar's
  // texts and the grid's cells.
  SmallForm() : vcl::TForm("SmallForm") {
    vcl::BuildForm(*this, kSmallForm);
    auto* own = Create<TOwnListBox>("OwnList");
    own->SetParent(this);
    own->Items = {"hidden"};
    Get<vcl::TStatusBar>("StatusBar1")->SimpleText = "stav";
    Get<vcl::TStatusBar>("StatusBar1")->Panels = {"p0", ""};
    auto* grid = Get<vcl::TStringGrid>("Grid1");
    // Indexed [col][row] for a 3 by 4 grid. In kExport only four cells become keys, named
    // Grid1.RowCount[col,row]: "% mort" [0,0], "12 " [1,1], "0,8" [1,2] and "hlavička" [2,0]. The
    // cells "0.8", "1e3", "-4.5", " 12" and the empty ones do not.
    const char* cells[3][4] = {{"% mort", "0.8", "1e3", "-4.5"}, {" 12", "12 ", "0,8", ""}, {"hlavička", "", "", ""}};
    for (int col = 0; col < 3; ++col)
      for (int row = 0; row < 4; ++row) grid->Cells(col, row) = cells[col][row];
  }
};

// Every key the small form exports, in the order of the writes.
const std::vector<std::pair<std::string, std::string>> kExport = {
    {"SmallForm.Caption", ""},
    {"Label1.Hint", "Nápoveda"},
    {"Label2.Caption", "Názov:"},
    {"Edit2.Text", "text"},
    {"ListBox1.Items[0]", "a"},
    {"ListBox1.Items[1]", ""},
    {"ListBox1.Items[2]", "c"},
    {"CheckListBox1.Items[0]", "x"},
    {"ComboBox1.Text", "JD"},
    {"ComboBox1.Items[0]", "SM"},
    {"ComboBox1.Items[1]", "JD"},
    {"Memo1.Lines[0]", "riadok"},
    {"TabControl1.Tabs[0]", "u"},
    {"TabControl1.Tabs[1]", "v"},
    {"StatusBar1.SimpleText", "stav"},
    {"StatusBar1.Panels[0]", "p0"},
    {"StatusBar1.Panels[1]", ""},
    {"Grid1.RowCount[0,0]", "% mort"},
    {"Grid1.RowCount[1,1]", "12 "},
    {"Grid1.RowCount[1,2]", "0,8"},
    {"Grid1.RowCount[2,0]", "hlavička"},
    {"DBEdit1.Hint", "séria"},
    {"SaveDialog1.Title", "Uložiť"},
};

// Points the executable folder at the ODBC fixture's directory, so language.ini is created there.
// It also replaces the application's message dialog with a hook that records each text, so a test
// can check the failures it shows.
class AboutIniTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The trailing slash is kept, so folder plus file name gives Path().
    const std::string bin = odbc_.Dir() + "/";
    RedirectExecutableFolder([bin] { return bin; });
    // Saved before the hook replaces it, so TearDown can put it back for the tests that follow.
    savedDialog_ = vcl::Application().OnMessageDlg;
    // Every dialog here must be an error offering Cancel alone. The hook answers Cancel, as a user
    // would.
    vcl::Application().OnMessageDlg = [this](const std::string& text, vcl::TMsgDlgType type, vcl::TMsgDlgButtons b) {
      dialogs.push_back(text);
      EXPECT_EQ(type, vcl::mtError);
      EXPECT_EQ(b, vcl::mbCancel);
      return vcl::mrCancel;
    };
  }
  void TearDown() override {
    // Undoes the redirect with an empty function before the fixture's directory goes away.
    RedirectExecutableFolder({});
    vcl::Application().OnMessageDlg = savedDialog_;
  }
  std::string Path() const { return odbc_.Dir() + "/language.ini"; }
  // Reads the file in binary, so CR LF, NUL and non-UTF-8 bytes compare unchanged. Callers check
  // first that the file exists.
  std::string Bytes() const {
    std::ifstream in(Path(), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // The key lines of the file in their order: the text before '=' of each line that has one.
  std::vector<std::string> Keys() const {
    std::vector<std::string> keys;
    std::istringstream in(Bytes());
    for (std::string line; std::getline(in, line);) {
      // A section line such as "[S]" is skipped even if it holds '='. The npos test comes first,
      // so line[0] is only read on a line that is not empty.
      const size_t eq = line.find('=');
      if (eq != std::string::npos && line[0] != '[') keys.push_back(line.substr(0, eq));
    }
    return keys;
  }
  // What the folder holds besides the file: nothing, unless a new file was left behind.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    // Sorted, so the list compares equal whatever order the directory returns.
    for (const auto& e : fs::directory_iterator(fs::path(Path()).parent_path())) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  // The dialog texts in the order shown. It stays empty when nothing failed.
  std::vector<std::string> dialogs;

 private:
  // Owns the directory that Path() and the redirected executable folder use for the length of a
  // test.
  kestrin_test::OdbcFixture odbc_;
  std::function<int(const std::string&, vcl::TMsgDlgType, vcl::TMsgDlgButtons)> savedDialog_;
};

std::vector<std::string> KeysOf(const std::vector<std::pair<std::string, std::string>>& pairs) {
  std::vector<std::string> keys;
  for (const auto& kv : pairs) keys.push_back(kv.first);
  return keys;
}

TEST_F(AboutIniTest, EachTextOfTheWindowBecomesOneKeyInTheOrderOfTheWrites) {
  SmallForm form;
  auto ini = TIniEnv::Create("language.ini");
  EXPECT_EQ(ini->FileName(), Path());
  // TIniEnv::Create only fixes the path; the file must not exist until PropToFile writes its first
  // key.
  EXPECT_FALSE(fs::exists(Path()));  // the file comes with the first write
  // The section is the window's name, SmallForm, as the ReadString calls below show.
  ini->PropToFile(&form);
  // Checks the whole key order, not just the set. Any reordering of the writes fails here.
  EXPECT_EQ(Keys(), KeysOf(kExport));
  // A value is written as it is; the reader drops the blanks at its ends, as INI readers do.
  for (const auto& [key, value] : kExport)
    EXPECT_EQ(ini->ReadString("SmallForm", key, "<none>"), value == "12 " ? "12" : value) << key;
  // The raw line still ends in the blank, with LF alone as the line end.
  EXPECT_NE(Bytes().find("\nGrid1.RowCount[1,1]=12 \n"), std::string::npos);
  EXPECT_TRUE(dialogs.empty());
}

TEST_F(AboutIniTest, ASecondRunUpdatesInPlaceAppendsNewKeysAndKeepsTheRest) {
  // An [Other] section first, a stale Label2.Caption, a key the window no longer has
  // (Gone.Caption), the window caption placed last, and a [Last] section after the window's.
  std::ofstream(Path()) << "[Other]\nKey=1\n[SmallForm]\nLabel2.Caption=Starý\nGone.Caption=zostáva\n"
                           "SmallForm.Caption=\n[Last]\nx=y\n";
  SmallForm form;
  auto ini = TIniEnv::Create("language.ini");
  ini->PropToFile(&form);
  // Keys already in the section keep their places, and every other key of kExport goes after them.
  // All of these come before [Last], so the x of [Last] stays the final key.
  std::vector<std::string> expected = {"Key", "Label2.Caption", "Gone.Caption", "SmallForm.Caption"};
  for (const auto& [key, value] : kExport)
    if (key != "Label2.Caption" && key != "SmallForm.Caption") expected.push_back(key);
  expected.push_back("x");
  EXPECT_EQ(Keys(), expected);
  // Updated in place from "Starý" to the window's text.
  EXPECT_EQ(ini->ReadString("SmallForm", "Label2.Caption", ""), "Názov:");
  EXPECT_EQ(ini->ReadString("SmallForm", "Gone.Caption", ""), "zostáva");
  EXPECT_EQ(ini->ReadString("Other", "Key", ""), "1");

  // Once more with the same texts: one copy of each key, and the file as it was.
  const std::string once = Bytes();
  TIniEnv::Create("language.ini")->PropToFile(&form);
  // A run whose texts all match the file must leave every byte as it was.
  EXPECT_EQ(Bytes(), once);
}

TEST_F(AboutIniTest, ReadingBackRestoresTheTextsKeyForKey) {
  SmallForm exported;
  // Set before the export, so the file's SmallForm.Caption is "Okno" and reading it back can be
  // told from "other".
  exported.Caption = "Okno";
  TIniEnv::Create("language.ini")->PropToFile(&exported);

  SmallForm form;
  form.Caption = "other";
  form.Get<vcl::TLabel>("Label2")->Caption = "zmenené";
  form.Get<vcl::TListBox>("ListBox1")->Items = {"1", "2", "3", "4"};  // existing lines: set, not added
  form.Get<vcl::TMemo>("Memo1")->Lines.clear();                     // no lines: appended from the file
  form.Get<vcl::TListBox>("CheckListBox1")->Items.clear();
  // The file has Panels[0]=p0 and Panels[1]= (empty). All three panels are expected to change: p0,
  // "" and "" for the panel that has no key.
  form.Get<vcl::TStatusBar>("StatusBar1")->Panels = {"a", "b", "c"};  // each panel, also when empty
  // No key [0,1] exists, because "0.8" was not exported, so "9" survives.
  form.Get<vcl::TStringGrid>("Grid1")->Cells(0, 1) = "9";
  form.Get<vcl::TStringGrid>("Grid1")->Cells(2, 0) = "iné";
  TIniEnv::Create("language.ini")->FileToProp(&form);

  EXPECT_EQ(form.Caption, "Okno");
  EXPECT_EQ(form.Get<vcl::TLabel>("Label2")->Caption, "Názov:");
  EXPECT_EQ(form.Get<vcl::TLabel>("Label1")->Caption, "-");  // never exported, kept
  EXPECT_EQ(form.Get<vcl::TListBox>("ListBox1")->Items, (std::vector<std::string>{"a", "2", "c", "4"}));
  EXPECT_EQ(form.Get<vcl::TMemo>("Memo1")->Lines, (std::vector<std::string>{"riadok"}));
  EXPECT_EQ(form.Get<vcl::TListBox>("CheckListBox1")->Items, (std::vector<std::string>{"x"}));
  EXPECT_EQ(form.Get<vcl::TStatusBar>("StatusBar1")->Panels, (std::vector<std::string>{"p0", "", ""}));
  EXPECT_EQ(form.Get<vcl::TStringGrid>("Grid1")->Cells(0, 1), "9");  // a number: never exported
  EXPECT_EQ(form.Get<vcl::TStringGrid>("Grid1")->Cells(2, 0), "hlavička");
  EXPECT_EQ(form.Get<vcl::TStringGrid>("Grid1")->Cells(1, 1), "12");  // read without its end blank
  EXPECT_EQ(form.Get<TOwnListBox>("OwnList")->Items, (std::vector<std::string>{"hidden"}));

  // Into an empty list, lines come up to the first empty value.
  form.Get<vcl::TListBox>("ListBox1")->Items.clear();
  TIniEnv::Create("language.ini")->FileToProp(&form);
  EXPECT_EQ(form.Get<vcl::TListBox>("ListBox1")->Items, (std::vector<std::string>{"a"}));
}

// With a null window both calls beep once each and show one dialog naming the unit and the
// procedure. Neither creates the file.
TEST_F(AboutIniTest, NoWindowBeepsNamesTheMethodAndTouchesNothing) {
  auto ini = TIniEnv::Create("language.ini");
  const int beeps = vcl::Application().BeepCount;
  ini->PropToFile(nullptr);
  ini->FileToProp(nullptr);
  EXPECT_EQ(vcl::Application().BeepCount, beeps + 2);
  EXPECT_EQ(dialogs, (std::vector<std::string>{"Unit AboutIni, procedure: PropToFile\r\nParameter ThisForm is NIL!",
                                               "Unit AboutIni, procedure: FileToProp\r\nParameter ThisForm is NIL!"}));
  EXPECT_FALSE(fs::exists(Path()));
}

TEST(AboutIniCreate, AFolderThatCannotBeToldEndsTheProgramAfterTheDialog) {
  // The threadsafe style re-runs the test binary for the child, which avoids forking a process
  // that may have threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        RedirectExecutableFolder([]() -> std::string { throw std::runtime_error("no folder"); });
        vcl::Application().OnMessageDlg = [](const std::string& text, vcl::TMsgDlgType, vcl::TMsgDlgButtons) {
          // CR LF in the dialog text becomes "|", so the expected stderr text below can be matched
          // on one line. The pattern escapes each "|".
          std::string shown = text;
          for (size_t at; (at = shown.find("\r\n")) != std::string::npos;) shown.replace(at, 2, "|");
          fprintf(stderr, "dialog: %s\n", shown.c_str());
          return vcl::mrCancel;
        };
        TIniEnv::Create("language.ini");
      },
      ::testing::ExitedWithCode(1), "dialog: no folder\\|language.ini\\|Error create !");
}

// A window as small as a stored-file case needs: its caption, a label and the stand list.
const char* const kTinyForm = R"dfm(
object TinyForm: TForm
  Caption = 'Okno'
  object Label1: TLabel
    Caption = 'Názov:'
  end
  object StandBox: TListBox
  end
end
)dfm";

struct TinyForm : vcl::TForm {
  // The stand names fill StandBox, and the export writes them as StandBox.Items[i].
  explicit TinyForm(std::vector<std::string> stands) : vcl::TForm("TinyForm") {
    vcl::BuildForm(*this, kTinyForm);
    Get<vcl::TListBox>("StandBox")->Items = std::move(stands);
  }
};

using Action = std::function<void(TIniEnv&)>;
// The stand list is captured by value, so the action can run later in a forked child. The form is
// built and exported inside that child.
Action Export(std::vector<std::string> stands) {
  return [stands](TIniEnv& ini) {
    TinyForm form(stands);
    ini.PropToFile(&form);
  };
}
// The writes run in the given order. The case of the section named twice depends on that order.
Action Write(std::vector<std::array<std::string, 3>> writes) {
  return [writes](TIniEnv& ini) {
    for (const auto& [section, key, value] : writes) ini.WriteString(section, key, value);
  };
}

// The exit codes RunInChild returns for a child that exits. A killed child gives 100 plus the
// signal instead, so it never equals one of these.
enum Outcome { kDone = 0, kFailedNamingTheFile = 1, kFailedOtherwise = 2 };

// Runs the action in a child process, as a start of the program would, under a limit of the
// file size when one is given; the child ignores SIGXFSZ, as a full disk too gives an error
// and no signal.
int RunInChild(const Action& action, const std::string& path, std::optional<rlim_t> sizeLimit) {
  const pid_t pid = fork();
  if (pid == 0) {
    signal(SIGXFSZ, SIG_IGN);
    if (sizeLimit) {
      // Soft and hard limits are both the given byte count, so the child cannot raise them again.
      const struct rlimit limit = {*sizeLimit, *sizeLimit};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    int outcome = kDone;
    try {
      // Create is inside the try too, so a failure to open counts as a failure and not as a crash.
      action(*TIniEnv::Create("language.ini"));
    } catch (const vcl::EIniFileException& e) {
      // The outcome separates failures whose message contains the full path from those that don't.
      outcome = std::string(e.what()).find(path) != std::string::npos ? kFailedNamingTheFile : kFailedOtherwise;
    } catch (...) {
      outcome = kFailedOtherwise;
    }
    // _exit skips atexit handlers and stdio flushing, so the forked test process runs none of the
    // parent's cleanup.
    _exit(outcome);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

// The exact bytes of a first export of TinyForm with stands 101a and 101b: the section, then one
// key per text, each ending in LF.
const std::string kFirstRun =
    "[TinyForm]\nTinyForm.Caption=Okno\nLabel1.Caption=Názov:\nStandBox.Items[0]=101a\nStandBox.Items[1]=101b\n";

// language.ini before, what the program does, language.ini after, byte for byte: every line
// that is not written stays as it was and where it was.
TEST_F(AboutIniTest, StoredFilesKeepEveryLineTheyDoNotWrite) {
  // Either optional left empty means no file before or after the run. The outcome and the
  // file-size limit default to a clean run with no limit.
  struct Case {
    const char* what;
    std::optional<std::string> before;  // no file when empty
    Action action;
    std::optional<std::string> after;  // no file when empty
    Outcome outcome = kDone;
    std::optional<rlim_t> sizeLimit = std::nullopt;
  };
  // Size-limit arithmetic: "[TinyForm]\nA=1\n" is 15 bytes and the caption line
  // "TinyForm.Caption=Okno\n" 22. A 40-byte limit takes both but not the label line. A new file
  // needs 11 + 22 = 33 bytes for its first key, over 20. A 30-byte limit leaves the old 20-byte
  // file as it was.
  const Case cases[] = {
      {"first start: a new file", std::nullopt, Export({"101a", "101b"}), kFirstRun},
      {"the next start over its own file", kFirstRun, Export({"101a", "101b"}), kFirstRun},
      {"fewer stands: the keys of earlier runs stay", kFirstRun, Export({"307"}),
       "[TinyForm]\nTinyForm.Caption=Okno\nLabel1.Caption=Názov:\nStandBox.Items[0]=307\nStandBox.Items[1]=101b\n"},
      {"edited by hand: comments, a line without '=', a key twice, CR LF, bytes that are not UTF-8, NUL",
       "; preklad\r\n[TinyForm]\r\nTinyForm.Caption = Staré\r\nTODO\r\nLabel1.Caption=x\r\n"
       "label1.caption=druhý\r\nStandBox.Items[0]=101a\r\n\r\n; translated by hand\r\n"
       "[Other]\r\nk=\xff\xfe\0\r\n"s,
       Export({"101a", "205"}),
       "; preklad\r\n[TinyForm]\r\nTinyForm.Caption = Okno\r\nTODO\r\nLabel1.Caption=Názov:\r\n"
       "label1.caption=druhý\r\nStandBox.Items[0]=101a\r\nStandBox.Items[1]=205\r\n\r\n"
       "; translated by hand\r\n[Other]\r\nk=\xff\xfe\0\r\n"s},
      {"stand names with line breaks, end blanks, block tags, broken UTF-8 and NUL: one line each",
       std::nullopt,
       Export({"zz\n[Other]\nInjected.Key=1", "trail ", "<<<END_OF_TEXT", "a\r\nEND_OF_TEXT", "\xc5z",
               "x\0y"s, "riadok\rďalší"}),
       "[TinyForm]\nTinyForm.Caption=Okno\nLabel1.Caption=Názov:\nStandBox.Items[0]=zz [Other] Injected.Key=1\n"
       "StandBox.Items[1]=trail \nStandBox.Items[2]=<<<END_OF_TEXT\nStandBox.Items[3]=a END_OF_TEXT\n"
       "StandBox.Items[4]=\xc5z\nStandBox.Items[5]=x y\nStandBox.Items[6]=riadok ďalší\n"},
      {"more stands than last time, with a section after the window's",
       "[TinyForm]\nTinyForm.Caption=Okno\nLabel1.Caption=Názov:\nStandBox.Items[0]=101a\n\n[Other]\nKey=1\n",
       Export({"101a", "101b"}),
       "[TinyForm]\nTinyForm.Caption=Okno\nLabel1.Caption=Názov:\nStandBox.Items[0]=101a\nStandBox.Items[1]=101b\n"
       "\n[Other]\nKey=1\n"},
      {"comments and blank lines before the next section stay with it",
       "; texts of the window\n\n[KestrinForm]\nLabel1.Caption = Old\nedit1.text=x\n\n; kept\n[Other]\nKeep=1\n",
       Write({{"KestrinForm", "Label1.Caption", "Oblasť lesov:"},
              {"kestrinform", "EDIT1.TEXT", "y"},
              {"KestrinForm", "StringGrid2.RowCount[0,0]", "% mort"},
              {"Third", "A", "b"}}),
       "; texts of the window\n\n[KestrinForm]\nLabel1.Caption = Oblasť lesov:\nedit1.text=y\n"
       "StringGrid2.RowCount[0,0]=% mort\n\n; kept\n[Other]\nKeep=1\n\n[Third]\nA=b\n"},
      {"no line break after the last line", "[TinyForm]\nA=1", Write({{"TinyForm", "B", "2"}}),
       "[TinyForm]\nA=1\nB=2\n"},
      {"a new section at the end, with the file's CR LF", "[A]\r\nk=v\r\n", Write({{"B", "x", "1"}}),
       "[A]\r\nk=v\r\n\r\n[B]\r\nx=1\r\n"},
      {"a section named twice: the first key counts, new keys go to the last block",
       "[S]\na=1\n[T]\n[s]\nb=2\n", Write({{"s", "A", "9"}, {"S", "c", "3"}}), "[S]\na=9\n[T]\n[s]\nb=2\nc=3\n"},
      {"blanks around '=' stay; a value's own blanks are written", "[S]\nk = v\nm = 1\n",
       Write({{"S", "k", "v"}, {"S", "m", " 2 "}}), "[S]\nk = v\nm = 2 \n"},
      {"a byte order mark", "\xEF\xBB\xBF[S]\nk=v\n", Write({{"S", "k", "w"}, {"S", "n", "1"}}),
       "\xEF\xBB\xBF[S]\nk=w\nn=1\n"},
      {"a line without '='", "[S]\nk=v\ngarbage line\n", Write({{"S", "k", "new"}, {"S", "n", "1"}}),
       "[S]\nk=new\ngarbage line\nn=1\n"},
      {"a comment and a blank line after the last key: the last section ends with the file",
       "[S]\nk=v\n; the end\n\n", Write({{"S", "n", "1"}}), "[S]\nk=v\n; the end\n\nn=1\n"},
      {"a comment after a section's last key stays before the next section", "[S]\nk=v\n; of T\n[T]\n",
       Write({{"S", "n", "1"}}), "[S]\nk=v\nn=1\n; of T\n[T]\n"},
      {"a key twice", "[S]\nk=v\nK=w\n", Write({{"S", "k", "new"}}), "[S]\nk=new\nK=w\n"},
      {"text after a section's name", "[S] ; note\nk=v\n", Write({{"S", "k", "new"}}), "[S] ; note\nk=new\n"},
      {"an empty key", "[S]\n=v\n", Write({{"S", "k", "new"}}), "[S]\n=v\nk=new\n"},
      {"a value over several lines of the former writer", "[S]\nk=<<<EOT\na\n", Write({{"S", "k", "new"}}),
       "[S]\nk=new\na\n"},
      {"Latin-1 text", "[S]\nk=Oblas\xbb\nn=\xbb\n", Write({{"S", "k", "new"}}), "[S]\nk=new\nn=\xbb\n"},
      {"a cut UTF-8 sequence on a last line without a break", "[S]\nk=\xc5", Write({{"S", "k", "new"}}),
       "[S]\nk=new"},
      {"the size limit met half way: the keys written before stay, the cut one goes", "[TinyForm]\nA=1\n",
       Export({"101a"}), "[TinyForm]\nA=1\nTinyForm.Caption=Okno\n", kFailedNamingTheFile, 15 + 25},
      {"the size limit met by the first key of a new file: no file", std::nullopt, Export({"101a"}), std::nullopt,
       kFailedNamingTheFile, 20},
      {"the size limit met by a new whole file: the old one stays", "[TinyForm]\nA=1\n\n[Z]\n",
       Write({{"TinyForm", "B", std::string(100, 'x')}}), "[TinyForm]\nA=1\n\n[Z]\n", kFailedNamingTheFile, 30},
  };
  // Each case starts from an empty folder, so no case sees another's file.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(Path());
    // Written in binary, so CR LF and the NUL inside the ""s strings reach the file as they are.
    if (c.before) std::ofstream(Path(), std::ios::binary) << *c.before;
    EXPECT_EQ(RunInChild(c.action, Path(), c.sizeLimit), c.outcome);
    // Compares whether the file exists and its bytes in one check.
    EXPECT_EQ(fs::exists(Path()) ? std::optional(Bytes()) : std::nullopt, c.after);
    // No new file left behind.
    EXPECT_EQ(Names(), c.after ? std::vector<std::string>{"language.ini"} : std::vector<std::string>{});
  }
}

// The lines an export of either window may leave: every line of the file must be one of them,
// whole, and no key may stand twice, wherever the program was killed.
TEST_F(AboutIniTest, AnExportKilledAtAnyMomentLeavesEveryLineWhole) {
  // Two stand lists of different lengths, 30 and 40 names, so a file mixing two runs can show keys
  // Items[30..39] from the longer list.
  std::vector<std::string> one, other;
  for (int i = 0; i < 30; ++i) one.push_back("s" + std::to_string(i));
  for (int i = 0; i < 40; ++i) other.push_back("porast " + std::to_string(i) + " názov");
  // Every whole line either export can write. A line that is cut or merged is not in the set.
  std::set<std::string> lines = {"[TinyForm]", "TinyForm.Caption=Okno", "Label1.Caption=Názov:"};
  for (const auto* stands : {&one, &other})
    for (size_t i = 0; i < stands->size(); ++i)
      lines.insert("StandBox.Items[" + std::to_string(i) + "]=" + (*stands)[i]);

  // A fixed seed makes the kill times repeat from run to run.
  std::mt19937 random(15);
  // 120 kills, each after a random 0 to 4000 microseconds.
  for (int round = 0; round < 120; ++round) {
    SCOPED_TRACE(round);
    const pid_t pid = fork();
    if (pid == 0) {
      // The child never returns. It alternates the two exports until SIGKILL.
      for (;;) {  // start after start, the stands changing each time, until killed
        TIniEnv::Create("language.ini")->PropToFile(std::make_unique<TinyForm>(one).get());
        TIniEnv::Create("language.ini")->PropToFile(std::make_unique<TinyForm>(other).get());
      }
    }
    usleep(std::uniform_int_distribution<useconds_t>(0, 4000)(random));
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    // Killed before the first write: no file is allowed.
    if (!fs::exists(Path())) continue;
    const std::string text = Bytes();
    // A file that does not end in LF would mean a last line cut in the middle.
    ASSERT_TRUE(text.empty() || text.back() == '\n') << text;
    std::set<std::string> keys;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
      ASSERT_EQ(lines.count(line), 1u) << "a line cut or foreign: " << line;
      // The key is the text before '='. A second copy of any key fails the round.
      ASSERT_TRUE(keys.insert(line.substr(0, line.find('='))).second) << "twice: " << line;
    }
  }
}

// A stand's name that holds line breaks and an INI section stays the value of its one key:
// a plain INI reader (Python's) finds the window's section alone, with one key per text.
TEST_F(AboutIniTest, AHostileStandNameReadsAsOneKeyToAPlainReader) {
  // Skipped rather than failed when no python3 is on the path.
  if (std::system("command -v python3 >/dev/null 2>&1") != 0) GTEST_SKIP() << "no python3";
  // Names holding LF with a fake section, a trailing blank, and CR LF with a leading blank.
  TinyForm form({"zz\n[Other]\nInjected.Key=1", "trail ", "a\r\n END_OF_TEXT\r\n"});
  TIniEnv::Create("language.ini")->PropToFile(&form);
  // configparser with '=' as the only delimiter, keys kept in their case and no interpolation, so
  // "%" is read as it is. It prints each section followed by its keys. 2>&1 puts any parse error
  // into out, so the comparison fails on it.
  const std::string command =
      "python3 -c \"import configparser, sys\n"
      "c = configparser.ConfigParser(interpolation=None, delimiters=('=',))\n"
      "c.optionxform = str\n"
      "c.read(sys.argv[1], encoding='utf-8')\n"
      "print(';'.join(s + ':' + ','.join(c[s]) for s in c.sections()))\" " +
      Path() + " 2>&1";
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[512];
    while (fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
  }
  EXPECT_EQ(out,
            "TinyForm:TinyForm.Caption,Label1.Caption,StandBox.Items[0],StandBox.Items[1],StandBox.Items[2]\n");
  // The line breaks of the name are read back as single spaces.
  EXPECT_EQ(TIniEnv::Create("language.ini")->ReadString("TinyForm", "StandBox.Items[0]", ""),
            "zz [Other] Injected.Key=1");
}

// The start after a language.ini was edited by hand, with a stand whose name breaks lines:
// the start-up runs to its end and the file keeps what the hand added.
TEST(AboutIniStartUp, AnEditedFileAndAStandNameWithLineBreaksLetTheStartUpRunThrough) {
  kestrin_test::StartupFolder f;
  // The first start must run without failure and creates language.ini.
  f.Start();
  ASSERT_EQ(f.failure, "");
  f.Stop();
  const std::string added = "; translated by hand\nTODO\nStandBox.Items[0]=again\n";
  // Appended in binary: a comment, a line without '=', and a second StandBox.Items[0] after the
  // window's keys.
  std::ofstream(f.LanguageIni(), std::ios::binary | std::ios::app) << added;
  // Gives stand 307 a name with CR and LF and an [Other] section line, in both SITES and PLOTS.
  for (const char* table : {"SITES", "PLOTS"})
    kestrin_test::ExecSql(f.FamilyFile(), std::string("UPDATE ") + table +
                                              " SET stand = '307' || char(13) || '[Other]' || char(10) || "
                                              "'Injected.Key=1' WHERE stand = '307'");
  TKestrinForm& w = f.Start();
  EXPECT_EQ(f.failure, "");
  // A filled list and a recalculation show that start-up went past the export.
  EXPECT_FALSE(w.ListBox1->Items.empty());  // the steps after the export ran
  EXPECT_GT(w.RecalculationCount, 0);
  std::ifstream in(f.LanguageIni(), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find(added), std::string::npos);
  // The name is written on one line, with spaces for its CR and LF.
  EXPECT_NE(text.str().find("=307 [Other] Injected.Key=1\n"), std::string::npos);
  // No line of the file starts with [Other], so no section was created.
  EXPECT_EQ(text.str().find("\n[Other]"), std::string::npos);
}

}  // namespace
