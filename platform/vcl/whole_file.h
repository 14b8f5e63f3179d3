// A file the user owns, read whole and replaced whole: a new file beside it takes its name, so
// that whoever reads the file finds the old text or the new one, never a part or a mix, and a
// file that changed since it was read is not overwritten.
#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>
#include <string_view>

namespace vcl {

// What tells that the file under a name is still the one whose bytes were read. The times may
// be unknown (after bytes were added in place only the new size is known): then the file's
// identity and size decide.
struct FileStamp {
  dev_t dev = 0;
  ino_t ino = 0;
  off_t size = -1;
  timespec mtime{}, ctime{};
  bool timesKnown = false;

  FileStamp() = default;
  explicit FileStamp(const struct stat& st);
  // True when `st` is this file unchanged.
  bool Same(const struct stat& st) const;
};

// What is known of a file that was read whole: whether there was one, its stamp, and the mode
// and owner its replacement gets.
struct FileSeen {
  bool exists = false;  // false: no file under the name, one still to be made
  FileStamp stamp;
  mode_t mode = 0;
  uid_t uid = 0;
  gid_t gid = 0;

  void Take(const struct stat& st);
};

// Writes all of `text` at `at` of an open file; false, with the reason, when a write fails.
bool WriteAll(int fd, std::string_view text, off_t at, std::string& why);

// The file the path names once its links are followed: replacing that file leaves the links
// as they are. A link to nothing gives the missing file it names. Nothing, with the reason,
// when a link cannot be read or the links go round in a circle.
std::optional<std::string> FollowLinks(std::string path, std::string& why);

// Reads the file under the path whole into `text` and describes it in `seen`, as seen from
// the descriptor read. Anything but a regular file (a folder, a pipe, a device) is never
// opened: opening or reading one can wait for ever. A missing file is no failure: `seen` then
// says there is none and `text` is empty. False, with the reason, when the name is not a
// regular file or the file cannot be read.
bool ReadWhole(const std::string& path, FileSeen& seen, std::string& text, std::string& why);

// Why the file (of the given mode) must not be changed, empty when it may: it has no write
// bit at all, or we have no write permission on it. Replacing a file needs no permission on
// the file itself, and root needs none at all: the file's own permission decides, as it
// would for writing into it.
std::string WriteRefusal(const std::string& path, mode_t mode);

struct Replacement {
  enum Outcome { kDone, kChanged, kFailed } outcome = kFailed;
  std::string why;  // of a failure
  int fd = -1;      // the new file, open for writing, when it was asked to be kept open
};

// Gives the file `target` (a name that is no link: see FollowLinks) the text `whole`: writes
// it into a new file in the same folder, with the mode (and, where allowed, the owner) that
// `old` records, and renames that over the target. kChanged, with nothing renamed, when the
// target is no longer the file `old` describes (or, when `old` is of no file, one has
// appeared). On kChanged and kFailed the new file is removed again and the target is as it
// was. `durable` makes the new file's bytes and then its name reach the disk before this
// returns, so that the old text or the new one outlives a crash; that costs a disk wait.
// `keepOpen` hands the new file's descriptor back (the caller closes it); otherwise it is
// closed before the rename, a failing close failing the replacement.
Replacement ReplaceWhole(const std::string& target, std::string_view whole, const FileSeen& old, bool durable,
                         bool keepOpen);

}  // namespace vcl
