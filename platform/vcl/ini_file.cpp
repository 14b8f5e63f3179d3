#include "platform/vcl/ini_file.h"

// Only the narrow (UTF-8) class is used; the wide ones would need a converter library.
#define SI_NO_CONVERSION
#include <SimpleIni.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string_view>
#include <vector>

#include "platform/vcl/number_text.h"
#include "platform/vcl/text_file.h"

namespace vcl {

namespace {

using Ini = CSimpleIniA;  // sections and keys found without regard to case

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::string_view kEndTag = "END_OF_TEXT";  // what the writer ends a long value with

// What tells that the file on disk is still the one that was read.
struct Stamp {
  dev_t dev = 0;
  ino_t ino = 0;
  off_t size = -1;
  timespec mtime{}, ctime{};
  bool operator==(const Stamp& o) const {
    return dev == o.dev && ino == o.ino && size == o.size && mtime.tv_sec == o.mtime.tv_sec &&
           mtime.tv_nsec == o.mtime.tv_nsec && ctime.tv_sec == o.ctime.tv_sec &&
           ctime.tv_nsec == o.ctime.tv_nsec;
  }
};

Stamp StampOf(const struct stat& st) {
  return {st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

// The file as last read or written.
struct FileState {
  bool exists = false;  // false: a file still to be made
  Stamp stamp;
  mode_t mode = 0;
  uid_t uid = 0;
  gid_t gid = 0;

  void Take(const struct stat& st) {
    exists = true;
    stamp = StampOf(st);
    mode = st.st_mode;
    uid = st.st_uid;
    gid = st.st_gid;
  }
};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

bool ValidUtf8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    size_t n;
    unsigned int cp;
    if (c < 0x80) {
      ++i;
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      n = 1;
      cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      n = 2;
      cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      n = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    if (i + n >= s.size()) return false;
    for (size_t k = 1; k <= n; ++k) {
      const unsigned char d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (d & 0x3F);
    }
    // No overlong forms, no surrogates, nothing beyond U+10FFFF.
    if ((n == 2 && cp < 0x800) || (n == 3 && cp < 0x10000) || cp > 0x10FFFF ||
        (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += n + 1;
  }
  return true;
}


// A line as it reads, whatever blanks stand around it, around a section's name or around a
// key's '='; the empty text for a blank line.
std::string Normal(std::string_view line) {
  line = Trim(line);
  if (line.empty() || line[0] == ';' || line[0] == '#') return std::string(line);
  if (line[0] == '[') {
    if (line.size() < 2 || line.back() != ']') return std::string(line);
    return "[" + std::string(Trim(line.substr(1, line.size() - 2))) + "]";
  }
  const size_t eq = line.find('=');
  if (eq == std::string_view::npos) return std::string(line);
  return std::string(Trim(line.substr(0, eq))) + "=" + std::string(Trim(line.substr(eq + 1)));
}

// The first line of `original` (counted from 1) that has no line reading the same in
// `rewritten`, each line of `rewritten` standing for one line only; 0 when there is none.
// The reader merges a section named twice, so lines may move; they must not go.
size_t FirstLostLine(std::string_view original, std::string_view rewritten) {
  std::map<std::string, size_t> available;
  for (std::string_view line : SplitLines(rewritten)) ++available[Normal(line)];
  const std::vector<std::string_view> lines = SplitLines(original);
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string n = Normal(lines[i]);
    if (n.empty()) continue;
    auto it = available.find(n);
    if (it == available.end() || it->second == 0) return i + 1;
    --it->second;
  }
  return 0;
}

// Why a section name, key or value cannot be written so that it reads back the same; empty
// when it can.
std::string Unwritable(const std::string& section, const std::string& ident,
                       const std::string& value) {
  auto blankAtEnds = [](const std::string& s) {
    return !s.empty() && (IsBlank(s.front()) || IsBlank(s.back()));
  };
  auto controls = [](const std::string& s) {
    return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos;
  };
  if (section.empty() || blankAtEnds(section) || controls(section) ||
      section.find(']') != std::string::npos || !ValidUtf8(section))
    return "the section name '" + section + "' cannot be written";
  if (ident.empty() || blankAtEnds(ident) || controls(ident) ||
      ident.find('=') != std::string::npos || ident[0] == ';' || ident[0] == '#' ||
      ident[0] == '[' || !ValidUtf8(ident))
    return "the key name '" + ident + "' cannot be written";
  std::string why = "the value of key '" + ident + "' cannot be written";
  if (value.find('\0') != std::string::npos || value.find('\r') != std::string::npos ||
      !ValidUtf8(value) || value.compare(0, 3, "<<<") == 0)
    return why;
  // A value with a line break or blanks at its ends is written over several lines up to an
  // end tag; a line of its own that reads as that tag would end it early.
  if (value.find('\n') != std::string::npos || blankAtEnds(value)) {
    for (std::string_view line : SplitLines(value)) {
      while (!line.empty() && IsBlank(line.back())) line.remove_suffix(1);
      if (line == kEndTag) return why;
    }
  }
  return {};
}

}  // namespace

struct TIniFile::Cache {
  Ini ini{true, false, true};  // UTF-8, one value per key, values over several lines
  FileState file;
  bool bom = false;
  std::string refusal;  // why the file must not be saved over; empty when it may
  std::string bytes;    // the file's whole text as read or last written

  Cache() {
    ini.SetSpaces(false);
    ini.SetQuotes(false);
    ini.SetAllowKeyOnly(false);
  }
};

TIniFile::TIniFile(std::string fileName) : fileName_(std::move(fileName)) {}
TIniFile::~TIniFile() = default;

EIniFileException TIniFile::Failure(const std::string& why) const {
  return EIniFileException("Cannot write to " + fileName_ + ": " + why);
}

TIniFile::Cache* TIniFile::Load(std::string& why, bool& missing) const {
  missing = false;
  struct stat st;
  if (stat(fileName_.c_str(), &st) != 0) {
    missing = errno == ENOENT;
    why = std::strerror(errno);
    cache_.reset();
    return nullptr;
  }
  if (cache_ && cache_->file.exists && cache_->file.stamp == StampOf(st)) return cache_.get();
  cache_.reset();

  // Not blocking: a named pipe under the name must not hang the program until a writer comes.
  const int fd = open(fileName_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    missing = errno == ENOENT;
    why = std::strerror(errno);
    return nullptr;
  }
  std::string data;
  bool ok = fstat(fd, &st) == 0;
  if (ok && S_ISDIR(st.st_mode)) {
    why = "it is a folder";
    ok = false;
  } else if (ok && !S_ISREG(st.st_mode)) {
    why = "it is not a regular file";
    ok = false;
  } else if (!ok) {
    why = std::strerror(errno);
  }
  if (ok) {
    data.reserve(size_t(st.st_size));
    char buf[65536];
    for (;;) {
      const ssize_t n = read(fd, buf, sizeof buf);
      if (n == 0) break;
      if (n < 0) {
        if (errno == EINTR) continue;
        why = std::strerror(errno);
        ok = false;
        break;
      }
      data.append(buf, size_t(n));
    }
  }
  close(fd);
  if (!ok) return nullptr;

  auto cache = std::make_unique<Cache>();
  cache->file.Take(st);  // from the descriptor read: the stamp belongs to these bytes
  cache->bytes = data;
  std::string_view text = data;
  cache->bom = text.substr(0, kBom.size()) == kBom;
  if (cache->bom) text.remove_prefix(kBom.size());
  if (cache->ini.LoadData(data) < 0) cache->ini.Reset();

  // Reading takes what the reader understood; saving over the file needs all of it.
  if (text.find('\0') != std::string_view::npos) {
    cache->refusal = "it holds a NUL byte";
  } else if (!ValidUtf8(text)) {
    cache->refusal = "it is not UTF-8 text";
  } else {
    std::string rewritten;
    if (cache->ini.Save(rewritten, false) < 0) {
      cache->refusal = "it cannot be read as settings";
    } else if (size_t lost = FirstLostLine(text, rewritten)) {
      cache->refusal = "line " + std::to_string(lost) + " would be lost: " +
                       std::string(Trim(SplitLines(text)[lost - 1]));
    }
  }
  cache_ = std::move(cache);
  return cache_.get();
}

std::string TIniFile::ReadString(const std::string& section, const std::string& ident,
                                 const std::string& defaultValue) const {
  std::string why;
  bool missing;
  const Cache* c = Load(why, missing);
  if (!c) return defaultValue;
  const char* value = c->ini.GetValue(section.c_str(), ident.c_str(), nullptr);
  return value ? std::string(value) : defaultValue;
}

int TIniFile::ReadInteger(const std::string& section, const std::string& ident,
                          int defaultValue) const {
  int32_t value = 0;
  return TryStrToInt(ReadString(section, ident, ""), value) ? value : defaultValue;
}

bool TIniFile::ReadBool(const std::string& section, const std::string& ident,
                        bool defaultValue) const {
  return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

namespace {

// Where the text goes: the file a link names, so that the link stays a link.
std::string WriteTarget(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char* real = realpath(path.c_str(), nullptr);
  if (!real) return {};
  std::string target = real;
  free(real);
  return target;
}

// Writes the text into a new file beside the target and gives it the target's name, with
// the mode (and, where allowed, the owner) the target has. Returns false, writing nothing,
// when the target is no longer the file `c` describes; then it must be read again.
template <class Fail>
bool Replace(const std::string& target, const std::string& text, FileState& c,
             const Fail& fail) {
  const size_t slash = target.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : target.substr(0, slash);
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  static unsigned counter = 0;
  std::string temp;
  int fd = -1;
  for (int tries = 0; fd < 0; ++tries) {
    temp = dir + "/." + base + "." + std::to_string(getpid()) + "." + std::to_string(++counter);
    fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && (errno != EEXIST || tries > 100))
      throw fail(std::string("cannot make a new file in its folder: ") + std::strerror(errno));
  }
  auto abandon = [&](const std::string& why) {
    if (fd >= 0) close(fd);
    unlink(temp.c_str());
    return fail(why);
  };
  if (c.exists) {
    // Owner first: a change of owner may clear mode bits that fchmod then sets.
    if (c.uid != geteuid() || c.gid != getegid()) (void)fchown(fd, c.uid, c.gid);
    if (fchmod(fd, c.mode & 07777) != 0)
      throw abandon(std::string("cannot keep its mode: ") + std::strerror(errno));
  }
  for (size_t done = 0; done < text.size();) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw abandon(std::strerror(errno));
    done += size_t(n);
  }
  // The file must still be the one read, or the one to be made must still be missing.
  struct stat now;
  const int r = stat(target.c_str(), &now);
  const bool same = c.exists ? (r == 0 && StampOf(now) == c.stamp) : (r != 0 && errno == ENOENT);
  if (!same) {
    close(fd);
    unlink(temp.c_str());
    return false;
  }
  if (rename(temp.c_str(), target.c_str()) != 0) throw abandon(std::strerror(errno));
  // The stamp of the file now under the name, taken from our own descriptor.
  if (fstat(fd, &now) == 0) c.Take(now);
  if (close(fd) != 0) {
    fd = -1;
    c.stamp = {};  // read it again next time
    throw fail(std::strerror(errno));
  }
  return true;
}

// Adds `tail` at the end of the file `c` describes, in place: a write that only adds lines
// after the last one needs no new file, and replacing a file by a rename makes the file
// system wait for the new file's data (ext4 does on every rename over an existing file),
// which for a window's few hundred texts written one by one costs more than all the rest.
// A failed write cuts the file back to its old length, so it reads as it did. Returns
// false, writing nothing, when the target is no longer the file `c` describes.
template <class Fail>
bool Append(const std::string& target, std::string_view tail, FileState& c, const Fail& fail) {
  const int fd = open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) throw fail(std::strerror(errno));
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || !(StampOf(st) == c.stamp)) {
    close(fd);
    return false;
  }
  const off_t size = st.st_size;
  for (size_t done = 0; done < tail.size();) {
    const ssize_t n = pwrite(fd, tail.data() + done, tail.size() - done, size + off_t(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const std::string why = std::strerror(errno);
      if (ftruncate(fd, size) != 0) c.stamp = {};
      close(fd);
      throw fail(why);
    }
    done += size_t(n);
  }
  if (fstat(fd, &st) == 0) c.Take(st);
  else c.stamp = {};
  if (close(fd) != 0) {
    c.stamp = {};  // read it again next time
    throw fail(std::strerror(errno));
  }
  return true;
}

}  // namespace

void TIniFile::WriteString(const std::string& section, const std::string& ident,
                           const std::string& value) {
  const std::string bad = Unwritable(section, ident, value);
  if (!bad.empty()) throw Failure(bad);
  auto fail = [this](const std::string& why) { return Failure(why); };

  for (int attempt = 0; attempt < 3; ++attempt) {
    const std::string target = WriteTarget(fileName_);
    if (target.empty()) throw Failure("it is a link to nothing");
    std::string why;
    bool missing = false;
    Cache* c = Load(why, missing);
    if (!c) {
      if (!missing) throw Failure(why);
      cache_ = std::make_unique<Cache>();  // a new file
      c = cache_.get();
    }
    if (!c->refusal.empty()) throw Failure(c->refusal);
    // Replacing the file needs no write permission on the file itself, and root needs none
    // at all: the file's own permission decides, as it would for writing into it.
    if (c->file.exists && (c->file.mode & 0222) == 0) throw Failure("it is read-only");
    if (c->file.exists && access(target.c_str(), W_OK) != 0)
      throw Failure(std::strerror(errno));

    const char* now = c->ini.GetValue(section.c_str(), ident.c_str(), nullptr);
    if (now && value == now) return;  // nothing to save

    try {
      if (c->ini.SetValue(section.c_str(), ident.c_str(), value.c_str()) < 0)
        throw Failure("out of memory");
      std::string text;
      if (c->ini.Save(text, c->bom) < 0) throw Failure("out of memory");
      const bool extends = c->file.exists && text.size() > c->bytes.size() &&
                           text.compare(0, c->bytes.size(), c->bytes) == 0;
      const bool saved = extends ? Append(target, std::string_view(text).substr(c->bytes.size()), c->file, fail)
                                 : Replace(target, text, c->file, fail);
      if (saved) {
        c->bytes = std::move(text);
        return;
      }
    } catch (...) {
      cache_.reset();  // it holds the value the file did not get
      throw;
    }
    cache_.reset();  // changed under us: read it again
  }
  throw Failure("it kept changing while it was written");
}

}  // namespace vcl
