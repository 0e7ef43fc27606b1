/*
 * Formats durations and aspect ratios for display and computes a pixel rate, putting zero in place
 * of values it cannot use.
 */
#include "media/FileInfoText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/Text.h"

namespace velmora {
namespace {

std::string twoDigits(long long value) {
  return value < 10 ? "0" + std::to_string(value) : std::to_string(value);
}

}  // namespace

std::string SecondsToString(long long seconds) {
  if (seconds < 0) seconds = 0;
  const long long hours = seconds / 3600;
  // 3725 seconds give 62 % 60 = 2 minutes and 5 seconds, so "01:02:05" with the hour.
  const std::string rest = twoDigits(seconds / 60 % 60) + ":" + twoDigits(seconds % 60);
  return hours > 0 ? twoDigits(hours) + ":" + rest : rest;
}

std::string aspectText(double aspect) {
  if (!std::isfinite(aspect)) aspect = 0;
  char buffer[64];
  // "%.4e" keeps exactly five significant digits.
  std::snprintf(buffer, sizeof buffer, "%.4e", aspect);
  // The second step writes the already rounded value: 12.34567 becomes 1.2346e+01, then "12.3460".
  std::snprintf(buffer, sizeof buffer, "%.4f", std::strtod(buffer, nullptr));
  return buffer;
}

long long pixelRate(const std::string& width, const std::string& height, double fps) {
  const auto w = parseWholeNumber(width);
  const auto h = parseWholeNumber(height);
  if (!w || !h || !std::isfinite(fps)) return 0;
  const double rate = static_cast<double>(*w) * static_cast<double>(*h) * fps;
  // Stays below the long long maximum of about 9.22e18, beyond which llround has no defined
  // result.
  if (std::fabs(rate) > 9e18) return 0;
  return std::llround(rate);
}

}  // namespace velmora
