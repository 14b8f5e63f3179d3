#include "platform/vcl/ini_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "platform/vcl/number_text.h"
#include "platform/vcl/whole_file.h"

namespace vcl {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsBreak(char c) { return c == '\n' || c == '\r'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// A line break or NUL byte: what no line can hold.
bool HoldsBreak(std::string_view s) {
  for (char c : s)
    if (c == '\r' || c == '\n' || c == '\0') return true;
  return false;
}

bool BlankAtEnds(std::string_view s) { return !s.empty() && (IsBlank(s.front()) || IsBlank(s.back())); }

// Sections and keys are found by this: the name with its ASCII letters in lower case.
void AppendFolded(std::string& out, std::string_view s) {
  const size_t at = out.size();
  out.resize(at + s.size());
  for (size_t i = 0; i < s.size(); ++i) out[at + i] = s[i] >= 'A' && s[i] <= 'Z' ? char(s[i] - 'A' + 'a') : s[i];
}
std::string Folded(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  AppendFolded(out, s);
  return out;
}
// A key's name in the index: its section's, a line break (which no name holds), its own.
std::string IndexName(std::string_view section, std::string_view ident) {
  std::string out;
  out.reserve(section.size() + ident.size() + 1);
  AppendFolded(out, section);
  out.push_back('\n');
  AppendFolded(out, ident);
  return out;
}

// One line of a text: where it begins, where its text ends, and where the next one begins
// (past its CR LF, LF or lone CR; the text's end for a last line without a break).
struct Line {
  size_t begin, end, next;
  size_t Break() const { return next - end; }
};
Line LineAt(std::string_view text, size_t begin) {
  size_t end = begin;
  while (end < text.size() && !IsBreak(text[end])) ++end;
  size_t next = end;
  if (next < text.size()) next += text[next] == '\r' && next + 1 < text.size() && text[next + 1] == '\n' ? 2 : 1;
  return {begin, end, next};
}

// What a line is to the reader: a blank line or a comment (';' or '#' first) says nothing; a
// section header "[name]" (its name up to the last ']', blanks around it dropped); a key line
// "name=value" (the key up to the first '=', without blanks around it); anything else, such
// as a line without '=', stays as it is but belongs to the section it stands in.
struct Parsed {
  enum Kind { kNothing, kSection, kKey, kOther } kind = kNothing;
  std::string_view name;  // the section's or key's
  size_t equals = 0;      // where the key's '=' stands in the text
};
Parsed Parse(std::string_view text, const Line& line) {
  const std::string_view s = text.substr(line.begin, line.end - line.begin);
  const std::string_view t = Trim(s);
  if (t.empty() || t[0] == ';' || t[0] == '#') return {};
  if (t[0] == '[') {
    const size_t close = t.rfind(']');
    if (close == std::string_view::npos) return {Parsed::kOther, {}, 0};
    return {Parsed::kSection, Trim(t.substr(1, close - 1)), 0};
  }
  const size_t eq = s.find('=');
  const std::string_view key = eq == std::string_view::npos ? std::string_view() : Trim(s.substr(0, eq));
  if (key.empty()) return {Parsed::kOther, {}, 0};
  return {Parsed::kKey, key, line.begin + eq};
}

// The value as written: one line, blanks kept. A line break (CR LF, CR or LF) and a NUL
// byte, which would end the line or the reader's text, each become one blank.
std::string OneLine(const std::string& value) {
  std::string out;
  out.reserve(value.size());
  for (size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    if (c == '\r' && i + 1 < value.size() && value[i + 1] == '\n') ++i;
    out.push_back(c == '\r' || c == '\n' || c == '\0' ? ' ' : c);
  }
  return out;
}

// Why a section or key name would not read back as itself; empty when it would.
std::string Unwritable(const std::string& section, const std::string& ident) {
  if (section.empty() || BlankAtEnds(section) || HoldsBreak(section) || section.find(']') != std::string::npos)
    return "the section name '" + section + "' cannot be written";
  if (ident.empty() || BlankAtEnds(ident) || HoldsBreak(ident) ||
      ident.find('=') != std::string::npos || ident[0] == ';' || ident[0] == '#' || ident[0] == '[')
    return "the key name '" + ident + "' cannot be written";
  return {};
}

}  // namespace

// The file's bytes with the index of its keys and sections, and what is known of the file.
// After a line is added in place only the file's size is known, and the looks that follow do
// not ask for the times (see Look): a key added costs one look and one write.
struct TIniFile::Model : FileSeen {
  std::string refusal;  // why the file must not be written; empty when it may
  int fd = -1;          // open for writing on the file `stamp` describes, once it was written

