/*
 * Turns a format number given as text into a codec name. The text is first parsed strictly into a
 * number, and that number is then looked up in a fixed table. Text that is not wholly a number and
 * a number without an entry both end in nullopt.
 */
#include "core/AudioFormatNames.h"

#include <charconv>
#include <string>
#include <utility>

#include "core/Text.h"

namespace velmora {
namespace {

struct FormatName {
  unsigned tag;
  const char* name;
};

// The registered wave format tags a source may carry, with the names the
// file information rules compare against.
constexpr FormatName kNames[] = {
    {0x0001, "PCM"},        {0x0002, "ADPCM"},       {0x0003, "IEEE_FLOAT"}, {0x0006, "ALAW"},
    {0x0007, "MULAW"},      {0x0011, "IMAADPCM"},    {0x0031, "GSM610"},     {0x0050, "MPEG"},
    {0x0055, "MPEGLAYER3"}, {0x00FF, "AAC"},         {0x0160, "WMA"},        {0x0161, "WMA"},
    {0x0162, "WMAPRO"},     {0x0163, "WMALOSSLESS"}, {0x1610, "AAC"},        {0x2000, "AC3"},
    {0x2001, "DTS"},        {0xF1AC, "FLAC"},
};

std::optional<unsigned long> formatNumber(std::string_view raw) {
  const std::string trimmed = trim(raw);  // owns the text `text` looks at
  std::string_view text = trimmed;
  int base = 10;
  // The prefix has to go because from_chars does not accept it in base 16. "0x55" becomes "55" and
  // gives 85, the same as the decimal text "85".
  if (startsWith(text, "0x") || startsWith(text, "0X")) {
    text.remove_prefix(2);
    base = 16;
  }
  unsigned long number = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, number, base);
  // The whole text must be used up: "85x" stops before the x and is refused, as is "MP4A", where
  // no digit is found. A number too large for the type is refused through ec.
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return number;
}

}  // namespace

std::optional<std::string> audioFormatName(std::string_view format) {
  const auto number = formatNumber(format);
  if (!number) return std::nullopt;
  for (const FormatName& entry : kNames)
    if (entry.tag == *number) return std::string(entry.name);
  return std::nullopt;
}

}  // namespace velmora
