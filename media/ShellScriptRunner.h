#pragma once

// The real IdentifyScriptRunner: the working directory's interpreter link
// `mencodersh` (the system sh) runs the script, hidden (standard input, output
// and error on /dev/null; the script redirects what it keeps).
//
// Unlike an unbounded wait, a run that has not ended after `timeoutSeconds`
// is ended together with everything it started (its own process group), so a
// player that hangs on a broken file cannot freeze the interface for good.

#include <string>

#include "media/IdentifyScriptRunner.h"

namespace velmora {

class ShellScriptRunner final : public IdentifyScriptRunner {
 public:
  static constexpr const char* kInterpreter = "mencodersh";

  explicit ShellScriptRunner(int timeoutSeconds = 120) : timeoutSeconds_(timeoutSeconds) {}

  Status runScript(const std::string& workDir, const std::string& scriptName) override;

 private:
  int timeoutSeconds_;
};

}  // namespace velmora
