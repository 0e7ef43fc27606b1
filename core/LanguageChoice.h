#pragma once

// The interface languages, which one the application starts in, and the
// subtitle code page that goes with each.
//
// A language code is the base name of its language file ("fr" -> fr.ini).
// At start the system locale gives a code, and a code stored by the help
// window's language list (settings value Locale) overrides it.
//
// The system locale is read as Windows described it: an eight-digit locale
// identifier mapped through a fixed table. Here the POSIX locale (LC_ALL,
// then LC_MESSAGES, then LANG) is first turned into the identifier of the
// table's row for that language and territory, so both travel the same table.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// The help window's language list, in its order: the seventeen delivered
// languages and `test`, the user's own copy of the English file.
inline constexpr std::array<std::string_view, 18> kLanguageCodes = {
    "cz", "de", "du", "en",    "es", "fr", "he",   "hu", "it",
    "ja", "ko", "pt", "pt_br", "ru", "sr", "test", "th", "tr"};

// The language of a Windows locale identifier (eight hexadecimal digits,
// compared as exact text, letter case included); "en" for any other text.
std::string languageForWindowsLocale(std::string_view localeValue);

// The identifier of the table row for a POSIX locale name
// ("language[_TERRITORY][.codeset][@modifier]"), or "" when no row matches.
// A territory the table lacks falls back to the language's main row (es_AR
// reads as Spanish), since the language file is the same.
std::string windowsLocaleForPosix(std::string_view posixLocale);

// The POSIX locale in effect for messages: the first non-empty of LC_ALL,
// LC_MESSAGES and LANG.
struct LocaleEnvironment {
  std::string lcAll;
  std::string lcMessages;
  std::string lang;
};
LocaleEnvironment currentLocaleEnvironment();  // from the process environment

// The language of the system locale ("en" when none matches).
std::string systemLanguage(const LocaleEnvironment& environment);

// The language the application starts in: the stored choice when there is
// one, whatever it holds, else the system's.
std::string startLanguage(const LocaleEnvironment& environment,
                          const std::optional<std::string>& storedLocale);

// The subtitle code page for the encoder after a switch to `code`: cz and sr
// cp1250, ru cp1251, ko cp949, th cp874, tr cp1254, any other latin1.
std::string subtitleEncodingFor(std::string_view code);

// The subtitle code page at start, from the system's text encoding (the
// codeset of the locale: "UTF-8", "ISO-8859-1", "CP1252" ...): UTF-8 gives
// utf8; Western European latin1, Central European latin2, Hebrew
// iso8859-8-i; another Windows code page keeps its "cp" name; anything else
// (plain ASCII, an unknown set) latin1, which ASCII is a part of.
std::string subtitleEncodingForCodeset(std::string_view codeset);

// Whether `code` can name a language file: a plain file name part, so a
// stored value cannot point the language file elsewhere ("../x", "/etc/x").
bool isPlainLanguageCode(std::string_view code);

}  // namespace velmora
