/*
 * Samples the child's CPU time and output size at intervals, hands them to the watch that also
 * receives the status lines, and carries out its answer by signal.
 */
#include "platform/EncoderRunWatch.h"

#include <sys/stat.h>

#include <csignal>

#include "core/MencoderRewrite.h"
#include "platform/ProcStat.h"
#include "platform/WriteAll.h"

namespace velmora {
namespace {

// The size of the call's output file; nullopt when it is no regular file
// (/dev/null for a first pass) or not there yet.
std::optional<uint64_t> outputBytes(const std::optional<std::string>& output) {
  struct stat info {};
  if (!output || ::stat(output->c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return static_cast<uint64_t>(info.st_size);
}

}  // namespace

// The config is kept by reference, so it must outlive this object.
EncoderRunWatch::EncoderRunWatch(const MencoderCommand& command, const SourceDescription& source,
                                 const MencoderWrapperConfig& config)
    : watch_(askedEnd(command, source), config.watchLimits, Clock::system()),
      output_(command.optionValue("-o")),
      config_(config) {}

void EncoderRunWatch::tick() {
  const int64_t now = Clock::system().nowMs();
  // Once waited for, a pid can be reused, and kill with pid 0 would signal the wrapper's own
  // process group; without a child nothing is sampled or signalled.
  if (child_ <= 0 || now - lastSampleMs_ < config_.publishInterval.count()) return;
  lastSampleMs_ = now;
  switch (watch_.onSample({processCpuSeconds(child_), outputBytes(output_)})) {
    case WatchAction::terminate:
      writeAll(config_.errorFd, std::string(kWrapperNoticePrefix) +
                                    "the encoder was ended (SIGTERM): " + watch_.reason() +
                                    "; the output check judges what it wrote\n");
      ::kill(child_, SIGTERM);
      break;
    case WatchAction::kill:
      writeAll(config_.errorFd, std::string(kWrapperNoticePrefix) +
                                    "the encoder did not end on SIGTERM: killed (SIGKILL)\n");
      ::kill(child_, SIGKILL);
      break;
    case WatchAction::none:
      break;
  }
}

}  // namespace velmora
