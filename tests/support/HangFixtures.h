#pragma once

// Short sources whose parts end at the file's end, where MEncoder never
// ended them (core/PartEnd.h), generated with ffmpeg on first use
// (tests/support/MediaFixtures.h). All 160x120 at 25 fps with a 440 Hz tone.

#include <string>

namespace velmora::test::media {

// H.264 + AAC in MP4, 10 s, a keyframe every 2 s: a ten-second preview is
// the whole file, and a cut from 2 s starts on a keyframe.
std::string tenSecondH264Mp4();
// H.264 + MP2 in an MPEG transport stream, 10 s.
std::string tenSecondTransportStream();
// MPEG-4 ASP in which every frame is a keyframe, + MP3, in AVI, 10 s.
std::string tenSecondAllIntraAvi();
// MPEG-4 ASP with two B-frames between references and a keyframe every 12
// frames, + MP3, in AVI, 4 s.
std::string fourSecondBFrameAvi();

}  // namespace velmora::test::media
