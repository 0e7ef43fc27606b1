#pragma once

// Sources for the output check's end-to-end rows, generated with ffmpeg on
// first use (tests/support/MediaFixtures.h): the moving bar of
// MediaFixtures in the codecs of today's sources, so that a decoded picture
// tells which source frame it shows. All 320x240 at 25 fps with a 440 Hz
// tone, one keyframe for the whole clip unless said otherwise.

#include <string>
#include <vector>

namespace velmora::test::media {

std::string barH264BFrames();   // H.264 with B-frames + AAC in MP4, 10 s
std::string barHevc();          // HEVC with B-frames + AAC in MP4, 10 s
std::string fiveFrameClip();    // H.264 with B-frames + AAC in MP4, 0.2 s: five frames
std::string barAllKeyframes();  // MJPEG (every frame a keyframe) + PCM in AVI, 12 s
// MPEG-4 ASP + AAC in MP4 whose sound goes on after the picture: video
// 2 s, audio 3 s.
std::string audioOutlastsVideo();

}  // namespace velmora::test::media

namespace velmora::test {

// Runs `argv` (no shell) with standard input from /dev/null; its exit
// status and what it printed on standard output (its standard error goes
// to `errPath`).
struct ProgramRun {
  int status = -1;
  std::string out;
};
ProgramRun runProgram(const std::vector<std::string>& argv, const std::string& errPath);

}  // namespace velmora::test
