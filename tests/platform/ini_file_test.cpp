// Settings files: reads that fall back to their defaults, and writes that either leave the
// whole file right or leave it exactly as it was. Permission cases use files without write
// bits, folders and paths below a regular file, which hold for root as well.

#include <gtest/gtest.h>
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
using namespace std::string_literals;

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
  // INI text as people keep it: CR LF, comments, a key twice, a section twice, a line
  // without '=', a key before any section, bytes that are not UTF-8.
  Make("kept.ini", "\xEF\xBB\xBF; comment\r\nLoose=1\r\n[Plotfinder]\r\nFile = /data/vorant.mdb\r\nTODO\r\n"
                   "# File=/commented\r\nfile=/second\r\nExpr=a=b\r\nLatin=Oblas\xbb\r\n[Other\r\nHidden=1\r\n"
                   "[Simulacia]\r\nModel=VORANT\r\n[ plotfinder ]\r\nCanModify=False\r\nFile=/third\r");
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
      {"kept.ini", "Plotfinder", "File", "/data/vorant.mdb", -1, true},  // the first of three
      {"kept.ini", "Plotfinder", "Expr", "a=b", -1, true},
      {"kept.ini", "Plotfinder", "Latin", "Oblas\xbb", -1, true},
      {"kept.ini", "Plotfinder", "Hidden", "1", 1, true},  // "[Other" is no section
      {"kept.ini", "Plotfinder", "CanModify", "False", -1, true},  // from its second block
      {"kept.ini", "Plotfinder", "TODO", "def", -1, true},
      {"kept.ini", "Plotfinder", "Loose", "def", -1, true},
      {"kept.ini", "Simulacia", "Model", "VORANT", -1, true},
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
  EXPECT_EQ(Bytes(p), "[S]\nk=w\nn=2\n[Z]\nq=1\n");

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
// added in between stays.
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
}

// Every value takes one line, as it is; what cannot stand on a line becomes a blank. It reads
// back without the blanks at its ends. Names that could not be read back as themselves are
// refused before the file is touched.
TEST_F(IniFileTest, EveryValueTakesOneLineAndNamesThatCannotStandAreRefused) {
  struct Case {
    std::string value, line, read;
  };
  const Case cases[] = {
      {"", "k=", ""},
      {"Údaje pochádzajú – ščťžýáíé", "k=Údaje pochádzajú – ščťžýáíé", "Údaje pochádzajú – ščťžýáíé"},
      {"a=b=c", "k=a=b=c", "a=b=c"},
      {" lead", "k= lead", "lead"},
      {"trail ", "k=trail ", "trail"},
      {"   ", "k=   ", ""},
      {"tab\there", "k=tab\there", "tab\there"},
      {"two\nlines", "k=two lines", "two lines"},
      {"cr\rlf\r\nboth\n\r", "k=cr lf both  ", "cr lf both"},
      {"ends\n", "k=ends ", "ends"},
      {"nul\0byte"s, "k=nul byte", "nul byte"},
      {";not a comment", "k=;not a comment", ";not a comment"},
      {"[not a section]", "k=[not a section]", "[not a section]"},
      {"<<<END_OF_TEXT", "k=<<<END_OF_TEXT", "<<<END_OF_TEXT"},
      {"a\n END_OF_TEXT", "k=a  END_OF_TEXT", "a  END_OF_TEXT"},
      {"\"quoted\"", "k=\"quoted\"", "\"quoted\""},
      {"Oblas\xbb", "k=Oblas\xbb", "Oblas\xbb"},
  };
  const std::string p = Path("v.ini");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    fs::remove(p);
    TIniFile(p).WriteString("V", "k", c.value);
    EXPECT_EQ(Bytes(p), "[V]\n" + c.line + "\n");
    EXPECT_EQ(TIniFile(p).ReadString("V", "k", "?"), c.read);
  }

  struct Bad {
    std::string section, key;
  };
  const Bad bad[] = {
      {"", "k"},       {"a]b", "k"}, {" S", "k"},  {"S\nT", "k"}, {"S", ""},   {"S", "a=b"},
      {"S", " k"},     {"S", ";k"},  {"S", "#k"},  {"S", "[k"},   {"S", "k\n"}, {"S", "k\r"},
      {"S", "k\0"s},
  };
  const std::string text = Bytes(p);
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.section + "|" + b.key);
    EXPECT_THROW(TIniFile(p).WriteString(b.section, b.key, "v"), EIniFileException);
    EXPECT_EQ(Bytes(p), text);
  }
}

}  // namespace
