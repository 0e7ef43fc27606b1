#pragma once

// Sources long enough for the encoder wrapper to split (two segments), and
// what a viewer measures of an output made from them, for the split encode's
// end-to-end tests. The clips are small pictures, so a 48-second source
// encodes in well under a second per core.
//
// The picture numbers its frames: on black, a white bar 8 pixels wide in
// the upper half at x = 2 * (N mod 160) and one in the lower half at
// x = 2 * (N div 160), so frame N is read back from any picture size up to
// frame 25599. A little noise makes the pictures as costly to code as a
// film's, so the rate control has work to do.

#include <optional>
#include <string>
#include <vector>

namespace velmora::test::media {

inline constexpr int kNumberedSeconds = 48;
inline constexpr int kNumberedFps = 25;
inline constexpr int kNumberedFrames = kNumberedSeconds * kNumberedFps;

// MPEG-2 320x240 (open groups of 12 pictures with B pictures) and MP2 audio
// in an MPEG program stream.
std::string numberedProgramStream();
// H.264 320x240 (a keyframe every 2 s, B frames) and AAC audio in MP4.
std::string numberedH264();

// The frame number each decoded picture of `path` shows; nullopt for a
// picture without the pattern.
std::vector<std::optional<int>> numberedFramesOf(const std::string& path);

// The video stream's bitrate in kbit/s from its packets (ffprobe).
double videoKilobits(const std::string& path);

// The SSIM of `path` against `source` brought to its picture size (ffmpeg).
double ssimAgainst(const std::string& path, const std::string& source);

}  // namespace velmora::test::media
