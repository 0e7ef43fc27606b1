/*
 * Resolves the per-user and system folders from the environment, with defaults below the home
 * folder, and creates folders on demand. Each application folder is a base folder plus one fixed
 * suffix that brings its own slash, so the bases must come without a trailing one. The lookups
 * create nothing; a caller that wants to write must run ensureDirectory on the result first.
 */
#include "platform/XdgPaths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "core/Text.h"

namespace velmora {
namespace {

const char kAppFolder[] = "/velmora";

bool isDirectory(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Stops at one character so that the root "/" does not become an empty path.
std::string withoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace

std::string XdgPaths::home() {
  const char* value = std::getenv("HOME");
  if (value && *value) return withoutTrailingSlashes(value);
  if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir)
    return withoutTrailingSlashes(entry->pw_dir);
  return "/tmp";
}

std::string XdgPaths::fromEnvironment(const char* variable, const std::string& fallback) {
  const char* value = std::getenv(variable);
  // Relative paths are invalid by the base-directory rules and must be ignored.
  if (value && value[0] == '/') return withoutTrailingSlashes(value);
  return fallback;
}

std::string XdgPaths::configHome() {
  return fromEnvironment("XDG_CONFIG_HOME", home() + "/.config");
}
std::string XdgPaths::dataHome() {
  return fromEnvironment("XDG_DATA_HOME", home() + "/.local/share");
}
std::string XdgPaths::cacheHome() { return fromEnvironment("XDG_CACHE_HOME", home() + "/.cache"); }
std::string XdgPaths::runtimeDir() {
  // A shared /tmp folder could be planted by another user; the cache folder is
  // the user's own and lives as long as the session needs it.
  return fromEnvironment("XDG_RUNTIME_DIR", cacheHome() + "/runtime");
}

std::vector<std::string> XdgPaths::dataDirs() {
  const char* value = std::getenv("XDG_DATA_DIRS");
  const std::string list = value && *value ? value : "/usr/local/share:/usr/share";
  std::vector<std::string> dirs;
  // Relative and empty entries are dropped: "/opt/share/:data" gives just "/opt/share".
  for (const std::string& dir : split(list, ':'))
    if (startsWith(dir, "/")) dirs.push_back(withoutTrailingSlashes(dir));
  return dirs;
}

std::string XdgPaths::appConfigDir() { return configHome() + kAppFolder; }
std::string XdgPaths::appDataDir() { return dataHome() + kAppFolder; }
std::string XdgPaths::appCacheDir() { return cacheHome() + kAppFolder; }
std::string XdgPaths::appRuntimeDir() { return runtimeDir() + kAppFolder; }

Status XdgPaths::ensureDirectory(const std::string& path) {
  if (path.empty()) return fail("no folder named");
  if (isDirectory(path)) return {};
  const size_t slash = path.find_last_of('/');
  // Parents come first, since mkdir makes one level at a time. The recursion ends at an existing
  // folder, at a path directly below "/" or at a relative name without a slash.
  if (slash != std::string::npos && slash > 0) {
    if (Status parent = ensureDirectory(path.substr(0, slash)); !parent) return parent;
  }
  // EEXIST is fine when a folder is there: another process may have just made it, or the path
  // ended in "/" and the parent step already created it.
  if (::mkdir(path.c_str(), 0700) != 0 && !(errno == EEXIST && isDirectory(path)))
    return fail("cannot create folder " + path + ": " + std::strerror(errno));
  return {};
}

}  // namespace velmora
