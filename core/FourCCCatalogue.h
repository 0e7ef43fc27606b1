#pragma once

// The FourCC catalogue: a fixed table from the video format code that the
// player reports for a source (XVID, DX50, H264 ...) to a readable compressor
// name, shown as the media record's compressor.

#include <span>
#include <string>
#include <string_view>

namespace velmora {

struct FourCCEntry {
  std::string_view key;          // four characters, lower case ("rle " ends in a blank)
  std::string_view description;  // readable codec or vendor name
};

// The readable name of `SrcFourCC`: its ASCII letters are lowered, then it
// must equal a key exactly (length included), so "XviD" matches "xvid" while
// "RLE" (no trailing blank) and the player's hexadecimal codes for MPEG-1/2
// ("0x10000002") match nothing. No match gives "Unknown Codec".
std::string EvalFourCC(std::string_view SrcFourCC);

// The whole table in its fixed order (271 entries, unique keys).
std::span<const FourCCEntry> fourCCCatalogue();

}  // namespace velmora
