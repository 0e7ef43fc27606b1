/*
 * Makes the long marked sources for split encodes and measures finished outputs. The sources pass
 * codec options, container and picture size to sync::makeSource and share the length
 * kSplitSeconds. The measurements run ffprobe or ffmpeg and parse their text or raw pixels;
 * videoKilobits and ssimAgainst also call probe, for the header's length and for the picture size.
 */
#include "tests/support/SplitFixtures.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "core/ScriptDialect.h"
#include "tests/support/OutputProbe.h"

namespace velmora::test::media {
namespace {

// Counts bytes instead of reading lines, because subtitleShown fetches raw pixels through it.
// Standard error is not collected unless the command redirects it.
std::string commandOutput(const std::string& command) {
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, got);
    ::pclose(pipe);
  }
  return out;
}

std::string word(const std::string& text) { return ScriptDialect::posix().quote(text); }

}  // namespace

sync::Source splitProgramStream() {
  return sync::makeSource(
      {.seconds = kSplitSeconds,
       .output = {"-c:v", "mpeg2video", "-b:v", "1500k", "-bf", "2", "-g", "12", "-c:a", "mp2"},
       .extension = "mpg",
       .format = "vob"});
}

sync::Source splitH264() {
  // Equal -g and -keyint_min with scene cut detection off fix the keyframes at every 50th picture.
  // At 25 fps that is one every 2 s, so the 24 s join falls on a keyframe, picture 600 = 12 * 50.
  return sync::makeSource(
      {.seconds = kSplitSeconds,
       .output = {"-c:v", "libx264", "-preset", "veryfast", "-g", "50", "-keyint_min", "50",
                  "-sc_threshold", "0", "-bf", "3", "-c:a", "aac"}});
}

sync::Source splitH264Transport() {
  // The same encoder options as splitH264, so that only the container differs between the two.
  return sync::makeSource(
      {.seconds = kSplitSeconds,
       .output = {"-c:v", "libx264", "-preset", "veryfast", "-g", "50", "-keyint_min", "50",
                  "-sc_threshold", "0", "-bf", "3", "-c:a", "aac"},
       .extension = "ts"});
}

sync::Source splitAc3SystemStream() {
  return sync::makeSource({.seconds = kSplitSeconds,
                           .output = {"-c:v", "mpeg2video", "-b:v", "1500k", "-bf", "2", "-g", "12",
                                      "-c:a", "ac3", "-b:a", "128k"},
                           .extension = "mpg",
                           .format = "mpeg"});
}

sync::Source splitDvdLike() {
  // 4 Mbit/s at 25 pictures a second averages 4000000 / 25 / 8 = 20000 bytes a picture.
  return sync::makeSource(
      {.seconds = kSplitSeconds,
       .width = 720,
       .height = 576,
       .output = {"-c:v", "mpeg2video", "-b:v", "4M", "-bf", "2", "-g", "12", "-c:a", "mp2"},
       .extension = "mpg",
       .format = "vob"});
}

// Adds up the packet sizes, so container overhead and sound stay out of the result.
double videoKilobits(const std::string& path) {
  const std::string sizes = commandOutput(
      "ffprobe -v error -select_streams v:0 -show_entries packet=size -of csv=p=0 " + word(path));
  double bytes = 0, packets = 0;
  for (size_t at = 0; at < sizes.size();) {
    // For a last line without a newline `end` is npos: substr then takes the rest, and the break
    // below ends the loop before `at` could wrap round.
    const size_t end = sizes.find('\n', at);
    const std::string line = sizes.substr(at, end - at);
    if (!line.empty()) {
      bytes += std::stod(line);
      ++packets;
    }
    if (end == std::string::npos) break;
    at = end + 1;
  }
  const Probe probed = probe(path);
  const auto seconds = probed.first("video") ? probed.first("video")->headerSeconds : std::nullopt;
  // No video stream, or a header without a usable length, gives 0 instead of a division by zero.
  if (!seconds || *seconds <= 0) return 0;
  // 9000000 bytes over 48 s are 72000000 bits, or 1500 kbit/s.
  return bytes * 8 / *seconds / 1000;
}

double ssimAgainst(const std::string& path, const std::string& source, double startSeconds) {
  const Probe probed = probe(path);
  const ProbedStream* video = probed.first("video");
  // A file without video scores 0, whereas a comparison that fails further down throws with
  // ffmpeg's log.
  if (!video) return 0;
  const std::string size = std::to_string(video->width) + ":" + std::to_string(video->height);
  const std::string start = std::to_string(startSeconds);
  // The -ss stands before the second -i and so moves only the source. Both pictures then have
  // their times reset to 0, which pairs the first with the first, and the source is scaled because
  // the ssim filter needs equal sizes.
  const std::string text = commandOutput(
      "ffmpeg -nostdin -hide_banner -i " + word(path) + " -ss " + start + " -i " + word(source) +
      " -lavfi '[1:v]scale=" + size +
      ",setpts=PTS-STARTPTS[r];[0:v]setpts=PTS-STARTPTS[o];[o][r]ssim' -f null - 2>&1");
  // The overall score follows the last "All:"; stod stops at the blank after the number.
  const size_t at = text.rfind("All:");
  if (at == std::string::npos) throw std::runtime_error("ffmpeg gave no SSIM:\n" + text);
  return std::stod(text.substr(at + 4));
}

void writeSplitSubtitles(const std::string& path) {
  // The stream is a temporary, closed at the end of this statement, so the file is complete on
  // return.
  std::ofstream(path) << "1\n00:00:01,000 --> 00:00:03,000\nFIRST LINE\n\n"
                         "2\n00:00:22,500 --> 00:00:26,000\nACROSS THE JOIN\n\n"
                         "3\n00:00:44,000 --> 00:00:46,000\nLAST LINE\n";
}

std::vector<bool> subtitleShown(const std::string& path) {
  // The band from 86 % to 98 % of the height: the lower part of the moving
  // pattern and the grey below it, where only the subtitle is white.
  constexpr int kWidth = 320, kHeight = 240, kTop = 206, kRows = 29;
  const std::string grey = commandOutput(
      "ffmpeg -v error -nostdin -i " + word(path) + " -vf scale=" + std::to_string(kWidth) + ":" +
      std::to_string(kHeight) + ",crop=" + std::to_string(kWidth) + ":" + std::to_string(kRows) +
      ":0:" + std::to_string(kTop) + " -pix_fmt gray -f rawvideo -");
  // One cropped picture is 320 * 29 = 9280 bytes, one per pixel.
  const size_t picture = static_cast<size_t>(kWidth) * kRows;
  std::vector<bool> shown;
  for (size_t at = 0; at + picture <= grey.size(); at += picture) {
    int white = 0;
    // Without the cast, white (255) would be -1 where char is signed and never pass the threshold.
    for (size_t i = at; i < at + picture; ++i) white += static_cast<unsigned char>(grey[i]) > 240;
    // More than 20 of the 9280 pixels must be white, so a few stray bright ones do not count as a
    // subtitle.
    shown.push_back(white > 20);
  }
  return shown;
}

}  // namespace velmora::test::media
