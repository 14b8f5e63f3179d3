#include "platform/vcl/whole_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "platform/vcl/text_file.h"

namespace vcl {

FileStamp::FileStamp(const struct stat& st)
    : dev(st.st_dev), ino(st.st_ino), size(st.st_size), mtime(st.st_mtim), ctime(st.st_ctim), timesKnown(true) {}

bool FileStamp::Same(const struct stat& st) const {
  if (st.st_dev != dev || st.st_ino != ino || st.st_size != size) return false;
  if (!timesKnown) return true;
  return st.st_mtim.tv_sec == mtime.tv_sec && st.st_mtim.tv_nsec == mtime.tv_nsec &&
         st.st_ctim.tv_sec == ctime.tv_sec && st.st_ctim.tv_nsec == ctime.tv_nsec;
}

void FileSeen::Take(const struct stat& st) {
  exists = true;
  stamp = FileStamp(st);
  mode = st.st_mode;
  uid = st.st_uid;
  gid = st.st_gid;
}

bool WriteAll(int fd, std::string_view text, off_t at, std::string& why) {
  for (size_t done = 0; done < text.size();) {
    const ssize_t n = pwrite(fd, text.data() + done, text.size() - done, at + off_t(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      why = n < 0 ? std::strerror(errno) : "no byte could be written";
      return false;
    }
    done += size_t(n);
  }
  return true;
}

std::optional<std::string> FollowLinks(std::string path, std::string& why) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) {
      if (errno == ENOENT) return path;  // a file to be made
      why = std::strerror(errno);
      return std::nullopt;
    }
    if (!S_ISLNK(st.st_mode)) return path;
    std::string target(4096, '\0');
    const ssize_t n = readlink(path.c_str(), target.data(), target.size());
    if (n < 0 || size_t(n) >= target.size()) {
      why = std::strerror(n < 0 ? errno : ENAMETOOLONG);
      return std::nullopt;
    }
    target.resize(size_t(n));
    const size_t slash = path.rfind('/');
    path = target.front() == '/' || slash == std::string::npos ? target : path.substr(0, slash + 1) + target;
  }
  why = std::strerror(ELOOP);
  return std::nullopt;
}

namespace {

const char* NotRegular(mode_t mode) { return S_ISDIR(mode) ? "it is a folder" : "it is not a regular file"; }

}  // namespace

bool ReadWhole(const std::string& path, FileSeen& seen, std::string& text, std::string& why) {
  seen = FileSeen();
  text.clear();
  struct stat st;
  if (stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return true;
    why = std::strerror(errno);
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    why = NotRegular(st.st_mode);
    return false;
  }
  // Not blocking: should a pipe take the name meanwhile, it must not hang the program until a
  // writer comes.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    if (errno == ENOENT) return true;
    why = std::strerror(errno);
    return false;
  }
  bool ok = fstat(fd, &st) == 0;
  if (!ok) {
    why = std::strerror(errno);
  } else if (!S_ISREG(st.st_mode)) {
    why = NotRegular(st.st_mode);
    ok = false;
  } else {
    text.reserve(size_t(st.st_size));
    ok = ReadToEnd(fd, text, why);
  }
  close(fd);
  if (!ok) return false;
  seen.Take(st);  // from the descriptor read: the stamp belongs to these bytes
  // Grown or cut while it was read: no later look takes it for the file these bytes are.
  if (text.size() != size_t(st.st_size)) seen.stamp.size = -1;
  return true;
}

std::string WriteRefusal(const std::string& path, mode_t mode) {
  if ((mode & 0222) == 0) return "it is read-only";
  if (access(path.c_str(), W_OK) != 0) return std::strerror(errno);
  return {};
}

Replacement ReplaceWhole(const std::string& target, std::string_view whole, const FileSeen& old, bool durable,
                         bool keepOpen) {
  Replacement result;
  const size_t slash = target.rfind('/');
  const size_t nameAt = slash == std::string::npos ? 0 : slash + 1;
  const std::string prefix =
      target.substr(0, nameAt) + "." + target.substr(nameAt) + ".new-" + std::to_string(getpid()) + "-";
  static std::atomic<unsigned> counter = 0;
  std::string temp;
  int fd = -1;
  for (int tries = 0; fd < 0; ++tries) {
    temp = prefix + std::to_string(++counter);
    // 0666 less the umask, as any new file; the old file's mode follows.
    fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && (errno != EEXIST || tries > 100)) {
      result.why = std::string("cannot make a new file in its folder: ") + std::strerror(errno);
      return result;
    }
  }
  auto abandon = [&](Replacement::Outcome outcome, std::string why) {
    if (fd >= 0) close(fd);
    unlink(temp.c_str());
    result.outcome = outcome;
    result.why = std::move(why);
    return result;
  };
  if (old.exists) {
    // Owner first: a change of owner may clear mode bits that fchmod then sets.
    if (old.uid != geteuid() || old.gid != getegid()) (void)!fchown(fd, old.uid, old.gid);
    if (fchmod(fd, old.mode & 07777) != 0)
      return abandon(Replacement::kFailed, std::string("cannot keep its mode: ") + std::strerror(errno));
  }
  std::string why;
  if (!WriteAll(fd, whole, 0, why)) return abandon(Replacement::kFailed, why);
  if (durable && fsync(fd) != 0) return abandon(Replacement::kFailed, std::strerror(errno));
  if (!keepOpen) {
    const int closed = close(fd);
    fd = -1;
    if (closed != 0) return abandon(Replacement::kFailed, std::strerror(errno));
  }

  // The file must still be the one read, or the one to be made must still be missing.
  struct stat now;
  const int looked = stat(target.c_str(), &now);
  const bool same = old.exists ? looked == 0 && old.stamp.Same(now) : looked != 0 && errno == ENOENT;
  if (!same) return abandon(Replacement::kChanged, {});
  // A file to be made takes its name by a link, which fails rather than replace a file that
  // another program made since the look above; a file system without links renames.
  bool named = false;
  if (!old.exists) {
    if (link(temp.c_str(), target.c_str()) == 0) {
      unlink(temp.c_str());
      named = true;
    } else if (errno == EEXIST) {
      return abandon(Replacement::kChanged, {});
    } else if (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP && errno != EXDEV) {
      return abandon(Replacement::kFailed, std::strerror(errno));
    }
  }
  if (!named && rename(temp.c_str(), target.c_str()) != 0)
    return abandon(Replacement::kFailed, std::strerror(errno));
  if (durable) {
    // The new name must outlive a crash too.
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
    if (const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
      (void)fsync(dir);
      close(dir);
    }
  }
  result.outcome = Replacement::kDone;
  result.fd = fd;
  return result;
}

}  // namespace vcl
