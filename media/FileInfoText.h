#pragma once

// How the file information window writes the media record's numbers.

#include <string>

namespace velmora {

// "MM:SS" below one hour, "HH:MM:SS" from one hour on, each part at least two
// digits (3599 -> "59:59", 3600 -> "01:00:00"). A negative count is 0.
std::string SecondsToString(long long seconds);

// The aspect ratio rounded to 5 significant digits and written with 4
// decimals ("1.7778", 0 -> "0.0000").
std::string aspectText(double aspect);

// Width x height x frame rate, rounded to a whole number of pixels per
// second; 0 when the width or the height is not a whole number.
long long pixelRate(const std::string& width, const std::string& height, double fps);

}  // namespace velmora
