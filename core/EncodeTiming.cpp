/*
 * Tests and rewrites an encode call's options for timing and rate control. The functions share no
 * state: two tell whether the A/V correction may be left out or already is, one extends the filter
 * chain, and one lowers the rate tolerance for a part, whose length can be read from "-endpos".
 * Both rewriting functions return the new value, or nullopt for no change, and leave the command
 * itself to the caller.
 */
#include "core/EncodeTiming.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/EncodeOutcome.h"
#include "core/MencoderRewrite.h"
#include "core/Text.h"

namespace velmora {
namespace {

// MEncoder's filters that add or drop frames (inverse telecine, frame
// stepping, field-rate deinterlacing); the others keep the count.
bool changesFrameCount(const std::string& filter) {
  // Compared without its arguments, so "framestep=2" is found as "framestep".
  const std::string name = filter.substr(0, filter.find('='));
  static const char* const kChanging[] = {"pullup",   "softskip", "framestep", "filmdint",
                                          "ivtc",     "detc",     "decimate",  "tinterlace",
                                          "telecine", "tfields",  "dint"};
  if (std::any_of(std::begin(kChanging), std::end(kChanging),
                  [&](const char* changing) { return name == changing; }))
    return true;
  // yadif's modes 1 and 3 give one frame per field.
  return name == "yadif" && (startsWith(filter, "yadif=1") || startsWith(filter, "yadif=3"));
}

// libavcodec's options as name=value items; `name` set to `value`.
std::string withItem(const std::string& options, const std::string& name,
                     const std::string& value) {
  std::string out;
  bool set = false;
  for (const std::string& item : split(options, ':')) {
    if (item.empty()) continue;
    std::string written = item;
    if (startsWith(item, name + "=")) {
      written = name + "=" + value;
      set = true;
    }
    out += (out.empty() ? "" : ":") + written;
  }
  // A replaced item keeps its place and a missing one goes last: "a=1" becomes "a=1:vratetol=400".
  return set ? out : out + (out.empty() ? "" : ":") + name + "=" + value;
}

std::optional<int> itemValue(const std::string& options, const std::string& name) {
  for (const std::string& item : split(options, ':')) {
    if (!startsWith(item, name + "=")) continue;
    int value = 0;
    const char* from = item.data() + name.size() + 1;
    const auto [end, error] = std::from_chars(from, item.data() + item.size(), value);
    // The whole text after "=" must be a number; an item such as "800k" is passed over and the
    // search goes on.
    if (error == std::errc() && end == item.data() + item.size()) return value;
  }
  return std::nullopt;
}

}  // namespace

bool mayKeepEveryFrame(const MencoderCommand& command) {
  if (!encodesVideo(command) || command.hasOption("-ofps") || command.hasOption("-mc") ||
      command.hasOption("-noskip"))
    return false;
  const std::string filters = command.optionValue("-vf").value_or("");
  const auto items = split(filters, ',');
  return std::none_of(items.begin(), items.end(), changesFrameCount);
}

bool keepsEveryFrame(const MencoderCommand& command) {
  return command.optionValue("-mc") == "0" && command.hasOption("-noskip");
}

std::optional<std::string> withClockFromZero(const std::string& filters) {
  const auto items = split(filters, ',');
  // Only the last filter counts, since one after "fixpts" could change the time stamps again.
  if (!items.empty() && items.back() == "fixpts") return std::nullopt;
  return filters.empty() ? std::string("fixpts") : filters + ",fixpts";
}

std::optional<std::string> partRateTolerance(const std::string& lavcOptions, double partSeconds,
                                             double sourceSeconds) {
  // With an unknown source length (0), any positive length is taken as a part.
  if (partSeconds <= 0 || (sourceSeconds > 0 && partSeconds >= sourceSeconds)) return std::nullopt;
  const auto bitrate = itemValue(lavcOptions, "vbitrate");
  if (!bitrate || *bitrate <= 0) return std::nullopt;
  // libavcodec reads a value above 16000 as bit/s, else kbit/s.
  const double kbits = *bitrate > 16000 ? *bitrate / 1000.0 : *bitrate;
  const int tolerance = itemValue(lavcOptions, "vratetol").value_or(kDefaultRateTolerance);
  // At 800 kbit/s, 10 s give 400 kbit; 2 s would give 80, so the floor of 200 applies, as it does
  // for parts under 5 s.
  const double wanted =
      std::max(kbits * partSeconds * kPartRateTolerance, kbits * kLeastToleranceSeconds);
  const auto part = static_cast<int>(std::lround(wanted));
  // The tolerance is only ever lowered: at 800 kbit/s the default 8000 is reached at 200 s, and
  // longer parts stay unchanged.
  if (part >= tolerance) return std::nullopt;
  return withItem(lavcOptions, "vratetol", std::to_string(part));
}

std::optional<double> partSeconds(const MencoderCommand& command) {
  const auto endpos = command.optionValue("-endpos");
  return endpos ? parseTimePosition(*endpos) : std::nullopt;
}

}  // namespace velmora
