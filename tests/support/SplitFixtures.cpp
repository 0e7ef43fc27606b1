#include "tests/support/SplitFixtures.h"

#include <cstdio>
#include <stdexcept>

#include "core/ScriptDialect.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/OutputProbe.h"

namespace velmora::test::media {
namespace {

std::vector<std::string> numberedPicture() {
  const std::string bar = "between(X,2*@,2*@+7)";
  auto at = [&](const std::string& position) {
    std::string text = bar;
    for (size_t i = text.find('@'); i != std::string::npos; i = text.find('@'))
      text.replace(i, 1, position);
    return text;
  };
  return {"-f", "lavfi", "-i",
          "color=c=black:size=320x240:rate=25:duration=" + std::to_string(kNumberedSeconds) +
              ",geq=lum='if(lt(Y,120),if(" + at("mod(N,160)") + ",235,16),if(" +
              at("floor(N/160)") + ",235,16))':cb=128:cr=128,noise=alls=12:allf=t"};
}

std::vector<std::string> tone(const std::string& codec) {
  return {
      "-f",   "lavfi",
      "-i",   "sine=frequency=440:sample_rate=48000:duration=" + std::to_string(kNumberedSeconds),
      "-c:a", codec};
}

std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string>& b,
                                const std::vector<std::string>& c) {
  a.insert(a.end(), b.begin(), b.end());
  a.insert(a.end(), c.begin(), c.end());
  return a;
}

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

// The left edge of the bar on `row`, in source pixels / 2.
std::optional<int> barAt(const std::string& picture, int width, int row) {
  for (int x = 0; x < width; ++x) {
    const auto lit = [&](int at) {
      return static_cast<unsigned char>(picture[static_cast<size_t>(row * width + at)]) > 128;
    };
    if (lit(x) && !lit((x + width - 1) % width)) return (x * 320 / width + 1) / 2;
  }
  return std::nullopt;
}

}  // namespace

std::string numberedProgramStream() {
  return generatedClip("numbered.mpg",
                       joined(numberedPicture(), tone("mp2"),
                              {"-c:v", "mpeg2video", "-b:v", "1500k", "-bf", "2", "-g", "12"}),
                       "vob");
}

std::string numberedH264() {
  return generatedClip("numbered.mp4",
                       joined(numberedPicture(), tone("aac"),
                              {"-c:v", "libx264", "-preset", "veryfast", "-g", "50", "-keyint_min",
                               "50", "-sc_threshold", "0", "-bf", "3"}),
                       "mp4");
}

std::vector<std::optional<int>> numberedFramesOf(const std::string& path) {
  const Probe probed = probe(path);
  const ProbedStream* video = probed.first("video");
  if (!video || video->width <= 0 || video->height <= 0) return {};
  std::vector<std::optional<int>> frames;
  for (const std::string& picture : greyPictures(path, video->width, video->height)) {
    const auto low = barAt(picture, video->width, video->height / 4);
    const auto high = barAt(picture, video->width, video->height * 3 / 4);
    frames.push_back(low && high ? std::optional<int>(*high * 160 + *low) : std::nullopt);
  }
  return frames;
}

double videoKilobits(const std::string& path) {
  const std::string sizes = commandOutput(
      "ffprobe -v error -select_streams v:0 -show_entries packet=size -of csv=p=0 " + word(path));
  double bytes = 0, packets = 0;
  for (size_t at = 0; at < sizes.size();) {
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
  if (!seconds || *seconds <= 0) return 0;
  return bytes * 8 / *seconds / 1000;
}

double ssimAgainst(const std::string& path, const std::string& source) {
  const Probe probed = probe(path);
  const ProbedStream* video = probed.first("video");
  if (!video) return 0;
  const std::string size = std::to_string(video->width) + ":" + std::to_string(video->height);
  const std::string text = commandOutput(
      "ffmpeg -nostdin -hide_banner -i " + word(path) + " -i " + word(source) +
      " -lavfi '[1:v]scale=" + size +
      ",setpts=PTS-STARTPTS[r];[0:v]setpts=PTS-STARTPTS[o];[o][r]ssim' -f null - 2>&1");
  const size_t at = text.rfind("All:");
  if (at == std::string::npos) throw std::runtime_error("ffmpeg gave no SSIM:\n" + text);
  return std::stod(text.substr(at + 4));
}

}  // namespace velmora::test::media
