/*
 * Tells when an encoder that has stopped making progress is to be terminated, and later killed.
 * Status lines bring positions and samples bring CPU time and output size; a change in either can
 * restart the mark from which idle time is measured. Only a sample leads to a verdict, with the
 * past-end limits once the end worked out by askedEnd was reached and the stall limits before.
 * After a terminate, the kill is the one action left.
 */
#include "core/EncoderWatch.h"

#include <charconv>

#include "core/EncodeTiming.h"
#include "core/MencoderRewrite.h"
#include "core/PartEnd.h"
#include "core/Text.h"

namespace velmora {
namespace {

// The status line gives the position to a tenth of a second, and a run
// that corrects by the sound may stop a frame short of its end.
constexpr double kPositionSlack = 0.15;
// What is left of a source may end in sound after the picture's end.
constexpr double kSourceEndSlack = 0.5;

std::string decimals(double value, int places) {
  char buffer[32];
  auto written =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, places);
  return std::string(buffer, written.ptr);
}

}  // namespace

bool EncodeEnd::reachedBy(const MencoderStatus& status) const {
  return (seconds && status.positionSeconds + kPositionSlack >= *seconds) ||
         (frames && status.frames >= *frames);
}

EncodeEnd askedEnd(const MencoderCommand& command, const SourceDescription& source) {
  EncodeEnd end;
  if ((end.seconds = partSeconds(command))) return end;
  if (const auto frames = parseWholeNumber(command.optionValue("-frames").value_or(""))) {
    end.frames = *frames;
    return end;
  }
  const double file = fileSeconds(source);
  // A byte offset does not tell how many seconds are left, so no end is set and the stall limits
  // stay in force.
  if (command.hasOption("-sb") || file <= 0) return end;
  const double left = file - cutStart(command).value_or(0) - kSourceEndSlack;
  // 100 s cut from 40 leaves 59.5; cut from 99.8 it leaves less than nothing, and such an end
  // would count as reached from the first status line.
  if (left > 0) end.seconds = left;
  return end;
}

EncoderWatch::EncoderWatch(EncodeEnd end, EncoderWatchLimits limits, Clock& clock)
    : end_(end), limits_(limits), clock_(clock), progressMs_(clock.nowMs()) {}

void EncoderWatch::progressed(std::optional<double> cpuSeconds) {
  progressMs_ = clock_.nowMs();
  progressCpu_ = cpuSeconds;
  progressPending_ = !cpuSeconds;
}

void EncoderWatch::onStatus(const MencoderStatus& status) {
  // The first line counts as progress even at position 0. Status lines carry no CPU time, so the
  // next sample that has one supplies it.
  if (!last_ || status.positionSeconds > last_->positionSeconds) progressed(std::nullopt);
  reachedEnd_ = reachedEnd_ || end_.reachedBy(status);
  last_ = status;
}

WatchAction EncoderWatch::onSample(const EncoderSample& sample) {
  const int64_t now = clock_.nowMs();
  if (terminatedAtMs_) {
    // An unknown CPU time counts as having run, which leaves the decision to the clock.
    const bool ranSince = !sample.cpuSeconds || !terminatedCpu_ ||
                          *sample.cpuSeconds - *terminatedCpu_ >= limits_.killAfterCpuSeconds;
    if (killed_ || !ranSince || now - *terminatedAtMs_ < limits_.killAfterSeconds * 1000)
      return WatchAction::none;
    killed_ = true;
    return WatchAction::kill;
  }
  if (sample.outputBytes != outputBytes_) {
    // The first size measured is only a baseline, not progress.
    const bool first = !outputBytes_;
    outputBytes_ = sample.outputBytes;
    if (!first) progressed(sample.cpuSeconds);
  }
  if (!sample.cpuSeconds) return WatchAction::none;  // nothing to judge by
  // This sample becomes the mark for CPU and clock alike; judging starts with the next one.
  if (progressPending_) {
    progressed(sample.cpuSeconds);
    progressMs_ = now;
    return WatchAction::none;
  }
  auto why = judge(*sample.cpuSeconds, now);
  if (!why) return WatchAction::none;
  reason_ = std::move(*why);
  terminatedAtMs_ = now;
  terminatedCpu_ = sample.cpuSeconds;
  return WatchAction::terminate;
}

std::optional<std::string> EncoderWatch::judge(double cpuSeconds, int64_t nowMs) const {
  const double cpu = cpuSeconds - progressCpu_.value_or(cpuSeconds);
  const double clock = static_cast<double>(nowMs - progressMs_) / 1000;
  const double cpuLimit = reachedEnd_ ? limits_.pastEndCpuSeconds : limits_.stallCpuSeconds;
  const double clockLimit = reachedEnd_ ? limits_.pastEndClockSeconds : limits_.stallClockSeconds;
  // Both limits must be met: 12 s by the clock with 3 s of CPU is no reason under limits of 10 and
  // 10.
  if (cpu < cpuLimit || clock < clockLimit) return std::nullopt;
  const std::string spent =
      decimals(clock, 0) + " s (" + decimals(cpu, 1) + " s of CPU) without writing anything";
  if (reachedEnd_)
    return "it had reached the end it was asked for (position " +
           decimals(last_ ? last_->positionSeconds : 0, 1) + " s) and ran on for " + spent;
  if (!last_) return "it showed no position for " + spent;
  return "its position stood at " + decimals(last_->positionSeconds, 1) + " s for " + spent;
}

}  // namespace velmora
