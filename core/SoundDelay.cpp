#include "core/SoundDelay.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace velmora {
namespace {

std::string threeDecimals(double value) {
  char buffer[32];
  auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 3);
  return std::string(buffer, written.ptr);
}

double unitSeconds(const AviStream& stream) {
  return stream.rate > 0 ? static_cast<double>(stream.scale) / stream.rate : 0;
}

// Trying up to this many frames beyond the fewest lets a sound of coarse
// units (a variable-rate track counts frames of 0.026 s) come nearer; the
// first that places it within kNearEnough is taken, so the picture waits
// as little as it can.
constexpr uint32_t kFramesTried = 8;
constexpr double kNearEnough = 0.001;

}  // namespace

bool stampsCarryCodecDelay(std::string_view container) {
  for (std::string_view name : kContainersStampingCodecDelay)
    if (name == container) return true;
  return false;
}

double sourceCodecDelaySeconds(std::string_view format, int rate) {
  if (rate <= 0) return 0;
  for (const CodecDelay& delay : kSourceCodecDelays)
    if (delay.format == format) return static_cast<double>(delay.samples) / rate;
  return 0;
}

SoundLateness soundLateness(const SoundPath& path) {
  SoundLateness late;
  const auto add = [&late](double seconds, std::string_view what, const std::string& detail) {
    late.seconds += seconds;
    late.causes.push_back(std::string(what) + " " + threeDecimals(seconds) + " s" + detail);
  };
  for (const EncoderDelay& delay : kEncoderDelays)
    if (delay.oac == path.encoder && path.outputRate > 0)
      add(static_cast<double>(delay.samples) / path.outputRate, delay.what,
          " at " + std::to_string(path.outputRate) + " Hz");
  if (!path.placedByTimeStamps)
    for (const CodecDelay& delay : kSourceCodecDelays)
      if (delay.format == path.sourceFormat && path.sourceRate > 0)
        add(static_cast<double>(delay.samples) / path.sourceRate, delay.what,
            " at " + std::to_string(path.sourceRate) + " Hz");
  if (path.picturesUpToAFrameEarly && path.outputFrameSeconds > 0)
    add(path.outputFrameSeconds / 2, "the repeated frames' half a frame", "");
  return late;
}

double statedSoundDelay(const AviStream& video, const AviStream& audio) {
  return audio.start * unitSeconds(audio) - video.start * unitSeconds(video);
}

StreamStarts startsFor(double soundAfterPicture, const AviStream& video, const AviStream& audio) {
  const double frame = unitSeconds(video);
  const double unit = unitSeconds(audio);
  if (frame <= 0 || unit <= 0) return {};
  // The fewest frames of picture delay that leave the sound a start >= 0.
  const double needed = std::max(0.0, -soundAfterPicture) / frame;
  const auto fewest = static_cast<uint32_t>(std::ceil(needed - 1e-9));
  StreamStarts best;
  double bestError = 1e9;
  for (uint32_t frames = fewest; frames <= fewest + kFramesTried; ++frames) {
    const double soundStart = soundAfterPicture + frames * frame;
    const auto units = static_cast<uint32_t>(std::max(0.0, std::round(soundStart / unit)));
    const double error = std::abs(units * unit - soundStart);
    if (error + 1e-9 < bestError) {
      bestError = error;
      best = {frames, units};
    }
    if (soundAfterPicture >= 0 || error <= kNearEnough) break;  // the picture need not wait
  }
  return best;
}

}  // namespace velmora
