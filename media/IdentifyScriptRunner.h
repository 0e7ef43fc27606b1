#pragma once

// The seam between identification and the processes it starts: runs a
// script of the working directory through the command interpreter and waits
// for it. Tests put a fake here that writes a captured log.txt instead.

#include <string>

#include "core/Result.h"

namespace velmora {

class IdentifyScriptRunner {
 public:
  virtual ~IdentifyScriptRunner() = default;

  // Runs `scriptName`, a file of `workDir`, with `workDir` as the current
  // directory, and returns when it has ended. Fails only when the script
  // could not be started or did not end in time; what the script's commands
  // report is read from the files they write, not from the exit status.
  virtual Status runScript(const std::string& workDir, const std::string& scriptName) = 0;
};

}  // namespace velmora