  std::string bytes;
  std::string lineBreak = "\n";  // the file's first line break: what a last line gets
  std::unordered_map<std::string, size_t> keys;      // first line of each key: where it begins
  std::unordered_map<std::string, size_t> sections;  // where a new key of each section goes
  std::string scratch;  // the text of a change, kept for its room

  Model() = default;
  Model(const Model&) = delete;
  Model& operator=(const Model&) = delete;
  ~Model() {
    if (fd >= 0) close(fd);
  }

  size_t TextBegins() const { return std::string_view(bytes).substr(0, kBom.size()) == kBom ? kBom.size() : 0; }

  // Builds the index. A new key of a section goes after the section's last line that says
  // something, so blank lines and comments before the next header stay with that header;
  // of the file's last section, at the end of the file, where it costs no new file; of a
  // section named twice, into the last of its blocks.
  void Index() {
    keys.clear();
    sections.clear();
    const std::string_view text = bytes;
    bool breakSeen = false;
    size_t* sectionEnd = nullptr;
    std::string section;
    for (size_t at = TextBegins(); at < text.size();) {
      const Line line = LineAt(text, at);
      if (!breakSeen && line.Break()) {
        lineBreak = text.substr(line.end, line.Break());
        breakSeen = true;
      }
      const Parsed p = Parse(text, line);
      if (p.kind == Parsed::kSection) {
        section = Folded(p.name);
        sectionEnd = &sections[section];
      } else if (p.kind == Parsed::kKey && sectionEnd) {
        keys.try_emplace(IndexName(section, p.name), line.begin);
      }
      if (p.kind != Parsed::kNothing && sectionEnd) *sectionEnd = line.next;
      at = line.next;
    }
    if (sectionEnd) *sectionEnd = text.size();
  }

  // Records that [at, at + removed) of the bytes became `text`: what stands behind moves,
  // and so does the end of the section written into when it was exactly there.
  void Edited(size_t at, size_t removed, std::string_view text, size_t* sectionEnd) {
    const bool last = at == bytes.size();
    bytes.replace(at, removed, text);
    const size_t delta = text.size() - removed;  // wraps when shorter: the sums still hold
    if (!last)
      for (auto& [name, begin] : keys)
        if (begin > at) begin += delta;
    for (auto& [name, end] : sections)
      if (end > at) end += delta;
    if (sectionEnd && *sectionEnd == at) *sectionEnd += delta;
  }

