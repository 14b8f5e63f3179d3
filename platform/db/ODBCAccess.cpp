#include "platform/db/ODBCAccess.h"

#include <odbcinst.h>
#include <pwd.h>
#include <sql.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/vcl/whole_file.h"

namespace {

constexpr const char* kDriverName = "SQLite3";
constexpr const char* kDriverLibrary = "/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so";
constexpr const char* kSourceList = "ODBC Data Sources";

// The driver manager reads the file with fgets into 1000 bytes: a longer line reaches it in
// pieces of 999, each piece read as a line of its own.
constexpr size_t kReaderPiece = 999;
// What a value may hold so that "Database=" and the line end still fit one piece.
constexpr size_t kMaxIniValue = 1000 - 16;

using KeyValues = std::vector<std::pair<std::string, std::string>>;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The reader trims what isspace() calls space in the C locale; the line's '\n' never gets
// here.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

bool HasControl(const std::string& s) {
  for (unsigned char c : s)
    if (c < 0x20 || c == 0x7f) return true;
  return false;
}

bool SameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

// The ini file trims blanks around names and values, takes a line starting with '#' or ';'
// for a comment and breaks lines at control characters; the connection string "DSN=<name>"
// cannot carry ';', braces or '='. What would not come back unchanged is refused before
// anything is written.
bool CarriableName(const std::string& name) {
  if (name.empty() || name.size() > 255 || HasControl(name)) return false;
  if (IsBlank(name.front()) || IsBlank(name.back()) || name.front() == '#') return false;
  if (name.find_first_of(";{}=[]") != std::string::npos) return false;
  return !SameText(name, kSourceList) && !SameText(name, "ODBC");
}

bool CarriableValue(const std::string& value) {
  if (value.size() > kMaxIniValue || HasControl(value)) return false;
  return value.empty() || (!IsBlank(value.front()) && !IsBlank(value.back()));
}

// ---- The file as the driver manager reads it ----

// One piece the reader takes as a line: [begin, end) of the text, its '\n' included.
struct Piece {
  size_t begin = 0, end = 0;
  bool whole = false;  // a whole line of the file, not a part of a longer one
};

struct KeyAt {
  std::string name;
  size_t piece;
};

struct Section {
  std::string name;
  size_t header;              // the piece of its "[name]" line
  std::vector<KeyAt> keys;    // in file order; the reader uses the first of a name
};

struct Reading {
  bool readable = true;  // the reader gives up on a file with a key before any section
  std::vector<Piece> pieces;
  std::vector<Section> sections;  // in file order; the reader uses the first of a name
};

std::vector<Piece> Pieces(std::string_view text) {
  std::vector<Piece> out;
  for (size_t at = 0; at < text.size();) {
    const size_t newline = text.find('\n', at);
    const size_t lineEnd = newline == std::string_view::npos ? text.size() : newline + 1;
    const size_t end = std::min(lineEnd, at + kReaderPiece);
    const bool startsLine = at == 0 || text[at - 1] == '\n';
    out.push_back({at, end, startsLine && end == lineEnd});
    at = end;
  }
  return out;
}

// The reader works on C strings: a NUL byte ends the piece for it.
std::string_view Seen(std::string_view text, const Piece& p) {
  std::string_view s = text.substr(p.begin, p.end - p.begin);
  if (!s.empty() && s.back() == '\n') s.remove_suffix(1);
  return s.substr(0, s.find('\0'));
}

bool IsComment(std::string_view trimmed) {
  return !trimmed.empty() && (trimmed.front() == '#' || trimmed.front() == ';');
}

// "[name]" or "[name": the text up to the first ']', trimmed.
std::string HeaderName(std::string_view trimmed) {
  std::string_view inside = trimmed.substr(1);
  return std::string(Trim(inside.substr(0, inside.find(']'))));
}

// The name of a key line: the text before its first '=' (all of it without one), trimmed.
std::string_view KeyName(std::string_view line) { return Trim(line.substr(0, line.find('='))); }

Reading Read(std::string_view text) {
  Reading r;
  r.pieces = Pieces(text);
  bool inSection = false;
  for (size_t i = 0; i < r.pieces.size(); ++i) {
    const std::string_view raw = Seen(text, r.pieces[i]);
    const std::string_view line = Trim(raw);
    // Before the first section only a '[' in the first column opens one; blank lines and
    // comments are passed over, anything else makes the whole file unreadable.
    const bool header = inSection ? !line.empty() && line.front() == '[' : !raw.empty() && raw.front() == '[';
    if (header) {
      r.sections.push_back({HeaderName(line), i, {}});
      inSection = true;
    } else if (line.empty() || IsComment(line)) {
      continue;
    } else if (!inSection) {
      r.readable = false;
      return r;
    } else {
      r.sections.back().keys.push_back({std::string(KeyName(line)), i});
    }
  }
  return r;
}

const Section* FindSection(const Reading& r, std::string_view name) {
  for (const Section& s : r.sections)
    if (SameText(s.name, name)) return &s;
  return nullptr;
}

const KeyAt* FindKey(const Section& s, std::string_view name) {
  for (const KeyAt& k : s.keys)
    if (SameText(k.name, name)) return &k;
  return nullptr;
}

// The value the reader gives for the key, or nothing when it finds none.
std::optional<std::string> ValueRead(std::string_view text, const Reading& r, std::string_view section,
                                     std::string_view key) {
  const Section* s = FindSection(r, section);
  const KeyAt* k = s ? FindKey(*s, key) : nullptr;
  if (!k) return std::nullopt;
  const std::string_view line = Trim(Seen(text, r.pieces[k->piece]));
  const size_t equals = line.find('=');
  return std::string(equals == std::string_view::npos ? "" : Trim(line.substr(equals + 1)));
}

// ---- Setting the keys ----

struct Change {
  size_t at, length;
  std::string text;
  size_t order = 0;  // the place among the edits as they were found
};

// The file's own line end: that of its first line, else "\n".
std::string LineEnd(std::string_view text) {
  const size_t newline = text.find('\n');
  return newline != std::string_view::npos && newline > 0 && text[newline - 1] == '\r' ? "\r\n" : "\n";
}

std::string KeyLines(const KeyValues& keys, const std::string& eol) {
  std::string out;
  for (const auto& [key, value] : keys) out += key + "=" + value + eol;
  return out;
}

// Sets the keys in their section where the reader finds it: a value in place, a missing key
// after the section's last key line. Returns false when a key the reader would use sits in
// a piece of a longer line, which cannot be rewritten in place.
bool SetKeysInPlace(std::string_view text, const Reading& r, const Section& section, const KeyValues& keys,
                    const std::string& eol, std::vector<Change>& changes) {
  KeyValues missing;
  for (const auto& [key, value] : keys) {
    const KeyAt* k = FindKey(section, key);
    if (!k) {
      missing.emplace_back(key, value);
      continue;
    }
    const Piece& p = r.pieces[k->piece];
    if (!p.whole) return false;
    std::string_view line = text.substr(p.begin, p.end - p.begin);
    if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
    size_t end = line.size();
    while (end > 0 && IsSpace(line[end - 1])) --end;
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
      changes.push_back({p.begin + end, 0, "=" + value});
      continue;
    }
    size_t start = equals + 1;
    while (start < end && IsSpace(line[start])) ++start;
    end = std::max(start, end);
    if (line.substr(start, end - start) != value) changes.push_back({p.begin + start, end - start, value});
  }
  if (missing.empty()) return true;
  // After the line of the section's last key (or of its header): blank lines and comments
  // that follow stay with whatever comes next.
  const size_t last = section.keys.empty() ? section.header : section.keys.back().piece;
  const size_t newline = text.find('\n', r.pieces[last].begin);
  if (newline == std::string_view::npos)
    changes.push_back({text.size(), 0, eol + KeyLines(missing, eol)});
  else
    changes.push_back({newline + 1, 0, KeyLines(missing, eol)});
  return true;
}

