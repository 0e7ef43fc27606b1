#pragma once

// Which character set the encoder reads a subtitle file in ("-utf8",
// "-subcp X" of the option derivation), and the start-up value of the
// subtitle encoding setting on this system.
//
// A file that is valid UTF-8 is read as UTF-8 whatever the setting says:
// such a file is UTF-8 (or plain ASCII) in practice, and reading it as a
// single-byte code page garbles every accented letter ("café" becomes
// "cafÃ©"). Another file is read in the setting's code page when the user
// named it, else in the character set a detector finds, else in the
// setting's (which follows the interface language).

#include <functional>
#include <string>
#include <string_view>

namespace velmora {

// Whether `text` is well-formed UTF-8 (no overlong forms, no surrogates, no
// code point above U+10FFFF). A leading byte-order mark is allowed.
bool isValidUtf8(std::string_view text);

// Guesses the character set of a text ("WINDOWS-1251", "ISO-8859-2"); ""
// when it cannot tell.
using CharsetDetector = std::function<std::string(std::string_view)>;

// The encoding to give the encoder for a subtitle file holding `text`:
// "utf8" for valid UTF-8; `setting` when `settingChosen`; else the
// detector's answer when it is a usable name; else `setting`.
std::string subtitleFileEncoding(std::string_view text, const std::string& setting,
                                 bool settingChosen, const CharsetDetector& detect);

// The subtitle encoding setting for a system whose character set is
// `codeset` (as nl_langinfo(CODESET) names it): "utf8" for UTF-8 systems;
// ISO 8859-1 and -2 are "latin1" and "latin2", other ISO 8859 parts
// "iso8859-N"; Windows code pages follow the start-up rule (cp1252 latin1,
// cp1250 latin2, cp1255 iso8859-8-i, others "cpNNNN"); anything else
// (plain ASCII, unknown names) "latin1".
std::string encodingForCodeset(std::string_view codeset);

}  // namespace velmora
