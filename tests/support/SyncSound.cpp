// Finding the beeps of a marked source in decoded sound, by their energy:
// the level of every 5 ms window (one every millisecond) against the
// loudest one; a beep begins where the level rises past a third of it after
// a quiet stretch.

#include <algorithm>
#include <cmath>

#include "tests/support/SyncReading.h"

namespace velmora::test::sync::reading {
namespace {

constexpr double kWindowSeconds = 0.005;
constexpr double kHopSeconds = 0.001;
constexpr double kOnsetShare = 0.3;  // of the loudest level
constexpr double kQuietShare = 0.1;
constexpr double kQuietSeconds = 0.1;  // before a beep
constexpr double kQuietestBeep = 0.02 * 32768;

// The tone between 5 and 35 ms after the onset, from its upward zero
// crossings.
double toneAt(const std::vector<int16_t>& samples, size_t onset, int rate) {
  const size_t from = onset + static_cast<size_t>(0.005 * rate);
  const size_t to = std::min(samples.size(), onset + static_cast<size_t>(0.035 * rate));
  int crossings = 0;
  size_t first = 0, last = 0;
  for (size_t i = from + 1; i < to; ++i)
    if (samples[i - 1] < 0 && samples[i] >= 0) {
      if (crossings++ == 0) first = i;
      last = i;
    }
  if (crossings < 2) return 0;
  return (crossings - 1) * static_cast<double>(rate) / static_cast<double>(last - first);
}

}  // namespace

double DecodedSound::secondsOf(double sample) const {
  if (frames.empty() || rate <= 0) return sample / std::max(1, rate);
  auto frame = std::upper_bound(frames.begin(), frames.end(), sample,
                                [](double s, const Frame& f) { return s < f.first; });
  if (frame != frames.begin()) --frame;
  return frame->seconds + (sample - frame->first) / rate;
}

std::vector<Beep> findBeeps(const DecodedSound& sound) {
  std::vector<Beep> beeps;
  const auto window = static_cast<size_t>(kWindowSeconds * sound.rate);
  const auto hop = std::max<size_t>(1, static_cast<size_t>(kHopSeconds * sound.rate));
  if (window == 0 || sound.samples.size() < window) return beeps;
  std::vector<double> squares(sound.samples.size() + 1, 0);
  for (size_t i = 0; i < sound.samples.size(); ++i)
    squares[i + 1] = squares[i] + static_cast<double>(sound.samples[i]) * sound.samples[i];
  std::vector<double> levels;
  for (size_t start = 0; start + window <= sound.samples.size(); start += hop)
    levels.push_back(std::sqrt((squares[start + window] - squares[start]) / window));
  const double loudest = *std::max_element(levels.begin(), levels.end());
  if (loudest < kQuietestBeep) return beeps;
  const auto quietWindows = static_cast<size_t>(kQuietSeconds / kHopSeconds);
  size_t quietFor = quietWindows;  // the sound's start counts as quiet
  for (size_t w = 0; w < levels.size(); ++w) {
    if (levels[w] < kQuietShare * loudest) {
      ++quietFor;
      continue;
    }
    if (levels[w] >= kOnsetShare * loudest && quietFor >= quietWindows) {
      // A sudden tone fills kOnsetShare^2 of the window's energy about 9 %
      // of a window after its onset.
      const double onset = w * hop + window * (1 - kOnsetShare * kOnsetShare);
      beeps.push_back(
          {sound.secondsOf(onset), toneAt(sound.samples, static_cast<size_t>(onset), sound.rate)});
    }
    if (levels[w] >= kOnsetShare * loudest) quietFor = 0;
  }
  return beeps;
}

}  // namespace velmora::test::sync::reading
