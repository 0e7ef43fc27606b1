/*
 * Derives the interface language and the subtitle encoding from locale names. A POSIX locale from
 * the environment is first mapped to a Windows locale identifier and that identifier to a language
 * code, so both kinds of locale end in the same table. systemLanguage() runs this chain, and
 * startLanguage() uses it only when no stored choice exists. The remaining functions are
 * independent lookups and checks on codes and codeset names.
 */
#include "core/LanguageChoice.h"

#include <cctype>
#include <cstdlib>
#include <utility>

#include "core/Text.h"

namespace velmora {
namespace {

// Windows locale identifiers and their languages, first match wins. The
// spellings (letter case, the Japanese sort-order prefix) are the ones the
// languages were always matched by, 0000140e for Hungarian included.
constexpr std::pair<std::string_view, std::string_view> kWindowsLocales[] = {
    {"0000040C", "fr"}, {"e0010411", "ja"}, {"0000040D", "he"},    {"0000080c", "fr"},
    {"0000100c", "fr"}, {"00000c0c", "fr"}, {"0000140c", "fr"},    {"0000180c", "fr"},
    {"00000413", "du"}, {"00000813", "du"}, {"0000040a", "es"},    {"0000080a", "es"},
    {"00000407", "de"}, {"00000807", "de"}, {"00000416", "pt_br"}, {"00000816", "pt"},
    {"00000410", "it"}, {"00000810", "it"}, {"00000405", "cz"},    {"00000419", "ru"},
    {"00000412", "ko"}, {"0000041e", "th"}, {"0000140e", "hu"},    {"0000081a", "sr"},
    {"00000c1a", "sr"}, {"0000041f", "tr"},
};

// POSIX language and territory -> the identifier of its row. An empty
// territory is the language's main row, used for every territory not listed.
struct PosixRow {
  std::string_view language;
  std::string_view territory;
  std::string_view windowsLocale;
};
// Identifiers must be spelled exactly as in kWindowsLocales, letter case included, because the
// second lookup compares them as plain text; a row that differs would end in "en". Languages are
// in lower case and territories in upper case, the form parsePosixLocale() produces.
constexpr PosixRow kPosixRows[] = {
    {"fr", "", "0000040C"},   {"fr", "BE", "0000080c"}, {"fr", "CH", "0000100c"},
    {"fr", "CA", "00000c0c"}, {"fr", "LU", "0000140c"}, {"fr", "MC", "0000180c"},
    {"ja", "", "e0010411"},   {"he", "", "0000040D"},   {"iw", "", "0000040D"},
    {"nl", "", "00000413"},   {"nl", "BE", "00000813"}, {"es", "", "0000040a"},
    {"es", "MX", "0000080a"}, {"de", "", "00000407"},   {"de", "CH", "00000807"},
    {"pt", "", "00000816"},   {"pt", "BR", "00000416"}, {"it", "", "00000410"},
    {"it", "CH", "00000810"}, {"cs", "", "00000405"},   {"ru", "", "00000419"},
    {"ko", "", "00000412"},   {"th", "", "0000041e"},   {"hu", "", "0000140e"},
    {"sr", "", "0000081a"},   {"tr", "", "0000041f"},
};

struct PosixLocale {
  std::string language;
  std::string territory;
};

// "language[_TERRITORY][.codeset][@modifier]"; the codeset and the modifier
// do not change the language.
PosixLocale parsePosixLocale(std::string_view name) {
  PosixLocale locale;
  // Without a codeset or modifier the search gives npos, and substr() then keeps the whole name.
  // The same holds for a missing underscore below.
  name = name.substr(0, name.find_first_of(".@"));
  const size_t underscore = name.find('_');
  locale.language = toLowerAscii(name.substr(0, underscore));
  if (underscore != std::string_view::npos)
    locale.territory = toUpperAscii(name.substr(underscore + 1));
  return locale;
}

std::string_view environmentValue(const char* name) {
  const char* value = std::getenv(name);
  // getenv() gives null for an unset variable, from which a string_view must not be built. Unset
  // and empty thus look the same to the callers.
  return value ? std::string_view(value) : std::string_view();
}

}  // namespace

std::string languageForWindowsLocale(std::string_view localeValue) {
  for (const auto& [value, code] : kWindowsLocales)
    if (value == localeValue) return std::string(code);
  return "en";
}

// "fr_BE.UTF-8" finds the BE row and gives 0000080c, while "fr_SN" has no row of its own and gives
// the main row, 0000040C. A language without rows, such as "en" or "C", gives "", which
// languageForWindowsLocale() turns into "en".
std::string windowsLocaleForPosix(std::string_view posixLocale) {
  const PosixLocale locale = parsePosixLocale(posixLocale);
  std::string_view mainRow;
  for (const PosixRow& row : kPosixRows) {
    if (row.language != locale.language) continue;
    // The main row is only remembered, since a later row may still match the territory exactly.
    if (row.territory.empty())
      mainRow = row.windowsLocale;
    else if (row.territory == locale.territory)
      return std::string(row.windowsLocale);
  }
  return std::string(mainRow);
}

LocaleEnvironment currentLocaleEnvironment() {
  // Copied into strings because later changes to the environment may overwrite what getenv()
  // returned.
  return {std::string(environmentValue("LC_ALL")), std::string(environmentValue("LC_MESSAGES")),
          std::string(environmentValue("LANG"))};
}

std::string systemLanguage(const LocaleEnvironment& environment) {
  // The first value that is not empty decides, even if its language is unknown: LC_ALL "C" with
  // LANG "fr_FR" gives "en".
  for (const std::string* value : {&environment.lcAll, &environment.lcMessages, &environment.lang})
    if (!value->empty()) return languageForWindowsLocale(windowsLocaleForPosix(*value));
  return "en";
}

std::string startLanguage(const LocaleEnvironment& environment,
                          const std::optional<std::string>& storedLocale) {
  // A stored value is returned as it is, without a check or mapping, even when it is empty.
  return storedLocale ? *storedLocale : systemLanguage(environment);
}

std::string subtitleEncodingFor(std::string_view code) {
  if (code == "cz" || code == "sr") return "cp1250";
  if (code == "ru") return "cp1251";
  if (code == "ko") return "cp949";
  if (code == "th") return "cp874";
  if (code == "tr") return "cp1254";
  return "latin1";
}

std::string subtitleEncodingForCodeset(std::string_view codeset) {
  // Dropping "-" and "_" and lowering the letters lets one comparison cover the usual spellings:
  // "ISO-8859-1" and "iso8859_1" both become "iso88591".
  std::string name;
  for (char c : codeset)
    if (c != '-' && c != '_')
      name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (name == "utf8") return "utf8";
  if (name == "iso88591" || name == "cp1252" || name == "iso885915") return "latin1";
  if (name == "iso88592" || name == "cp1250") return "latin2";
  if (name == "iso88598" || name == "cp1255") return "iso8859-8-i";
  // Other code pages pass through in their normalised form, so "CP-1251" gives "cp1251". At least
  // one digit and nothing but digits must follow "cp"; otherwise the result is latin1.
  if (name.size() > 2 && name.compare(0, 2, "cp") == 0 &&
      name.find_first_not_of("0123456789", 2) == std::string::npos)
    return name;
  return "latin1";
}

// Accepts only a code that can stand as a single path component, such as "pt_br". The length 3 is
// given explicitly because the set ends in a NUL character, which would otherwise end the literal
// and go untested.
bool isPlainLanguageCode(std::string_view code) {
  return !code.empty() && code != "." && code != ".." &&
         code.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

}  // namespace velmora
