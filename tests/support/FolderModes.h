#pragma once

// Folders with the modes a test needs (a 1777 shared folder, a 2775 group
// folder) and their modes read back, for the tests of the folder checks.

#include <sys/stat.h>

#include <string>

#include "app/WorkingDirectoryConfig.h"
#include "tests/support/TestEnvironment.h"

namespace velmora::test {

// The permission bits of `path` itself (a link is not followed), setuid,
// setgid and sticky bits included; 0 when it cannot be read.
inline mode_t modeOf(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return 0;
  return st.st_mode & 07777;
}

// A new folder under the isolated root with exactly `mode`, whatever the
// umask.
inline std::string folderWithMode(const std::string& hint, mode_t mode) {
  const std::string path = makeTempDir(hint);
  ::chmod(path.c_str(), mode);
  return path;
}

// A working directory's defaults in folders of the test's own: the given
// system temporary folder, the test's user, empty program, font and home
// folders.
inline WorkingDirectoryConfig workingDirectoryConfigIn(const std::string& systemTemp) {
  WorkingDirectoryConfig config;
  config.systemTempDir = systemTemp;
  config.uid = ::getuid();
  config.programDir = makeTempDir("bin");
  config.fontFolders = {makeTempDir("fonts")};
  config.homeDir = makeTempDir("home");
  return config;
}

}  // namespace velmora::test
