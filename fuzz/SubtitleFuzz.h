#pragma once

// Fuzz body of the subtitle files handed to the encoder (see FuzzTargets.h).

#include <string>
#include <string_view>

namespace velmora::fuzz {

// A SubRip or SubStation file, cut into pieces of the grid: the input as a
// file (its cut reads as cut already), and as the recipe of a file of known
// lines (each line's times come back in pieces on the grid, in the format
// the file was written in).
std::string subtitleFile(std::string_view input);

}  // namespace velmora::fuzz
