#pragma once

// The encoder wrapper: what runs when a script calls "mencoder". It runs the
// installed MEncoder with the same arguments (after the changes of
// core/MencoderRewrite.h, which it announces in one line on standard error),
// passes MEncoder's standard output and error through unchanged, publishes
// the four progress values from MEncoder's status lines, and ends with
// MEncoder's exit status.
//
// Before a later pass of a libavcodec two-pass encode, the first pass's log
// is numbered again without gaps when it has any (core/TwoPassLog.h), so that
// the pass does not abort; this too is named in the notice line.
//
// A run that failed (an exit status other than 0, a signal, or an output
// file shorter than what MEncoder says it wrote: MEncoder ignores failed
// writes, so a full disk or a file-size limit leaves it ending well with a
// short file) is named in one line on standard error and recorded for the
// task's check step (JobState EncoderEnd), which fails the task; the free
// space of the output's file system before the run goes with a lost write.
// The wrapper then ends with MEncoder's status, or 1 for lost writes.
//
// The subtitle file of "-sub" is handed over as the encoder reads it right
// (platform/SubtitleHandOver.h: a name holding a comma, a line shown from
// the first picture), named in the notice line, and removed after the run;
// a name that cannot be handed over fails the task.
//
// An encoder that runs on past its end without writing, or whose position
// stands still for long while it runs (judged by its CPU time as well as the
// clock: core/EncoderWatch.h), is ended, SIGTERM then SIGKILL, with a line
// saying why; the run then counts as ended well, so that the task's check
// judges what it wrote, and is not done again.
//
// After a run that succeeded, the closing lines are checked
// (core/EncodeOutcome.h): a run that lost its video or its audio is done a
// second time with the other reader or without "-delay", announced by one
// more line, and the finding is cached with the source so its next runs get
// it right at once. A source read from standard input ("cat ... | mencoder
// ... -") cannot be read twice and is not identified: such a call is only
// translated (DivX 4) and never redone.

#include <chrono>
#include <string>
#include <vector>

#include "core/EncoderWatch.h"
#include "platform/KeyValueStore.h"

namespace velmora {

struct MencoderWrapperConfig {
  std::string realMencoder = "/usr/bin/mencoder";
  std::string player = "/usr/bin/mplayer";  // for identifying sources
  std::string cacheDir;                     // cached source descriptions
  int cores = 1;                            // for the decoder's threads and the segments
  bool split = false;                       // a long encode runs as segments at once
  // Where a subtitle file handed over is made (platform/SubtitleHandOver.h):
  // the folder the script runs in, the working folder.
  std::string workFolder = ".";
  int outputFd = 1;  // where MEncoder's output goes
  int errorFd = 2;
  std::chrono::milliseconds publishInterval{250};  // also how often the encoder is sampled
  bool forwardSignals = true;
  EncoderWatchLimits watchLimits;  // when a stalled encoder is ended

  // The programs from VELMORA_REAL_MENCODER and VELMORA_MPLAYER when they are
  // absolute paths (tests point them at other builds), the cache below the
  // user's cache folder, the cores this process may run on (a run then
  // holds them to the cores setting, platform/CoresSetting.h); the split
  // on, unless VELMORA_ONE_PIECE=1 (the benchmarks' one-piece runs).
  static MencoderWrapperConfig fromEnvironment();
};

// Runs one call (`args`: MEncoder's arguments, without the program name).
// Returns the status to exit with: MEncoder's exit code, 128 + N when it was
// ended by signal N, 127 when it could not be started.
int runMencoderWrapper(const std::vector<std::string>& args, KeyValueStore& store,
                       const MencoderWrapperConfig& config);

}  // namespace velmora
