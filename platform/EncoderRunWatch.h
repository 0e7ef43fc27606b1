#pragma once

// The watch of one encoder process (core/EncoderWatch.h) as the wrapper runs
// it: fed the run's status lines, it samples the process's CPU time (/proc)
// and the size of its output file at most once per publishing interval, and
// ends it when the watch says so (SIGTERM, later SIGKILL), saying why in a
// "velmora-mencoder:" line on the wrapper's standard error. Used for the
// run of a call in one piece and for each encoder of a split encode.

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>

#include "core/EncoderWatch.h"
#include "core/MencoderCommand.h"
#include "core/SourceDescription.h"
#include "platform/MencoderWrapper.h"

namespace velmora {

class EncoderRunWatch {
 public:
  // `source` tells where the call ends when it names no end of its own.
  EncoderRunWatch(const MencoderCommand& command, const SourceDescription& source,
                  const MencoderWrapperConfig& config);

  // The process runs / has been waited for (it is sampled in between only).
  void started(pid_t child) { child_ = child; }
  void finished() { child_ = 0; }
  void onStatus(const MencoderStatus& status) { watch_.onStatus(status); }
  // To be called often (every wake-up of the run's loop).
  void tick();
  // Whether the watch ended the encoder.
  bool ended() const { return watch_.ended(); }

 private:
  EncoderWatch watch_;
  std::optional<std::string> output_;
  const MencoderWrapperConfig& config_;
  pid_t child_ = 0;
  int64_t lastSampleMs_ = 0;
};

}  // namespace velmora
