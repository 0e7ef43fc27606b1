#pragma once

// When the encoder wrapper ends an encoder that will not end by itself, for
// what the wrapper's mends cannot foresee (core/PartEnd.h is one such
// hang, found the hard way: MEncoder runs on at full speed for ever, before
// or after writing its index).
//
// The encoder makes progress when the position of its status lines moves or
// its output file changes size (a first pass to /dev/null has only the
// position). Two rules judge the time without progress, each by the
// encoder's own CPU time as well as by the clock, so that a slow encode is
// never ended: a run stopped by SIGSTOP uses no CPU, one at nice 19 beside
// busy processes gets little, and a decoder on many threads uses more CPU
// than the clock passes but not more clock time:
//
// - past its end: once the position has reached the end the call asks for
//   ("-endpos", "-frames") or the source's end, a healthy MEncoder writes its
//   index and header and exits within a fraction of a second of CPU; one
//   that runs on 10 s of CPU and 10 s of clock without writing is ended;
// - stalled: before that, a position that stands still for 180 s of CPU and
//   180 s of clock (a frame, even the first of a huge source, takes a few
//   seconds at most; reading a file for an index costs little CPU) ends it.
//
// Ending is SIGTERM, then SIGKILL when the encoder is still there 5 s
// later and has used 1 s more of CPU (a spinning MEncoder does not always
// act on SIGTERM). The wrapper then lets
// the task's output check judge what was written: a file whose index and
// header were written passes, a cut-off one fails.

#include <cstdint>
#include <optional>
#include <string>

#include "core/Clock.h"
#include "core/MencoderCommand.h"
#include "core/MencoderStatusLine.h"
#include "core/SourceDescription.h"

namespace velmora {

struct EncoderWatchLimits {
  double pastEndCpuSeconds = 10;
  double pastEndClockSeconds = 10;
  double stallCpuSeconds = 180;
  double stallClockSeconds = 180;
  // From SIGTERM to SIGKILL: this long by the clock, and this much CPU
  // used since, so that an encoder is killed only once it has run and let
  // SIGTERM pass (not one that was not given the CPU to act on it).
  double killAfterSeconds = 5;
  double killAfterCpuSeconds = 1;
};

// Where the call is asked to end, as its status lines tell it.
struct EncodeEnd {
  std::optional<double> seconds;    // the position there
  std::optional<long long> frames;  // the frames decoded there
  bool reachedBy(const MencoderStatus& status) const;
};

// The end of a call: its "-endpos" (a time; a count of frames beside it is
// only a bound), else its "-frames", else what is left of the source after
// its "-ss" (less half a second: a soundtrack may outlast the picture); none
// when nothing is known.
EncodeEnd askedEnd(const MencoderCommand& command, const SourceDescription& source);

// What the encoder process shows at a moment.
struct EncoderSample {
  std::optional<double> cpuSeconds;     // user + system time; nullopt: unknown
  std::optional<uint64_t> outputBytes;  // nullopt: no regular file to measure
};

enum class WatchAction { none, terminate, kill };

class EncoderWatch {
 public:
  EncoderWatch(EncodeEnd end, EncoderWatchLimits limits, Clock& clock);

  // A status line of the run.
  void onStatus(const MencoderStatus& status);
  // A sample of the process; says what to do now (each action once).
  WatchAction onSample(const EncoderSample& sample);

  // Why the encoder was ended, for the log ("" while it was not).
  const std::string& reason() const { return reason_; }
  bool ended() const { return terminatedAtMs_.has_value(); }

 private:
  void progressed(std::optional<double> cpuSeconds);
  std::optional<std::string> judge(double cpuSeconds, int64_t nowMs) const;

  EncodeEnd end_;
  EncoderWatchLimits limits_;
  Clock& clock_;
  std::optional<MencoderStatus> last_;
  bool reachedEnd_ = false;
  std::optional<uint64_t> outputBytes_;
  int64_t progressMs_;
  std::optional<double> progressCpu_;  // the CPU time at the last progress
  bool progressPending_ = true;        // the next sample's CPU time marks it
  std::optional<int64_t> terminatedAtMs_;
  std::optional<double> terminatedCpu_;
  bool killed_ = false;
  std::string reason_;
};

}  // namespace velmora
