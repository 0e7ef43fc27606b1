#pragma once

// Fuzz bodies of the files a user edits or brings (see FuzzTargets.h).

#include <string>
#include <string_view>

namespace velmora::fuzz {

// A settings file: read leniently and strictly; a file that passes the
// strict reading keeps its values through a save and a load.
std::string settingsFile(std::string_view input);
// A language file: the first byte picks the language (and with it the code
// page), the rest is the file; decoded, parsed and turned into window texts.
std::string languageFile(std::string_view input);

}  // namespace velmora::fuzz
