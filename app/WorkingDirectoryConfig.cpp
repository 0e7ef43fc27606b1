#include "app/WorkingDirectoryConfig.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/XdgPaths.h"

namespace velmora {
namespace {

std::string runningProgramFolder() {
  std::error_code error;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : exe.parent_path().string();
}

// The user's font folder first ($XDG_DATA_HOME/fonts, then the older
// ~/.fonts), then <dir>/fonts for each system data folder.
std::vector<std::string> standardFontFolders(const std::string& home) {
  std::vector<std::string> folders{XdgPaths::dataHome() + "/fonts", home + "/.fonts"};
  for (const std::string& dir : XdgPaths::dataDirs()) folders.push_back(dir + "/fonts");
  return folders;
}

}  // namespace

WorkingDirectoryConfig WorkingDirectoryConfig::fromSystem() {
  WorkingDirectoryConfig config;
  // The temporary folder is no per-user location: it stays with TMPDIR.
  const char* tmp = std::getenv("TMPDIR");
  config.systemTempDir = tmp && tmp[0] == '/' ? std::string(tmp) : std::string("/tmp");
  if (tmp && tmp[0] != '\0' && tmp[0] != '/')
    config.notice = "TMPDIR \"" + std::string(tmp) + "\" is not an absolute path; " +
                    config.systemTempDir + " is used instead";
  config.uid = ::getuid();
  config.programDir = runningProgramFolder();
  config.homeDir = XdgPaths::home();
  config.fontFolders = standardFontFolders(config.homeDir);
  return config;
}

}  // namespace velmora
