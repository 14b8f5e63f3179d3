// Settings files: reads that fall back to their defaults, and writes that either leave the
// whole file right or leave it exactly as it was. Permission cases use files without write
// bits, folders and paths below a regular file, which hold for root as well.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/vcl/ini_file.h"

namespace {

namespace fs = std::filesystem;
using vcl::EIniFileException;
using vcl::TIniFile;

class IniFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/kestrin-ini-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir_, ec);
  }

  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  std::string Make(const std::string& name, const std::string& bytes, mode_t mode = 0644) {
    const std::string p = Path(name);
    std::ofstream(p, std::ios::binary) << bytes;
    chmod(p.c_str(), mode);
    return p;
  }
  static std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  static struct stat Stat(const std::string& path) {
    struct stat st {};
    stat(path.c_str(), &st);
    return st;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir_)) out.push_back(e.path().filename());
    std::sort(out.begin(), out.end());
    return out;
  }

  std::string dir_;
};

TEST_F(IniFileTest, ReadsGiveTheDefaultUnlessTheKeyIsThere) {
  Make("s.ini", "[Simulacia]\nModel=DORNA\nClone=3\nEmpty=\nBig=99999999999\nHalf=12.5\n"
                "Blank= 7 \nZero=0\nTwo=2\nWord=True\n");
  Make("plain.txt", "not a folder");
  fs::create_directory(Path("folder"));
  ASSERT_EQ(mkfifo(Path("pipe").c_str(), 0644), 0);
  struct Case {
    const char* path;
    const char* section;
    const char* key;
    std::string text;  // ReadString with the default "def"
    int number;        // ReadInteger with the default -1
    bool flag;         // ReadBool with the default true
  };
  const Case cases[] = {
      {"s.ini", "Simulacia", "Model", "DORNA", -1, true},
      {"s.ini", "SIMULACIA", "clone", "3", 3, true},  // sections and keys without regard to case
      {"s.ini", "Simulacia", "Empty", "", -1, true},  // there, but empty
      {"s.ini", "Simulacia", "Big", "99999999999", -1, true},
      {"s.ini", "Simulacia", "Half", "12.5", -1, true},
      {"s.ini", "Simulacia", "Blank", "7", 7, true},
      {"s.ini", "Simulacia", "Zero", "0", 0, false},
      {"s.ini", "Simulacia", "Two", "2", 2, true},
      {"s.ini", "Simulacia", "Word", "True", -1, true},
      {"s.ini", "Plotfinder", "Model", "def", -1, true},
      {"missing.ini", "Simulacia", "Model", "def", -1, true},
      {"folder", "Simulacia", "Model", "def", -1, true},
      {"folder/", "Simulacia", "Model", "def", -1, true},
      {"plain.txt/s.ini", "Simulacia", "Model", "def", -1, true},
      {"pipe", "Simulacia", "Model", "def", -1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " " + c.key);
    TIniFile ini(Path(c.path));
    EXPECT_EQ(ini.ReadString(c.section, c.key, "def"), c.text);
    EXPECT_EQ(ini.ReadInteger(c.section, c.key, -1), c.number);
    EXPECT_EQ(ini.ReadBool(c.section, c.key, true), c.flag);
  }
  EXPECT_FALSE(TIniFile(Path("missing.ini")).ReadBool("a", "b", false));
}

