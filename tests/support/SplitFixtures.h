#pragma once

// Sources long enough for the encoder wrapper to split (two segments of
// 24 s), marked for the sync and frame measurement (tests/support/SyncMarks.h),
// and what a viewer measures of an output besides: its video bitrate and its
// picture against the source.

#include <string>

#include "tests/support/SyncMarks.h"

namespace velmora::test::media {

inline constexpr double kSplitSeconds = 48;

// MPEG-2 (open groups of 12 pictures with B pictures) and MP2 audio in an
// MPEG program stream, 320x240 at 25 fps.
sync::Source splitProgramStream();
// H.264 (a keyframe every 2 s, B frames) and AAC audio in MP4.
sync::Source splitH264();
// A DVD-like program stream: 720x576 MPEG-2 at 4 Mbit/s, a picture too
// large for one packet, so every group's packet is timed to its own first
// picture (the small one's often carry the end of an earlier picture).
sync::Source splitDvdLike();

// The video stream's bitrate in kbit/s from its packets (ffprobe).
double videoKilobits(const std::string& path);

// The SSIM of `path` against `source` brought to its picture size (ffmpeg).
double ssimAgainst(const std::string& path, const std::string& source);

}  // namespace velmora::test::media