bool EndsWithBlankLine(std::string_view text) {
  if (text.empty() || text.back() != '\n') return false;
  text.remove_suffix(1);
  const size_t newline = text.rfind('\n');
  return Trim(newline == std::string_view::npos ? text : text.substr(newline + 1)).empty();
}

// The file's text with the data source set, or nothing when that cannot be done so that the
// driver manager reads back exactly these values.
std::optional<std::string> WithDataSource(const std::string& text, const std::string& dsn,
                                          const std::string& driver, const KeyValues& keys) {
  const Reading r = Read(text);
  if (!r.readable) return std::nullopt;
  const std::string eol = LineEnd(text);
  const std::pair<std::string, KeyValues> wanted[] = {{kSourceList, {{dsn, driver}}}, {dsn, keys}};

  std::vector<Change> changes;
  std::vector<std::string> newSections;
  for (const auto& [name, values] : wanted) {
    if (const Section* s = FindSection(r, name)) {
      if (!SetKeysInPlace(text, r, *s, values, eol, changes)) return std::nullopt;
    } else {
      newSections.push_back("[" + name + "]" + eol + KeyLines(values, eol));
    }
  }
  // From the back, so that an edit leaves the places of those before it alone. Two edits at
  // one place (a value given to a last key without '=' at the end of the file, and the keys
  // added after it) are made later one first: each inserts in front of the other, so the
  // text reads in the order the edits were found.
  for (size_t i = 0; i < changes.size(); ++i) changes[i].order = i;
  std::sort(changes.begin(), changes.end(),
            [](const Change& a, const Change& b) { return a.at != b.at ? a.at > b.at : a.order > b.order; });
  std::string out = text;
  for (const Change& c : changes) out.replace(c.at, c.length, c.text);
  // A new section goes at the end, after a blank line.
  for (const std::string& section : newSections) {
    if (!out.empty() && out.back() != '\n') out += eol;
    if (!out.empty() && !EndsWithBlankLine(out)) out += eol;
    out += section;
  }

  const Reading back = Read(out);
  if (!back.readable || ValueRead(out, back, kSourceList, dsn) != driver) return std::nullopt;
  for (const auto& [key, value] : keys)
    if (ValueRead(out, back, dsn, key) != value) return std::nullopt;
  return out;
}

