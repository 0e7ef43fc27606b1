#pragma once

// Sources long enough for the encoder wrapper to split (two segments of
// 24 s), marked for the sync and frame measurement (tests/support/SyncMarks.h),
// and what a viewer measures of an output besides: its video bitrate and its
// picture against the source.

#include <string>
#include <vector>

#include "tests/support/SyncMarks.h"

namespace velmora::test::media {

inline constexpr double kSplitSeconds = 48;

// MPEG-2 (open groups of 12 pictures with B pictures) and MP2 audio in an
// MPEG program stream, 320x240 at 25 fps.
sync::Source splitProgramStream();
// H.264 (a keyframe every 2 s, B frames) and AAC audio in MP4.
sync::Source splitH264();
// The same in an MPEG transport stream (read through libavformat, whose
// seek there lands after a keyframe of reordered pictures).
sync::Source splitH264Transport();
// MPEG-2 and AC-3 in an MPEG-1 system stream, which MEncoder's own reader
// finds no sound in: the wrapper reads it through libavformat.
sync::Source splitAc3SystemStream();
// A DVD-like program stream: 720x576 MPEG-2 at 4 Mbit/s, a picture too
// large for one packet, so every group's packet is timed to its own first
// picture (the small one's often carry the end of an earlier picture).
sync::Source splitDvdLike();

// The video stream's bitrate in kbit/s from its packets (ffprobe).
double videoKilobits(const std::string& path);

// The SSIM of `path` against `source` from `startSeconds` on, brought to its
// picture size (ffmpeg).
double ssimAgainst(const std::string& path, const std::string& source, double startSeconds = 0);

// A SubRip file with lines from 1 to 3 s, 22.5 to 26 s (across the joins of
// the split sources) and 44 to 46 s.
void writeSplitSubtitles(const std::string& path);

// For each picture of `path` (a marked source's picture, 320x240), whether a
// burnt-in subtitle shows: white letters in the band below the moving
// pattern, where the picture has none.
std::vector<bool> subtitleShown(const std::string& path);

}  // namespace velmora::test::media
