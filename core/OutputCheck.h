#pragma once

// The check every task's output passes before the task counts as done: the
// file's AVI headers and index are read and compared with what the task
// asked for. This is the
// one place that decides whether a task succeeded; the step that runs it
// (the step runner's check form) publishes the verdict for the front end.
//
// What is compared:
//  - a video stream with frames;
//  - the picture size and FourCC the task computed (not for a copied video,
//    whose size and FourCC are the source's);
//  - for a source stored turned a quarter (a phone held upright), the
//    picture is portrait when the source is shown portrait, landscape when
//    shown landscape (the other way when the user turned it for the device);
//  - the video's length and, unless the task asked for no audio (or the
//    source has none), the audio's length: each within 0.3 s + 2 % of what
//    the task should give. That is the source's length, or for a cut the
//    part of the source from its start (a cut may begin on the keyframe
//    before the asked start, so up to its full length is accepted). Without
//    a known source length, the audio must last as long as the video.
//
// Pure: the measured facts come from the caller (platform/OutputChecker).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/AviSummary.h"
#include "core/EncoderOptions.h"
#include "core/JobSettings.h"
#include "core/Result.h"
#include "core/TaskRecord.h"

namespace velmora {

struct OutputExpectation {
  std::string output;  // the task's output
  // The file the task's last step left, when it is not yet `output`
  // (core/JobFiles.h): the check measures it and, when it passes, the step
  // runner renames it to `output`. "": `output` is measured where it is.
  std::string partial;
  std::optional<int> width;
  std::optional<int> height;
  std::string fourCC;  // "" when the video is copied
  bool audio = true;   // false: the task asked for no audio
  std::optional<double> cutStart;
  std::optional<double> cutLength;
  // The source: one file, or a title set's parts in order (read one after
  // the other). The check learns the source's length and audio from them.
  std::vector<std::string> sources;
  // The user's orientation turns the picture a quarter for the device.
  bool turnedForDevice = false;

  // The file every measurement reads: `partial` when set, else `output`.
  const std::string& measuredFile() const { return partial.empty() ? output : partial; }

  bool operator==(const OutputExpectation&) const = default;
};

// What the task described by `task` and its derived `options` should make,
// under the settings `context`.
OutputExpectation expectOutput(const TaskRecord& task, const EncoderOptions& options,
                               const EncodeContext& context);

// The arguments after the step runner's "check" word, one word each:
// the output, then "size=WxH", "fourcc=X", "audio=0", "cut=S+L", "turned=1"
// as they apply, then "source=PATH" per source file, then "partial=PATH" when
// set.
std::vector<std::string> checkArguments(const OutputExpectation& expectation);
// The word "partial=PATH".
std::string partialFileArgument(const std::string& path);
Result<OutputExpectation> parseCheckArguments(const std::vector<std::string>& words);

// What was measured of the output.
struct OutputMeasure {
  bool exists = false;
  uint64_t bytes = 0;
  std::optional<AviSummary> avi;  // nullopt: not readable as AVI (see aviProblem)
  std::string aviProblem;
};

// What is known of the source.
struct SourceFacts {
  std::optional<double> seconds;  // its length
  std::optional<bool> hasAudio;   // nullopt: could not tell
  // For a source stored turned a quarter: whether it is shown portrait;
  // nullopt for any other source.
  std::optional<bool> shownPortrait;
};

struct OutputVerdict {
  bool ok = false;
  std::vector<std::string> problems;  // each names the property, measured and expected
  std::string measured;               // "video 2.84 s (71 frames), 160x120 DX50; audio 3.08 s"

  // One line for the logs and the job state:
  // "Output check: <file>: ok (<measured>)" or
  // "Output check: <file>: FAILED: <problem>; <problem> (measured: ...)".
  // Control characters of the file name become "?", so the line stays one.
  std::string line(const std::string& output) const;
};

// The allowed difference for a length of `seconds`: 0.3 s + 2 %.
double lengthTolerance(double seconds);

OutputVerdict judgeOutput(const OutputExpectation& expected, const OutputMeasure& measured,
                          const SourceFacts& source);

}  // namespace velmora
