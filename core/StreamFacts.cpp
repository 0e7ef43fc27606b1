#include "core/StreamFacts.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>

#include "core/Text.h"

namespace velmora {
namespace {

constexpr double kNtscVideoRate = 30000.0 / 1001;
constexpr double kFilmRate = 24000.0 / 1001;

// The least positive figure that three decimals show ("0.001"): a smaller
// one would be written as 0, which reads as unknown.
constexpr double kLeastFigure = 0.0005;

std::string fixed3(double value) {
  char buffer[32];
  auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 3);
  return written.ec == std::errc() ? std::string(buffer, written.ptr) : std::string();
}

double parseNumber(std::string_view text) {
  double value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return (error == std::errc() && std::isfinite(value)) ? value : 0;
}

// A track starting an hour or more apart from the picture is a damaged
// stamp, no lead. An hour itself is kept: a lead just short of it is
// written as 3600.000 and must read back so.
constexpr double kLongestLead = 3600;

// A positive decimal number as written here: digits, with at most one
// point between digits.
bool isPositiveDecimal(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789.") == std::string_view::npos &&
         std::count(text.begin(), text.end(), '.') <= 1 && text.front() != '.' &&
         text.back() != '.' && parseNumber(text) > 0;
}

// A frame rate as "-ofps" takes it: "25", "29.970" or "30000/1001".
bool isRate(std::string_view text) {
  if (text.size() >= 12) return false;
  const size_t slash = text.find('/');
  if (slash == std::string_view::npos) return isPositiveDecimal(text);
  return isPositiveDecimal(text.substr(0, slash)) && isPositiveDecimal(text.substr(slash + 1));
}

// The most common duration: the mean of those within a tenth of a
// millisecond of the most frequent one.
double commonDuration(const std::vector<double>& durations) {
  std::map<long long, int> counts;
  for (double d : durations) ++counts[std::llround(d * 10000)];
  const auto most =
      std::max_element(counts.begin(), counts.end(),
                       [](const auto& a, const auto& b) { return a.second < b.second; });
  const double bin = static_cast<double>(most->first) / 10000;
  double sum = 0;
  int count = 0;
  for (double d : durations)
    if (std::fabs(d - bin) <= 0.0001) sum += d, ++count;
  return sum / count;
}

}  // namespace

std::string playableRate(double fps) {
  // Below half a thousandth the rate would read "0.000": no rate at all.
  if (!(fps >= kLeastFigure) || !std::isfinite(fps)) return "";
  while (fps > 30.5) fps /= 2;
  static const std::pair<double, const char*> kKnown[] = {{kFilmRate, "24000/1001"},
                                                          {24, "24"},
                                                          {25, "25"},
                                                          {kNtscVideoRate, "30000/1001"},
                                                          {30, "30"},
                                                          {15000.0 / 1001, "15000/1001"},
                                                          {15, "15"},
                                                          {12.5, "12.5"}};
  const auto nearest = std::min_element(
      std::begin(kKnown), std::end(kKnown),
      [fps](auto& a, auto& b) { return std::fabs(fps - a.first) < std::fabs(fps - b.first); });
  return std::fabs(fps - nearest->first) < nearest->first * 0.002 ? nearest->second : fixed3(fps);
}

FrameTiming analyseFrameTiming(std::vector<double> times, bool mpeg2) {
  FrameTiming timing;
  std::sort(times.begin(), times.end());
  std::vector<double> durations;
  for (size_t i = 1; i < times.size(); ++i)
    if (times[i] > times[i - 1]) durations.push_back(times[i] - times[i - 1]);
  if (durations.size() < 8) return timing;
  const double common = commonDuration(durations);
  const auto off = std::count_if(durations.begin(), durations.end(), [common](double d) {
    return std::fabs(d - common) > common / 10;
  });
  if (static_cast<double>(off) <= 0.05 * static_cast<double>(durations.size())) return timing;
  const double mean = (times.back() - times.front()) / static_cast<double>(times.size() - 1);
  if (mpeg2 && std::fabs(1 / mean - kFilmRate) < 0.25) {
    timing.softPulldown = true;
    timing.shownRate = "24000/1001";
  } else {
    timing.shownRate = playableRate(1 / common);
    // Frames hours apart (a damaged time base) give no rate to keep time
    // at: nothing can be done about them.
    timing.variableRate = !timing.shownRate.empty();
  }
  return timing;
}

int clockwiseTurn(double counterClockwiseDegrees) {
  if (!std::isfinite(counterClockwiseDegrees)) return 0;
  const long long quarters = std::llround(-counterClockwiseDegrees / 90);
  return static_cast<int>(((quarters % 4) + 4) % 4) * 90;
}

std::string formatStreamFacts(const StreamFacts& f) {
  if (!f.probed) return "";
  std::string out = "VELMORA_PROBED=1\n";
  auto add = [&out](const char* name, const std::string& value) {
    if (!value.empty()) out += std::string(name) + "=" + value + "\n";
  };
  add("VELMORA_CONTAINER", f.container);
  add("VELMORA_PROBED_SECONDS", f.seconds >= kLeastFigure ? fixed3(f.seconds) : "");
  add("VELMORA_ROTATION", f.rotation ? std::to_string(f.rotation) : "");
  add("VELMORA_VARIABLE_RATE", f.variableRate ? "1" : "");
  add("VELMORA_REORDERED", f.storedInShowingOrder ? "" : "1");
  add("VELMORA_SOFT_PULLDOWN", f.softPulldown ? "1" : "");
  add("VELMORA_SHOWN_RATE", f.shownRate);
  for (const AudioTrack& track : f.audioTracks)
    add("VELMORA_AUDIO_TRACK",
        track.id + ":" + std::to_string(track.channels) + ":" + fixed3(track.lead));
  return out;
}

void readStreamFactsLine(std::string_view name, std::string_view value, StreamFacts& f) {
  if (name == "VELMORA_PROBED") {
    f.probed = value == "1";
  } else if (name == "VELMORA_CONTAINER") {
    if (value.size() < 64 && value.find_first_of(" \t\r\n") == std::string_view::npos)
      f.container = std::string(value);
  } else if (name == "VELMORA_PROBED_SECONDS") {
    f.seconds = std::max(0.0, parseNumber(value));
  } else if (name == "VELMORA_ROTATION") {
    f.rotation = clockwiseTurn(-parseNumber(value));
  } else if (name == "VELMORA_VARIABLE_RATE") {
    f.variableRate = value == "1";
  } else if (name == "VELMORA_REORDERED") {
    f.storedInShowingOrder = value != "1";
  } else if (name == "VELMORA_SOFT_PULLDOWN") {
    f.softPulldown = value == "1";
  } else if (name == "VELMORA_SHOWN_RATE") {
    // It becomes an encoder option: a rate, nothing else.
    if (isRate(value)) f.shownRate = std::string(value);
  } else if (name == "VELMORA_AUDIO_TRACK") {  // id:channels:lead
    const size_t second = value.rfind(':');
    const size_t first = second == std::string_view::npos || second == 0
                             ? std::string_view::npos
                             : value.rfind(':', second - 1);
    if (first == std::string_view::npos) return;
    const auto channels = parseWholeNumber(value.substr(first + 1, second - first - 1));
    const double lead = parseNumber(value.substr(second + 1));
    f.audioTracks.push_back({std::string(value.substr(0, first)),
                             channels && *channels < 64 ? static_cast<int>(*channels) : 0,
                             std::fabs(lead) <= kLongestLead ? lead : 0});
  }
}

}  // namespace velmora
