#include "app/WorkingDirectoryConfig.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "core/Text.h"

namespace velmora {
namespace {

// An environment variable that holds an absolute path, else "".
std::string absoluteFromEnv(const char* name) {
  const char* value = std::getenv(name);
  return value && value[0] == '/' ? std::string(value) : std::string();
}

std::string homeFolder() {
  std::string home = absoluteFromEnv("HOME");
  if (home.empty())
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) home = pw->pw_dir;
  return home;
}

std::string runningProgramFolder() {
  std::error_code error;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : exe.parent_path().string();
}

// $XDG_DATA_HOME/fonts, ~/.fonts, then <dir>/fonts for each of $XDG_DATA_DIRS.
std::vector<std::string> standardFontFolders(const std::string& home) {
  std::vector<std::string> folders;
  std::string dataHome = absoluteFromEnv("XDG_DATA_HOME");
  if (dataHome.empty() && !home.empty()) dataHome = home + "/.local/share";
  if (!dataHome.empty()) folders.push_back(dataHome + "/fonts");
  if (!home.empty()) folders.push_back(home + "/.fonts");
  const char* dirs = std::getenv("XDG_DATA_DIRS");
  const std::string systemDirs = dirs && *dirs ? dirs : "/usr/local/share:/usr/share";
  for (const std::string& dir : split(systemDirs, ':'))
    if (startsWith(dir, "/")) folders.push_back(dir + "/fonts");
  return folders;
}

}  // namespace

WorkingDirectoryConfig WorkingDirectoryConfig::fromSystem() {
  WorkingDirectoryConfig config;
  config.systemTempDir = absoluteFromEnv("TMPDIR");
  if (config.systemTempDir.empty()) config.systemTempDir = "/tmp";
  config.uid = ::getuid();
  config.programDir = runningProgramFolder();
  config.homeDir = homeFolder();
  config.fontFolders = standardFontFolders(config.homeDir);
  return config;
}

}  // namespace velmora
