/*
 * Makes short ffmpeg clips that differ in codec, container and keyframe spacing. One helper gives
 * the two synthetic inputs, another appends the encoder options, and generatedClip receives the
 * result with a file name and muxer name.
 */
#include "tests/support/HangFixtures.h"

#include <vector>

#include "tests/support/MediaFixtures.h"

namespace velmora::test::media {
namespace {

// Both inputs get the same duration, so neither stream is meant to outlast the other.
std::vector<std::string> pictureAndTone(int seconds, const std::string& sampleRate) {
  const std::string length = std::to_string(seconds);
  return {
      "-f", "lavfi", "-i", "testsrc=size=160x120:rate=25:duration=" + length,
      "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=" + sampleRate + ":duration=" + length};
}

// Works on its own copy of args; the options land after the inputs, where ffmpeg applies them to
// the output.
std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

}  // namespace

std::string tenSecondH264Mp4() {
  // -g 50 at 25 fps caps the keyframe distance at 2 s.
  return generatedClip(
      "hang-h264-10s.mp4",
      with(pictureAndTone(10, "48000"), {"-c:v", "libx264", "-preset", "ultrafast", "-g", "50",
                                         "-pix_fmt", "yuv420p", "-c:a", "aac"}),
      "mp4");
}

std::string tenSecondTransportStream() {
  return generatedClip("hang-h264-mp2-10s.ts",
                       with(pictureAndTone(10, "48000"), {"-c:v", "libx264", "-preset", "ultrafast",
                                                          "-pix_fmt", "yuv420p", "-c:a", "mp2"}),
                       "mpegts");
}

std::string tenSecondAllIntraAvi() {
  return generatedClip(
      "hang-intra-asp-10s.avi",
      with(pictureAndTone(10, "44100"), {"-c:v", "mpeg4", "-vtag", "XVID", "-g", "1", "-q:v", "4",
                                         "-c:a", "libmp3lame", "-b:a", "64k"}),
      "avi");
}

std::string fourSecondBFrameAvi() {
  // -g 12 at 25 fps is a keyframe every 0.48 s.
  return generatedClip(
      "hang-bframes-asp-4s.avi",
      with(pictureAndTone(4, "44100"), {"-c:v", "mpeg4", "-vtag", "XVID", "-bf", "2", "-g", "12",
                                        "-q:v", "4", "-c:a", "libmp3lame", "-b:a", "64k"}),
      "avi");
}

}  // namespace velmora::test::media
