#pragma once

// What one MEncoder run says about its result, gathered from its output as
// it passes: the closing lines on standard output
//   "Video stream:  103.818 kbit/s  (12977 B/s)  size: 40489 bytes  3.120 secs  77 frames"
//   "Audio stream:   23.990 kbit/s  (2998 B/s)  size: 235 bytes  0.078 secs"
// and the "N duplicate frame(s)!" messages on standard error. From them the
// wrapper tells whether the run lost video or audio and must be redone with
// the other choice of reader or without "-delay".

#include <optional>
#include <string>
#include <string_view>

#include "core/MencoderCommand.h"
#include "core/MencoderRewrite.h"

namespace velmora {

class EncodeOutcome {
 public:
  void onOutputLine(std::string_view line);  // a line of standard output
  void onErrorLine(std::string_view line);   // a line of standard error

  std::optional<double> videoSeconds() const { return videoSeconds_; }
  std::optional<double> audioSeconds() const { return audioSeconds_; }
  long long videoFrames() const { return videoFrames_; }
  // Frames reported repeated: the number of "duplicate frame(s)!" messages.
  long long duplicatedFrames() const { return duplicatedFrames_; }
  // What the run says it wrote of its streams ("size: N bytes" of both
  // closing lines), without the container's own bytes: an output file
  // smaller than this lost some of its writes. 0 without closing lines.
  unsigned long long streamBytes() const { return videoBytes_ + audioBytes_; }

 private:
  std::optional<double> videoSeconds_, audioSeconds_;
  unsigned long long videoBytes_ = 0, audioBytes_ = 0;
  long long videoFrames_ = 0;
  long long duplicatedFrames_ = 0;
};

struct RetryDecision {
  MencoderFixes fixes;  // the further changes for the second run; none: no retry
  std::string reason;   // what went wrong, for the notice line
  bool retry() const { return fixes.useLavfDemuxer || fixes.dropDelay; }
};

// Judges a finished run of `command` (as it was run, after the wrapper's
// changes). A run is redone with "-demuxer lavf" when more than a quarter of
// its frames were duplicates or its video is far shorter than its audio (and
// the call neither copies video nor names a reader itself), and without
// "-delay" when its audio is far shorter than its video or it is redone
// through libavformat. "Far shorter": under three quarters of the other and
// at least half a second less. A cut ("-ss S -endpos L", L in seconds or
// [[hh:]mm:]ss) whose video is far shorter than L (or than what the source
// has after S, when `sourceSeconds` is known, > 0) is redone through
// libavformat too: MEncoder ends such a run with status 0 when its reader
// cannot seek. An "-endpos" given as a size is not judged.
RetryDecision decideRetry(const EncodeOutcome& outcome, const MencoderCommand& command,
                          double sourceSeconds = 0);

// A time position as MEncoder's "-ss" and "-endpos" take it: "90", "90.5",
// "1:30", "0:01:30.5". nullopt for sizes ("10mb") and anything else.
std::optional<double> parseTimePosition(std::string_view text);

// The notice line for a retry.
std::string retryNotice(const RetryDecision& decision, const std::vector<std::string>& changes);

}  // namespace velmora
