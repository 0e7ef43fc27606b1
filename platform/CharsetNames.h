#pragma once

// Whether the encoder can read a subtitle file in a named character set. The
// encoder converts subtitle text with the system's iconv ("-subcp NAME"), or
// takes a few names as options of their own ("utf8", "unicode", and the
// right-to-left forms "iso8859-8-i" and "cp1255-i" of their base sets). A
// name iconv does not know is not refused by the encoder: it draws the bytes
// as they are, and every accented letter comes out garbled.

#include <string_view>

namespace velmora {

// True when the encoder reads text in `name` (case as given; iconv ignores
// it). Empty names and names iconv does not know are false.
bool encoderKnowsCharset(std::string_view name);

}  // namespace velmora