  // Adds `text` after the file's last byte, in place, or makes the file with it when there
  // is none: a key added after the last line needs no new file (replacing a file by a rename
  // makes ext4 start writing the new file's data out, which for a window's few hundred texts
  // written one by one costs more than all the rest). A failed write cuts the file back to
  // its old length, or removes the file it made, so it reads as it did. Returns false,
  // writing nothing, when the file is no longer the one described here.
  template <class Fail>
  bool Append(const std::string& path, std::string_view text, const Fail& fail) {
    const bool make = !exists;
    if (fd < 0) {
      fd = open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK | (make ? O_CREAT | O_EXCL : 0), 0666);
      if (fd < 0 && make && errno == EEXIST) {
        struct stat st;
        if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode) && stat(path.c_str(), &st) != 0)
          throw fail("it is a link to nothing");
        return false;  // made by someone else meanwhile
      }
      if (fd < 0) throw fail(std::strerror(errno));
      struct stat st;
      if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || !(make || stamp.Same(st))) return false;
    }
    const off_t size = off_t(bytes.size());
    std::string why;
    if (!WriteAll(fd, text, size, why)) {
      if (make) unlink(path.c_str());
      else if (ftruncate(fd, size) != 0) why += " (and it could not be cut back)";
      throw fail(why);
    }
    if (make) {
      struct stat st;
      if (fstat(fd, &st) == 0) {
        Take(st);
      } else {
        exists = true;
        stamp = FileStamp();  // unknown: read it again next time
      }
    } else {
      stamp.size = size + off_t(text.size());
      stamp.timesKnown = false;
    }
    return true;
  }

  // Replaces the file (the one a link names, so that the link stays a link) whole by one
  // holding `whole`, with the mode (and, where allowed, the owner) the file has. Not made
  // durable: that would cost a disk wait for every key. Returns false, writing nothing, when
  // the file is no longer the one described here.
  template <class Fail>
  bool Replace(const std::string& path, std::string_view whole, const Fail& fail) {
    std::string why;
    const std::optional<std::string> target = FollowLinks(path, why);
    if (!target) throw fail(why);
    const Replacement done = ReplaceWhole(*target, whole, *this, /*durable=*/false, /*keepOpen=*/true);
    if (done.outcome == Replacement::kChanged) return false;
    if (done.outcome == Replacement::kFailed) throw fail(done.why);
    // The new file is the one under the name now: its stamp from our own descriptor, which
    // then serves the writes that follow.
    struct stat now;
    if (fstat(done.fd, &now) == 0) Take(now);
    else stamp = FileStamp();
    if (fd >= 0) close(fd);
    fd = done.fd;
    return true;
  }
};

TIniFile::TIniFile(std::string fileName) : fileName_(std::move(fileName)) {}
TIniFile::~TIniFile() = default;

EIniFileException TIniFile::Failure(const std::string& why) const {
  return EIniFileException("Cannot write to " + fileName_ + ": " + why);
}

namespace {

// stat() of the path, without the times unless they are asked for: asking for them makes the
// file system give the next write a fine-grained time of its own, which costs a journal
// update on every key added.
int Look(const std::string& path, bool times, struct stat& st) {
  struct statx sx;
  const unsigned mask = STATX_TYPE | STATX_MODE | STATX_INO | STATX_SIZE | (times ? STATX_MTIME | STATX_CTIME : 0);
  if (statx(AT_FDCWD, path.c_str(), 0, mask, &sx) != 0) return -1;
  st = {};
  st.st_dev = makedev(sx.stx_dev_major, sx.stx_dev_minor);
  st.st_ino = sx.stx_ino;
  st.st_mode = sx.stx_mode;
  st.st_size = off_t(sx.stx_size);
  st.st_mtim = {sx.stx_mtime.tv_sec, long(sx.stx_mtime.tv_nsec)};
  st.st_ctim = {sx.stx_ctime.tv_sec, long(sx.stx_ctime.tv_nsec)};
  return 0;
}

}  // namespace

TIniFile::Model* TIniFile::Sync(std::string& why, bool& missing) const {
  missing = false;
  struct stat st;
  const bool withTimes = !model_ || model_->stamp.timesKnown;
  if (Look(fileName_, withTimes, st) != 0) {
    missing = errno == ENOENT;
    why = std::strerror(errno);
    model_.reset();
    return nullptr;
  }
  if (model_ && model_->exists && model_->stamp.Same(st)) return model_.get();
  model_.reset();

  auto model = std::make_unique<Model>();
  if (!ReadWhole(fileName_, *model, model->bytes, why)) return nullptr;
  if (!model->exists) {
    missing = true;
    why = std::strerror(ENOENT);
    return nullptr;
  }
  model->refusal = WriteRefusal(fileName_, model->mode);
  model->Index();
  model_ = std::move(model);
  return model_.get();
}