// A key is set where it stands, with the spelling the file has; a new key goes last in its
// section, a new section last in the file; comments and other sections stay.
TEST_F(IniFileTest, WriteSetsInPlaceOrAppendsAtTheEndOfItsSection) {
  const std::string p = Make("language.ini",
                             "; texts of the window\n\n[KestrinForm]\nLabel1.Caption = Old\n"
                             "edit1.text=x\n\n; kept\n[Other]\nKeep=1\n",
                             0640);
  TIniFile ini(p);
  ini.WriteString("KestrinForm", "Label1.Caption", "Oblasť lesov:");
  ini.WriteString("kestrinform", "EDIT1.TEXT", "y");
  ini.WriteString("KestrinForm", "StringGrid2.RowCount[0,0]", "% mort");
  ini.WriteString("Third", "A", "b");
  EXPECT_EQ(Bytes(p),
            "; texts of the window\n\n\n[KestrinForm]\nLabel1.Caption=Oblasť lesov:\n"
            "edit1.text=y\nStringGrid2.RowCount[0,0]=% mort\n\n\n; kept\n[Other]\nKeep=1\n\n\n"
            "[Third]\nA=b\n");
  EXPECT_EQ(Stat(p).st_mode & 07777, 0640u);  // the mode stays

  // A second run over its own file: one copy of each key, a changed value in place.
  TIniFile again(p);
  again.WriteString("KestrinForm", "Label1.Caption", "Oblasť lesov:");
  again.WriteString("KestrinForm", "edit1.text", "z");
  again.WriteString("KestrinForm", "New", "last");
  EXPECT_EQ(TIniFile(p).ReadString("KestrinForm", "EDIT1.Text", ""), "z");
  const std::string text = Bytes(p);
  EXPECT_NE(text.find("edit1.text=z\nStringGrid2.RowCount[0,0]=% mort\nNew=last\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("Label1.Caption"), text.rfind("Label1.Caption"));
  EXPECT_NE(text.find("Keep=1"), std::string::npos);
}

// An unchanged value saves nothing; a changed one replaces the file whole (a new file under
// the same name), keeping its mode, and a link stays a link.
TEST_F(IniFileTest, OnlyAChangedValueReplacesTheFile) {
  const std::string p = Make("a.ini", "[S]\nk=v\n", 0604);
  const struct stat before = Stat(p);
  TIniFile ini(p);
  ini.WriteString("S", "K", "v");
  EXPECT_EQ(Stat(p).st_ino, before.st_ino);
  EXPECT_EQ(Stat(p).st_mtim.tv_nsec, before.st_mtim.tv_nsec);
  ini.WriteString("S", "K", "w");
  EXPECT_NE(Stat(p).st_ino, before.st_ino);
  EXPECT_EQ(Stat(p).st_mode & 07777, 0604u);
  EXPECT_EQ(Names(), std::vector<std::string>{"a.ini"});  // no temporary file left

  // Another program changes the file between two writes: the second write builds on it.
  std::ofstream(p, std::ios::app) << "[Z]\nq=1\n";
  ini.WriteString("S", "n", "2");
  EXPECT_EQ(Bytes(p), "[S]\nk=w\nn=2\n\n\n[Z]\nq=1\n");

  // A new file gets the mode new files get.
  const mode_t mask = umask(022);
  umask(mask);
  TIniFile fresh(Path("new.ini"));
  fresh.WriteString("S", "k", "v");
  EXPECT_EQ(Stat(Path("new.ini")).st_mode & 07777, 0666u & ~mask);

  fs::create_symlink(p, Path("link.ini"));
  TIniFile linked(Path("link.ini"));
  linked.WriteString("S", "k", "via link");
  EXPECT_TRUE(fs::is_symlink(Path("link.ini")));
  EXPECT_EQ(TIniFile(p).ReadString("S", "k", ""), "via link");
}

// A new key of the last section is added in place, without a new file: what another program
// added in between stays, and a write that fails half way cuts the file back to what it was.
TEST_F(IniFileTest, ANewKeyOfTheLastSectionIsAddedInPlace) {
  const std::string p = Make("a.ini", "[S]\nk=v\n", 0604);
  const struct stat before = Stat(p);
  TIniFile ini(p);
  ini.WriteString("S", "n", "1");
  std::ofstream(p, std::ios::app) << "m=2\n";
  ini.WriteString("S", "o", "3");
  EXPECT_EQ(Bytes(p), "[S]\nk=v\nn=1\nm=2\no=3\n");
  EXPECT_EQ(Stat(p).st_ino, before.st_ino);
  EXPECT_EQ(Stat(p).st_mode & 07777, 0604u);
  EXPECT_EQ(Names(), std::vector<std::string>{"a.ini"});

  // Room for four more bytes only: the write stops after them and fails.
  const std::string kept = Bytes(p);
  struct rlimit old {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  struct rlimit small = old;
  small.rlim_cur = kept.size() + 4;
  void (*savedSignal)(int) = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string message;
  try {
    ini.WriteString("S", "long", std::string(100, 'x'));
  } catch (const EIniFileException& e) {
    message = e.what();
  }
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, savedSignal);
  EXPECT_NE(message.find(p), std::string::npos) << message;
  EXPECT_EQ(Bytes(p), kept);
  ini.WriteString("S", "q", "4");
  EXPECT_EQ(Bytes(p), kept + "q=4\n");
}

// A file that cannot be written, or not read whole, is never saved over: the write fails
// naming the file and the file keeps every byte and its mode.
TEST_F(IniFileTest, RefusedWriteLeavesTheFileAsItWas) {
  Make("plain.txt", "not a folder");
  fs::create_directory(Path("folder"));
  ASSERT_EQ(mkfifo(Path("pipe").c_str(), 0644), 0);
  struct Case {
    const char* why;
    const char* name;  // the file written
    std::string bytes;  // made first unless empty
    mode_t mode;
    const char* reason;  // in the message
  };
  const Case cases[] = {
      {"read-only", "ro.ini", "[S]\nk=v\n", 0444, "read-only"},
      {"no write bit at all", "ro2.ini", "[S]\nk=v\n", 0400, "read-only"},
      {"NUL byte", "nul.ini", std::string("[S]\nk=v\0w\n", 11), 0644, "NUL"},
      {"Latin-1 text", "latin.ini", "[S]\nk=Oblas\xbb\n", 0644, "UTF-8"},
      {"truncated UTF-8", "cut.ini", "[S]\nk=\xc5", 0644, "UTF-8"},
      {"line without '='", "junk.ini", "[S]\nk=v\ngarbage line\n", 0644, "line 3"},
      {"comment after the last key", "tail.ini", "[S]\nk=v\n; the end\n", 0644, "line 3"},
      {"key twice", "twice.ini", "[S]\nk=v\nK=w\n", 0644, "line 2"},
      {"text after a section", "sec.ini", "[S] ; note\nk=v\n", 0644, "line 1"},
      {"empty key", "empty.ini", "[S]\n=v\n", 0644, "line 2"},
      {"open long value", "long.ini", "[S]\nk=<<<EOT\na\n", 0644, "line 2"},
      {"folder", "folder", "", 0, "folder"},
      {"named pipe", "pipe", "", 0, "not a regular file"},
      {"below a regular file", "plain.txt/a.ini", "", 0, "Not a directory"},
      {"missing folder", "nowhere/a.ini", "", 0, "No such file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const std::string p = Path(c.name);
    if (!c.bytes.empty()) Make(c.name, c.bytes, c.mode);
    const std::vector<std::string> names = Names();
    const struct stat before = Stat(p);
    TIniFile ini(p);
    std::string message;
    try {
      ini.WriteString("S", "k", "new");
    } catch (const EIniFileException& e) {
      message = e.what();
    }
    EXPECT_NE(message.find(p), std::string::npos) << message;
    EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    if (!c.bytes.empty()) {
      EXPECT_EQ(Bytes(p), c.bytes);
      EXPECT_EQ(Stat(p).st_mode, before.st_mode);
      EXPECT_EQ(Stat(p).st_ino, before.st_ino);
    }
    EXPECT_EQ(Names(), names);  // nothing left beside it
  }
  // Reading is not refused: what could be read is there.
  EXPECT_EQ(TIniFile(Path("ro.ini")).ReadString("S", "k", ""), "v");
  EXPECT_EQ(TIniFile(Path("junk.ini")).ReadString("S", "k", ""), "v");
}

// Every value that can be written reads back exactly; names and values that could not are
// refused before the file is touched.
TEST_F(IniFileTest, WrittenTextsReadBackOrAreRefused) {
  const std::string values[] = {
      "", "plain", "Údaje pochádzajú – ščťžýáíé", "a=b=c", " lead", "trail ", "   ",
      "two\nlines", "ends\n", "\nstarts", ";not a comment", "#nor this", "[not a section]",
      "\"quoted\"", "x<<<y", "tab\there", "END_OF_TEXT", "a\n END_OF_TEXT"};
  const std::string p = Path("v.ini");
  {
    TIniFile ini(p);
    for (size_t i = 0; i < std::size(values); ++i)
      ini.WriteString("V", "k" + std::to_string(i), values[i]);
  }
  TIniFile reread(p);
  for (size_t i = 0; i < std::size(values); ++i)
    EXPECT_EQ(reread.ReadString("V", "k" + std::to_string(i), "?"), values[i]) << i;

  struct Bad {
    std::string section, key, value;
  };
  const Bad bad[] = {
      {"", "k", "v"},          {"a]b", "k", "v"},        {" S", "k", "v"},
      {"S\nT", "k", "v"},      {"S", "", "v"},           {"S", "a=b", "v"},
      {"S", " k", "v"},        {"S", ";k", "v"},         {"S", "#k", "v"},
      {"S", "[k", "v"},        {"S", "k\n", "v"},        {"S", "k\xff", "v"},
      {"S", "k", "x\ry"},      {"S", "k", "<<<T"},       {"S", "k", "a\nEND_OF_TEXT \nb"},
      {"S", "k", std::string("a\0b", 3)},                {"S", "k", "\xc3\x28"},
  };
  const std::string text = Bytes(p);
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.section + "|" + b.key + "|" + b.value);
    EXPECT_THROW(reread.WriteString(b.section, b.key, b.value), EIniFileException);
    EXPECT_EQ(Bytes(p), text);
  }
}

}  // namespace
