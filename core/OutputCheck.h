#pragma once

// The check every task's output passes before the task counts as done: the
// file's AVI headers and index are read and compared with what the task
// asked for, and for a cut its first picture with the source's. This is the
// one place that decides whether a task succeeded; the step that runs it
// (the step runner's check form) publishes the verdict for the front end.
//
// What is compared:
//  - a video stream with frames, whose first frames are not empty index
//    entries (beyond the one or two an encoder's delay leaves: the picture
//    would start late, behind its sound);
//  - the picture size and FourCC the task computed (not for a copied video,
//    whose size and FourCC are the source's; a copy must carry a FourCC a
//    player knows);
//  - for a source stored turned a quarter (a phone held upright), the
//    picture is portrait when the source is shown portrait, landscape when
//    shown landscape (the other way when the user turned it for the device);
//  - the video's length and, unless the task asked for no audio (or the
//    source has none), the audio's length: each within 0.3 s + 2 % of the
//    source's own stream (the container's length when the streams' are not
//    known). For a cut that is the part of each stream from the cut's start;
//    a copied video may start on the keyframe before it, so up to its full
//    length is accepted there. Without a known source length, the audio
//    must last as long as the video;
//  - the frames: the video holds a frame for each of that length at its
//    frame rate, within 0.2 s + 2 % (a fifth of a very short clip), the
//    empty entries that open it beyond the encoder's delay not counted;
//    a copied video holds every frame of the source, within one, and its
//    first seconds decode without errors;
//  - a cut's or a preview's first picture is the source's picture at the
//    asked start, within one frame (core/PictureMatch.h); burnt-in
//    subtitles, which the source does not show, are left out of both.
//
// Pure: the measured facts come from the caller (platform/OutputChecker).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/AviSummary.h"
#include "core/EncoderOptions.h"
#include "core/JobSettings.h"
#include "core/PictureMatch.h"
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
  bool videoCopy = false;
  bool audio = true;  // false: the task asked for no audio
  // How the source's picture becomes the output's (not for a copy): what
  // the first picture of a cut is compared through.
  std::optional<PictureGeometry> geometry;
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
// the output, then "size=WxH", "fourcc=X", "video=copy", "audio=0",
// "cut=S+L", "turned=1", the picture's "scale=WxH", "crop=WxH", "rotate=N",
// "expand=WxH", "subtitles=1" as they apply, then "source=PATH" per source
// file, then
// "partial=PATH" when set.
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
  // A cut's first picture against the source's (nullopt: not compared).
  std::optional<FirstPictureFacts> firstPicture;
  std::string pictureProblem;  // the output's first picture could not be decoded
  // A copied video stream's first seconds decoded (nullopt: not decoded).
  struct Decoded {
    uint64_t frames = 0;
    uint64_t errors = 0;
    std::string firstError;

    bool operator==(const Decoded&) const = default;
  };
  std::optional<Decoded> copiedVideo;
  std::string notMeasured;  // what could not be measured, for the record
};

// What is known of the source.
struct SourceFacts {
  std::optional<double> seconds;  // its length
  std::optional<bool> hasAudio;   // nullopt: could not tell
  // For a source stored turned a quarter: whether it is shown portrait;
  // nullopt for any other source.
  std::optional<bool> shownPortrait;
  // The streams' own lengths and the video's frame count, when the file
  // states them: a soundtrack may go on after the picture ends.
  std::optional<double> videoSeconds;
  std::optional<double> audioSeconds;
  std::optional<uint64_t> videoFrames;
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

// How many frames a video of `frames` frames at `framesPerSecond` may
// lack: 0.2 s of them + 2 %, but no more than a fifth of a very short one.
double frameTolerance(double frames, double framesPerSecond);

// How many empty index entries may open the video: those an encoder's
// delay leaves (two; more at high frame rates, up to 0.08 s).
uint64_t allowedLeadingEmpty(double framesPerSecond);

OutputVerdict judgeOutput(const OutputExpectation& expected, const OutputMeasure& measured,
                          const SourceFacts& source);

}  // namespace velmora
