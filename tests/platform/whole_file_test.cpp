// A user's file replaced whole: only over the very file that was read (or, for a new one, while
// there is still none), with its mode kept and nothing left beside it; links are followed to
// the file they name.

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/vcl/whole_file.h"
#include "support/fixture.h"

// What another program does in the instant between the last look at a file still to be made
// and the new file taking its name: this test program's link() runs it first, once.
static std::function<void()> justBeforeLink;

extern "C" int link(const char* from, const char* to) {
  if (justBeforeLink) std::exchange(justBeforeLink, nullptr)();
  static const auto real = reinterpret_cast<int (*)(const char*, const char*)>(dlsym(RTLD_NEXT, "link"));
  return real(from, to);
}

namespace {

namespace fs = std::filesystem;
using vcl::FileSeen;
using vcl::Replacement;

class WholeFileTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  static void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(dir_)) out.push_back(fs::relative(e.path(), dir_));
    std::sort(out.begin(), out.end());
    return out;
  }

  kestrin_test::OdbcFixture folder_;  // a temporary folder, removed with what it holds
  const std::string dir_ = folder_.Dir();
};

// Whatever happened to the file between reading and replacing it (another program wrote it,
// replaced it, removed it, or made it where there was none) is kept, not overwritten; with or
// without the wait for the disk, and whether or not the new file is kept open.
TEST_F(WholeFileTest, AFileChangedSinceItWasReadIsNotReplaced) {
  struct Case {
    const char* what;
    bool exists;                          // a file was there when it was read
    void (*meanwhile)(const std::string&);
    Replacement::Outcome outcome;
    const char* after;  // nullptr: no file
  };
  const Case cases[] = {
      {"unchanged", true, [](const std::string&) {}, Replacement::kDone, "new\n"},
      {"grown", true, [](const std::string& p) { std::ofstream(p, std::ios::app) << "more\n"; }, Replacement::kChanged,
       "old\nmore\n"},
      {"replaced by another file", true,
       [](const std::string& p) {
         Write(p + ".other", "other\n");
         fs::rename(p + ".other", p);
       },
       Replacement::kChanged, "other\n"},
      {"removed", true, [](const std::string& p) { fs::remove(p); }, Replacement::kChanged, nullptr},
      {"still missing", false, [](const std::string&) {}, Replacement::kDone, "new\n"},
      {"made meanwhile", false, [](const std::string& p) { Write(p, "other\n"); }, Replacement::kChanged, "other\n"},
  };
  const std::string p = Path("f.ini");
  for (const Case& c : cases) {
    for (const bool durable : {false, true}) {
      for (const bool keepOpen : {false, true}) {
        SCOPED_TRACE(std::string(c.what) + (durable ? " durable" : "") + (keepOpen ? " kept open" : ""));
        fs::remove(p);
        if (c.exists) {
          Write(p, "old\n");
          chmod(p.c_str(), 0640);
        }
        FileSeen seen;
        std::string text, why;
        ASSERT_TRUE(vcl::ReadWhole(p, seen, text, why)) << why;
        EXPECT_EQ(seen.exists, c.exists);
        EXPECT_EQ(text, c.exists ? "old\n" : "");
        c.meanwhile(p);

        const Replacement r = vcl::ReplaceWhole(p, "new\n", seen, durable, keepOpen);
        EXPECT_EQ(r.outcome, c.outcome) << r.why;
        if (c.after) {
          EXPECT_EQ(Bytes(p), c.after);
          EXPECT_EQ(Names(), std::vector<std::string>{"f.ini"});  // nothing left beside it
        } else {
          EXPECT_FALSE(fs::exists(p));
          EXPECT_TRUE(Names().empty());
        }
        if (r.outcome == Replacement::kDone && c.exists) {
          struct stat st {};
          stat(p.c_str(), &st);
          EXPECT_EQ(st.st_mode & 07777, 0640u);
        }
        // Handed back only when asked for, and then it writes into the file under the name.
        EXPECT_EQ(r.fd >= 0, keepOpen && r.outcome == Replacement::kDone);
        if (r.fd >= 0) {
          std::string failed;
          EXPECT_TRUE(vcl::WriteAll(r.fd, "added\n", 4, failed)) << failed;
          close(r.fd);
          EXPECT_EQ(Bytes(p), "new\nadded\n");
        }
      }
    }
  }
}

// A file that another program makes after the last look, just before ours would take the
// name, stays as that program wrote it: ours is dropped, not renamed over it.
TEST_F(WholeFileTest, AFileMadeInTheLastInstantIsKept) {
  const std::string p = Path("odbc.ini");
  FileSeen seen;
  std::string text, why;
  ASSERT_TRUE(vcl::ReadWhole(p, seen, text, why)) << why;
  ASSERT_FALSE(seen.exists);
  justBeforeLink = [&] { Write(p, "[PAYROLL]\n"); };
  const Replacement r = vcl::ReplaceWhole(p, "[VORANT]\n", seen, true, false);
  EXPECT_EQ(r.outcome, Replacement::kChanged) << r.why;
  EXPECT_EQ(Bytes(p), "[PAYROLL]\n");
  EXPECT_EQ(Names(), std::vector<std::string>{"odbc.ini"});
}

// A link leads to the file it names, relative to the link's own folder, through a chain of
// links; a link to nothing leads to the file still to be made; a circle leads nowhere.
TEST_F(WholeFileTest, LinksAreFollowedToTheFileTheyName) {
  fs::create_directory(Path("sub"));
  Write(Path("sub/real.ini"), "x\n");
  Write(Path("plain.ini"), "x\n");
  fs::create_symlink("sub/real.ini", Path("relative"));
  fs::create_symlink("real.ini", Path("sub/near"));
  fs::create_symlink("sub/near", Path("chain"));
  fs::create_symlink(Path("plain.ini"), Path("absolute"));
  fs::create_symlink("sub/none.ini", Path("dangling"));
  fs::create_symlink("round2", Path("round1"));
  fs::create_symlink("round1", Path("round2"));
  struct Case {
    const char* name;
    const char* leadsTo;  // nullptr: nowhere
  };
  const Case cases[] = {
      {"plain.ini", "plain.ini"},    {"missing.ini", "missing.ini"}, {"relative", "sub/real.ini"},
      {"chain", "sub/real.ini"},     {"absolute", "plain.ini"},     {"dangling", "sub/none.ini"},
      {"round1", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string why;
    const std::optional<std::string> target = vcl::FollowLinks(Path(c.name), why);
    if (!c.leadsTo) {
      EXPECT_FALSE(target);
      EXPECT_FALSE(why.empty());
      continue;
    }
    ASSERT_TRUE(target) << why;
    EXPECT_EQ(fs::path(*target).lexically_normal(), fs::path(Path(c.leadsTo)).lexically_normal());
  }
}

}  // namespace
