/*
 * Turns files into lines, and text into a file, with plain POSIX calls. LoadLinesFromFile opens
 * without blocking, refuses anything but a regular file, reads it whole with ReadToEnd and splits
 * it with SplitLines. It copies each line out of the local buffer before returning.
 * SaveTextQuietly truncates the file, then writes.
 */
#include "platform/vcl/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace vcl {

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n' && text[i] != '\r') continue;
    lines.push_back(text.substr(start, i - start));
    // A CR LF counts as one break, so "a\r\nb" gives "a","b" rather than an empty line between.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  // After a final break start equals the size, so "a\n" gives just "a".
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

bool ReadToEnd(int fd, std::string& text, std::string& why) {
  char buf[65536];
  for (;;) {
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n == 0) return true;
    if (n < 0) {
      if (errno == EINTR) continue;
      why = std::strerror(errno);
      return false;
    }
    text.append(buf, static_cast<size_t>(n));
  }
}

std::vector<std::string> LoadLinesFromFile(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  auto fail = [&](const std::string& why) { return std::runtime_error("Cannot open file \"" + path + "\". " + why); };
  if (fd < 0) throw fail(std::strerror(errno));
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    throw fail("It is not a file.");
  }
  std::string text, why;
  const bool read = ReadToEnd(fd, text, why);
  // Closed before any throw, so a failed read keeps no descriptor.
  close(fd);
  if (!read) throw fail(why);
  std::vector<std::string> lines;
  for (std::string_view line : SplitLines(text)) lines.emplace_back(line);
  return lines;
}

void SaveTextQuietly(const std::string& path, std::string_view text) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0666);
  if (fd < 0) return;
  for (size_t done = 0; done < text.size();) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A zero write or real error stops, leaving whatever was written.
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  close(fd);
}

}  // namespace vcl
