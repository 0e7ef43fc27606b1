#pragma once

// What libavformat and libavcodec (Debian's FFmpeg libraries) tell of a
// media file for the output check: the streams' own lengths, one decoded
// picture, the pictures around a moment, the start of a video stream decoded.
// Only the measuring helper (velmora-measure) links these libraries, so
// the step runner's other forms start without loading them.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/PictureMatch.h"
#include "core/Result.h"

namespace velmora {

// The lengths the file states for its first video and first audio stream
// (nullopt where it states none), and the video's frame count when the
// container lists it (MP4, AVI).
struct StreamLengths {
  std::optional<double> videoSeconds;
  std::optional<double> audioSeconds;
  std::optional<uint64_t> videoFrames;
};
Result<StreamLengths> readStreamLengths(const std::string& path);

// The first picture the file's video decodes to, in grey at its own size.
Result<GreyPicture> firstPicture(const std::string& path);

// The video's pictures from the keyframe at or before `from` seconds up to
// `to` (times from the file's start), each turned upright as the file's
// display rotation says, scaled to `width` x `height` (of the upright
// picture) and handed to `visit` with its time. Returns the duration of one
// frame.
Result<double> picturesBetween(const std::string& path, double from, double to, int width,
                               int height,
                               const std::function<void(double, const GreyPicture&)>& visit);

// The file's video decoded from its start up to `seconds` (the whole
// stream when it is shorter): the frames it gave and the errors the decoder
// reported.
struct DecodeReport {
  uint64_t frames = 0;
  uint64_t errors = 0;
  std::string firstError;
};
Result<DecodeReport> decodeVideo(const std::string& path, double seconds);

}  // namespace velmora