std::string TIniFile::ReadString(const std::string& section, const std::string& ident,
                                 const std::string& defaultValue) const {
  std::string why;
  bool missing;
  const Model* m = Sync(why, missing);
  if (!m) return defaultValue;
  const auto found = m->keys.find(IndexName(section, ident));
  if (found == m->keys.end()) return defaultValue;
  const std::string_view text = m->bytes;
  const Line line = LineAt(text, found->second);
  const size_t equals = Parse(text, line).equals;
  return std::string(Trim(text.substr(equals + 1, line.end - equals - 1)));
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

// The line break that ends the line before `at`; empty when that line has none.
std::string_view BreakBefore(std::string_view text, size_t at) {
  if (at >= 2 && text.substr(at - 2, 2) == "\r\n") return text.substr(at - 2, 2);
  if (at >= 1 && IsBreak(text[at - 1])) return text.substr(at - 1, 1);
  return {};
}

}  // namespace

void TIniFile::WriteString(const std::string& section, const std::string& ident,
                           const std::string& value) {
  const std::string bad = Unwritable(section, ident);
  if (!bad.empty()) throw Failure(bad);
  std::string oneLine;
  const std::string& written =
      !HoldsBreak(value) ? value : (oneLine = OneLine(value));
  std::string name = IndexName(section, ident);
  const std::string sectionName = Folded(section);
  auto fail = [this](const std::string& why) { return Failure(why); };

  for (int attempt = 0; attempt < 3; ++attempt) {
    std::string why;
    bool missing = false;
    Model* m = Sync(why, missing);
    if (!m) {
      if (!missing) throw Failure(why);
      model_ = std::make_unique<Model>();  // a new file
      m = model_.get();
    }
    if (!m->refusal.empty()) throw Failure(m->refusal);

    // The change: [at, at + removed) of the bytes becomes `text`.
    const std::string_view bytes = m->bytes;
    size_t at, removed = 0;
    size_t keyLine = std::string::npos;  // where in `text` a new key's line begins
    std::string& text = m->scratch;
    text.clear();
    const auto key = m->keys.find(name);
    const auto sec = m->sections.find(sectionName);
    if (key != m->keys.end()) {
      const Line line = LineAt(bytes, key->second);
      const size_t equals = Parse(bytes, line).equals;
      const std::string_view now = bytes.substr(equals + 1, line.end - equals - 1);
      // Already so, or only with blanks around it that the reader drops as well.
      if (now == written || (Trim(now) == written && !BlankAtEnds(written))) return;
      // The blanks after '=' stay unless the value brings its own.
      at = equals + 1;
      if (written.empty() || !IsBlank(written.front()))
        while (at < line.end && IsBlank(bytes[at])) ++at;
      removed = line.end - at;
      text.append(written);
    } else {
      at = sec != m->sections.end() ? sec->second : bytes.size();
      const size_t begins = m->TextBegins();
      // Added lines end as the line before them does; a last line without a break gets one.
      const std::string_view before = BreakBefore(bytes, at);
      const std::string lineBreak(before.empty() ? std::string_view(m->lineBreak) : before);
      if (at > begins && before.empty()) text.append(lineBreak);
      if (sec == m->sections.end()) {
        // A new section, set apart from the last line by a blank line unless that is blank.
        if (at > begins && (before.empty() || (at - before.size() > begins &&
                                               BreakBefore(bytes, at - before.size()).empty())))
          text += lineBreak;
        text.append("[").append(section).append("]").append(lineBreak);
      }
      keyLine = text.size();
      text.append(ident).append("=").append(written).append(lineBreak);
    }

    try {
      const bool saved = at == bytes.size()
                             ? m->Append(fileName_, text, fail)
                             : m->Replace(fileName_,
                                          std::string(bytes.substr(0, at)).append(text).append(bytes.substr(at + removed)),
                                          fail);
      if (saved) {
        const bool newSection = sec == m->sections.end();
        m->Edited(at, removed, text, newSection ? nullptr : &sec->second);
        if (newSection) m->sections.emplace(sectionName, at + text.size());
        if (keyLine != std::string::npos) m->keys.emplace(std::move(name), at + keyLine);
        return;
      }
    } catch (...) {
      model_.reset();  // read the file again next time: it may not be what we hold
      throw;
    }
    model_.reset();  // changed under us: read it again
  }
  throw Failure("it kept changing while it was written");
}

}  // namespace vcl