// The installer keeps every value it has read for some 20 seconds, keyed by the file name
// as the reader gave it ("odbc.ini"), and the driver manager and the driver read the data
// source through it: a connection made right after the file is replaced would still find
// the old database path. Only a successful write through the installer empties that cache;
// the delete of a key that is not there from /dev/null is one that changes nothing.
void ForgetCachedDataSources() { SQLWritePrivateProfileString("Kestrin", "nothing", nullptr, "/dev/null"); }

}  // namespace

std::string SqliteOdbcDriver() {
  // Read straight from odbcinst.ini each time (the installer's value cache would remember
  // an older answer for a while).
  std::vector<char> buf(16384, '\0');
  WORD used = 0;
  if (SQLGetInstalledDrivers(buf.data(), WORD(buf.size() - 2), &used)) {
    for (const char* p = buf.data(); *p && p < buf.data() + buf.size(); p += strlen(p) + 1)
      if (strcasecmp(p, kDriverName) == 0) return kDriverName;
  }
  return kDriverLibrary;
}

std::string UserDataSourceFile() {
  if (const char* v = std::getenv("ODBCINI"); v && *v) return v;
  const passwd* pw = getpwuid(getuid());
  return std::string(pw && pw->pw_dir ? pw->pw_dir : "/home") + "/.odbc.ini";
}

bool RegisterOdbcDsn(const std::string& DsnName, const std::string& DatabaseFile) {
  if (!CarriableName(DsnName) || !CarriableValue(DatabaseFile)) return false;

  const std::string driver = SqliteOdbcDriver();
  // The keys the original registration wrote, in its order, kept as plain keys; then the
  // SQLite driver's own options.
  const KeyValues keys = {
      {"Driver", driver},
      {"Database", DatabaseFile},
      {"DriverId", "25"},
      {"FIL", "MS Access;"},
      {"SafeTransactions", "0"},
      {"UID", ""},
      {"ImplicitCommitSync", "Yes"},
      {"MaxBufferSize", "512"},
      {"PageTimeout", "5"},
      {"Threads", "3"},
      {"UserCommitSync", "Yes"},
      // A missing file is a failure to connect, never a new empty database.
      {"NoCreat", "1"},
      // Milliseconds to wait on a file another program holds locked before failing; the
      // driver's own default is 100 s, long enough to look like a hang.
      {"Timeout", "1000"},
  };

  std::string why;  // the reason of a failure: nobody asks for it here
  // Replacing the file behind a link leaves the link as it is.
  const std::optional<std::string> path = vcl::FollowLinks(UserDataSourceFile(), why);
  if (!path) return false;
  // Another program may replace the file between our reading and our renaming; then read
  // it again rather than undo its change.
  for (int attempt = 0; attempt < 3; ++attempt) {
    vcl::FileSeen file;
    std::string old;
    if (!vcl::ReadWhole(*path, file, old, why)) return false;
    const std::optional<std::string> text = WithDataSource(old, DsnName, driver, keys);
    if (!text) return false;
    if (file.exists && *text == old) {
      ForgetCachedDataSources();
      return true;
    }
    if (file.exists && !vcl::WriteRefusal(*path, file.mode).empty()) return false;
    // Made durable: whoever reads the file, even after a crash or a power cut, finds the old
    // text or the new one.
    switch (vcl::ReplaceWhole(*path, *text, file, /*durable=*/true, /*keepOpen=*/false).outcome) {
      case vcl::Replacement::kDone:
        ForgetCachedDataSources();
        return true;
      case vcl::Replacement::kChanged:
        continue;
      case vcl::Replacement::kFailed:
        return false;
    }
  }
  return false;
}
