/*
 * Finds the user's application-data folder from environment variables and the running program's
 * folder. The folder comes from a replaceable source held in a function-local static, or else from
 * the /proc/self/exe link. A redirect stays in force for every later call until an empty function
 * is set.
 */
#include "data/paths.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace {

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

std::string Home() { return Env("HOME"); }

std::function<std::string()>& ExecutableFolderSource() {
  static std::function<std::string()> source;
  return source;
}

std::string OwnExecutableFolder() {
  std::string buf(4096, '\0');
  const ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
  // readlink does not terminate the buffer, and a result that fills all 4096 bytes may be cut
  // short, so it is refused.
  if (n < 0 || static_cast<size_t>(n) >= buf.size())
    throw std::runtime_error(std::string("Cannot tell the program's own folder: ") +
                             (n < 0 ? std::strerror(errno) : "the path is too long"));
  buf.resize(static_cast<size_t>(n));
  // Keeps the trailing '/': "/opt/k/bin/kestrin" gives "/opt/k/bin/".
  return buf.substr(0, buf.rfind('/') + 1);
}

}  // namespace

std::string UserAppDataFolder() {
  if (std::string v = Env("APPDATA"); !v.empty()) return v;
  if (std::string v = Env("XDG_DATA_HOME"); !v.empty()) return v;
  return Home() + "/.local/share";
}

std::string ExecutableFolder() {
  if (const auto& source = ExecutableFolderSource()) return source();
  return OwnExecutableFolder();
}

void RedirectExecutableFolder(std::function<std::string()> source) {
  ExecutableFolderSource() = std::move(source);
}
