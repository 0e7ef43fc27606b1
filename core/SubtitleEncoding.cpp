/*
 * Picks the encoding name under which a subtitle file is given to the encoder. The bytes are
 * tested as UTF-8 first; after that a chosen setting wins, then a detector's answer if its name is
 * usable, with the setting as fallback. A separate mapping turns a codeset name into an encoding
 * name of the same kind.
 */
#include "core/SubtitleEncoding.h"

#include <cctype>

#include "core/Text.h"

namespace velmora {
namespace {

unsigned byteAt(std::string_view text, size_t at) { return static_cast<unsigned char>(text[at]); }

bool isContinuation(std::string_view text, size_t at) {
  // The bounds test makes a sequence cut off at the end of the text invalid.
  return at < text.size() && (byteAt(text, at) & 0xC0) == 0x80;
}

// A name the option derivation accepts and passes to the encoder.
bool usableName(std::string_view name) {
  if (name.empty() || name.size() > 32) return false;
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' && c != '-')
      return false;
  // Detectors name multi-byte Unicode forms the encoder's subtitle reader,
  // which reads lines byte by byte, cannot take.
  return !startsWith(toUpperAscii(name), "UTF-16") && !startsWith(toUpperAscii(name), "UTF-32");
}

}  // namespace

bool isValidUtf8(std::string_view text) {
  // A leading byte order mark is skipped; empty text counts as valid.
  size_t i = text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
  while (i < text.size()) {
    const unsigned lead = byteAt(text, i);
    size_t length = 0;
    unsigned codePoint = 0;
    if (lead < 0x80) {
      ++i;
      continue;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      // Leads 0xC0 and 0xC1 are refused, as they could only spell values below 0x80; two-byte
      // forms thus need no overlong check below.
      length = 2;
      codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      codePoint = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      codePoint = lead & 0x07;
    } else {
      return false;
    }
    for (size_t k = 1; k < length; ++k) {
      if (!isContinuation(text, i + k)) return false;
      // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
      codePoint = codePoint << 6 | (byteAt(text, i + k) & 0x3F);
    }
    // Refuses overlong forms (E0 80 80 gives 0), surrogates, and values past the Unicode range (F4
    // 90 80 80 gives 0x110000).
    if ((length == 3 && (codePoint < 0x800 || (codePoint >= 0xD800 && codePoint <= 0xDFFF))) ||
        (length == 4 && (codePoint < 0x10000 || codePoint > 0x10FFFF)))
      return false;
    i += length;
  }
  return true;
}

std::string subtitleFileEncoding(std::string_view text, const std::string& setting,
                                 bool settingChosen, const CharsetDetector& detect) {
  // Plain ASCII and empty text end here too, even when a setting was chosen.
  if (isValidUtf8(text)) return "utf8";
  if (settingChosen || !detect) return setting;
  const std::string found = detect(text);
  return usableName(found) ? found : setting;
}

std::string encodingForCodeset(std::string_view codeset) {
  const std::string name = toLowerAscii(codeset);
  if (name == "utf-8" || name == "utf8") return "utf8";
  if (name == "iso-8859-1" || name == "iso8859-1") return "latin1";
  if (name == "iso-8859-2" || name == "iso8859-2") return "latin2";
  // Parts 1 and 2 were taken above under their latin names; "iso-8859-15" gives "iso8859-15".
  if (startsWith(name, "iso-8859-") && isDigits(name.substr(9))) return "iso8859-" + name.substr(9);
  if (startsWith(name, "cp") && isDigits(name.substr(2))) {
    if (name == "cp1252") return "latin1";
    if (name == "cp1250") return "latin2";
    if (name == "cp1255") return "iso8859-8-i";
    return name;
  }
  // Unrecognised and empty names fall back to latin1.
  return "latin1";
}

}  // namespace velmora
