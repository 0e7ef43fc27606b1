#pragma once

// Names of the audio format numbers (the wave format tags that containers
// store and the player prints as ID_AUDIO_FORMAT). The player names the
// codec by its own decoder ("mpg123", "ffac3"), which says nothing about the
// stream itself: one decoder reads several formats. The format number does,
// so the file information rules judge the stream by these names.

#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// The name of the format number `format` as the player prints it: decimal
// ("85") or hexadecimal with "0x" ("0x55"). 0x55 is "MPEGLAYER3", 0x50
// "MPEG", 0x2000 "AC3", 0x11 "IMAADPCM", 0x2 "ADPCM", 0x1 "PCM", 0x160 and
// 0x161 "WMA" and so on. nullopt for a number without a name here, and for a
// format given as a four-character code ("MP4A"), which keeps the codec name.
std::optional<std::string> audioFormatName(std::string_view format);

}  // namespace velmora
