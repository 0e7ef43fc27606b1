#pragma once

// End-to-end set-up shared by the suites that run the real programs: whether
// a program is installed, and a working directory prepared as the
// application prepares it at start (links to the player, the encoder, the
// step runner ...), in private folders of this test process.

#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/WorkingDirectory.h"
#include "core/Text.h"
#include "tests/support/TestEnvironment.h"

namespace velmora::test {

inline bool onPath(const std::string& program) {
  for (const auto& folder : split(std::getenv("PATH") ? std::getenv("PATH") : "", ':'))
    if (::access((folder + "/" + program).c_str(), X_OK) == 0) return true;
  return false;
}

// Prepared at once; tempRep() is empty (and problem() says why) on failure.
inline std::unique_ptr<WorkingDirectory> preparedWorkingDirectory(KeyValueStore& store) {
  WorkingDirectoryConfig config;
  config.systemTempDir = makeTempDir("systmp");
  config.uid = ::getuid();
  config.programDir = binDir();
  config.homeDir = makeTempDir("home");
  auto workingDirectory = std::make_unique<WorkingDirectory>(store, config);
  workingDirectory->prepareAtStart();
  return workingDirectory;
}

}  // namespace velmora::test
