#pragma once

// The character set detector the subtitle encoding choice uses
// (core/SubtitleEncoding.h): the uchardet library.

#include <string>
#include <string_view>

namespace velmora {

// The character set uchardet finds in `text` ("WINDOWS-1252"), "" when it
// finds none or the text is plain ASCII.
std::string detectCharset(std::string_view text);

}  // namespace velmora
