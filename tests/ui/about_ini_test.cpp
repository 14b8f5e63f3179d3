// The text export of a window: which texts become keys, in which order and under which
// names, what a second run leaves, the import back into a window, and the failures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "data/paths.h"
#include "platform/vcl/form_builder.h"
#include "support/fixture.h"
#include "ui/AboutIni.h"

namespace {

namespace fs = std::filesystem;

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
  std::string ClassName() const override { return "TOwnListBox"; }
};

struct SmallForm : vcl::TForm {
  SmallForm() : vcl::TForm("SmallForm") {
    vcl::BuildForm(*this, kSmallForm);
    auto* own = Create<TOwnListBox>("OwnList");
    own->SetParent(this);
    own->Items = {"hidden"};
    Get<vcl::TStatusBar>("StatusBar1")->SimpleText = "stav";
    Get<vcl::TStatusBar>("StatusBar1")->Panels = {"p0", ""};
    auto* grid = Get<vcl::TStringGrid>("Grid1");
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

class AboutIniTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string bin = odbc_.Dir() + "/";
    RedirectExecutableFolder([bin] { return bin; });
    savedDialog_ = vcl::Application().OnMessageDlg;
    vcl::Application().OnMessageDlg = [this](const std::string& text, vcl::TMsgDlgType type, vcl::TMsgDlgButtons b) {
      dialogs.push_back(text);
      EXPECT_EQ(type, vcl::mtError);
      EXPECT_EQ(b, vcl::mbCancel);
      return vcl::mrCancel;
    };
  }
  void TearDown() override {
    RedirectExecutableFolder({});
    vcl::Application().OnMessageDlg = savedDialog_;
  }
  std::string Path() const { return odbc_.Dir() + "/language.ini"; }
  std::string Bytes() const {
    std::ifstream in(Path(), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // The key lines of the file in their order: the text before '=' of each line that has one
  // and is not the continuation of a value.
  std::vector<std::string> Keys() const {
    std::vector<std::string> keys;
    std::istringstream in(Bytes());
    std::string line;
    bool inValue = false;
    while (std::getline(in, line)) {
      if (inValue) {
        inValue = line != "END_OF_TEXT";
        continue;
      }
      const size_t eq = line.find('=');
      if (eq == std::string::npos || line.empty() || line[0] == '[') continue;
      keys.push_back(line.substr(0, eq));
      inValue = line.compare(eq + 1, std::string::npos, "<<<END_OF_TEXT") == 0;
    }
    return keys;
  }

  std::vector<std::string> dialogs;

 private:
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
  EXPECT_FALSE(fs::exists(Path()));  // the file comes with the first write
  ini->PropToFile(&form);
  EXPECT_EQ(Keys(), KeysOf(kExport));
  for (const auto& [key, value] : kExport) EXPECT_EQ(ini->ReadString("SmallForm", key, "<none>"), value) << key;
  EXPECT_TRUE(dialogs.empty());
}

TEST_F(AboutIniTest, ASecondRunUpdatesInPlaceAppendsNewKeysAndKeepsTheRest) {
  std::ofstream(Path()) << "[Other]\nKey=1\n[SmallForm]\nLabel2.Caption=Starý\nGone.Caption=zostáva\n"
                           "SmallForm.Caption=\n[Last]\nx=y\n";
  SmallForm form;
  auto ini = TIniEnv::Create("language.ini");
  ini->PropToFile(&form);
  std::vector<std::string> expected = {"Key", "Label2.Caption", "Gone.Caption", "SmallForm.Caption"};
  for (const auto& [key, value] : kExport)
    if (key != "Label2.Caption" && key != "SmallForm.Caption") expected.push_back(key);
  expected.push_back("x");
  EXPECT_EQ(Keys(), expected);
  EXPECT_EQ(ini->ReadString("SmallForm", "Label2.Caption", ""), "Názov:");
  EXPECT_EQ(ini->ReadString("SmallForm", "Gone.Caption", ""), "zostáva");
  EXPECT_EQ(ini->ReadString("Other", "Key", ""), "1");

  // Once more with the same texts: one copy of each key, and the file as it was.
  const std::string once = Bytes();
  TIniEnv::Create("language.ini")->PropToFile(&form);
  EXPECT_EQ(Bytes(), once);
}

TEST_F(AboutIniTest, AKeyThatCannotBeWrittenStopsTheExportThere) {
  SmallForm form;
  form.Get<vcl::TEdit>("Edit2")->SetText("riadok\rďalší");
  auto ini = TIniEnv::Create("language.ini");
  try {
    ini->PropToFile(&form);
    ADD_FAILURE() << "the export went on";
  } catch (const vcl::EIniFileException& e) {
    EXPECT_NE(std::string(e.what()).find(Path()), std::string::npos) << e.what();
  }
  EXPECT_EQ(Keys(), (std::vector<std::string>{"SmallForm.Caption", "Label1.Hint", "Label2.Caption"}));
}

TEST_F(AboutIniTest, ReadingBackRestoresTheTextsKeyForKey) {
  SmallForm exported;
  exported.Caption = "Okno";
  TIniEnv::Create("language.ini")->PropToFile(&exported);

  SmallForm form;
  form.Caption = "other";
  form.Get<vcl::TLabel>("Label2")->Caption = "zmenené";
  form.Get<vcl::TListBox>("ListBox1")->Items = {"1", "2", "3", "4"};  // existing lines: set, not added
  form.Get<vcl::TMemo>("Memo1")->Lines.clear();                     // no lines: appended from the file
  form.Get<vcl::TListBox>("CheckListBox1")->Items.clear();
  form.Get<vcl::TStatusBar>("StatusBar1")->Panels = {"a", "b", "c"};  // each panel, also when empty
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
  EXPECT_EQ(form.Get<vcl::TStringGrid>("Grid1")->Cells(1, 1), "12 ");
  EXPECT_EQ(form.Get<TOwnListBox>("OwnList")->Items, (std::vector<std::string>{"hidden"}));

  // Into an empty list, lines come up to the first empty value.
  form.Get<vcl::TListBox>("ListBox1")->Items.clear();
  TIniEnv::Create("language.ini")->FileToProp(&form);
  EXPECT_EQ(form.Get<vcl::TListBox>("ListBox1")->Items, (std::vector<std::string>{"a"}));
}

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
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        RedirectExecutableFolder([]() -> std::string { throw std::runtime_error("no folder"); });
        vcl::Application().OnMessageDlg = [](const std::string& text, vcl::TMsgDlgType, vcl::TMsgDlgButtons) {
          std::string shown = text;
          for (size_t at; (at = shown.find("\r\n")) != std::string::npos;) shown.replace(at, 2, "|");
          fprintf(stderr, "dialog: %s\n", shown.c_str());
          return vcl::mrCancel;
        };
        TIniEnv::Create("language.ini");
      },
      ::testing::ExitedWithCode(1), "dialog: no folder\\|language.ini\\|Error create !");
}

}  // namespace
