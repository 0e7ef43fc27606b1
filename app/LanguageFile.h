#pragma once

// One interface language file (<code>.ini of the working directory), decoded
// and parsed.
//
// The files are 8-bit text in their language's Windows code page (Russian in
// windows-1251, Japanese in Shift_JIS ...) and are decoded with it. The
// user's own `test` file, and a file of a code outside the delivered ones,
// is read as UTF-8 when its bytes are valid UTF-8 (what an editor here
// saves), else as windows-1252 like the English file it was copied from.
//
// Format, as the delivered files are written:
//   [Form1]
//         Label1.Caption=1 - Select your device
// Section and key names are matched without regard to letter case; blanks
// (spaces, tabs) before a key and around a value are ignored; a value runs
// to the end of its line and is cut to 2047 characters. When a section or a
// key occurs twice the first one counts. Nothing else is transformed: quotes
// stay, and there are no comment lines (a key is only ever looked up by its
// name). This is why the lenient settings-file reader (IniDocument) is not
// used: it removes quotes around values and knows no length limit.

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// The value length a language file can hold, in characters.
inline constexpr int kLanguageValueLimit = 2047;

// The decoder name (for QStringDecoder) of a language's code page, or
// nullptr for `test` and codes outside the delivered languages.
const char* languageCodePage(std::string_view code);

struct DecodedLanguageText {
  QString text;
  bool hasError = false;  // bytes the code page does not define
};
DecodedLanguageText decodeLanguageBytes(const QByteArray& bytes, std::string_view code);

class LanguageFile {
 public:
  static LanguageFile parse(QStringView text);
  // The file `path` decoded for `code`; nothing when it cannot be read.
  static std::optional<LanguageFile> read(const std::string& path, std::string_view code);

  bool hasKey(std::string_view section, std::string_view key) const;
  // The value in UTF-8, or nothing when the section or key is missing.
  std::optional<std::string> value(std::string_view section, std::string_view key) const;

  // Every section and its keys, names in lower case (for comparing files).
  using Section = std::map<std::string, std::string, std::less<>>;
  const std::map<std::string, Section, std::less<>>& sections() const { return sections_; }

 private:
  std::map<std::string, Section, std::less<>> sections_;
};

}  // namespace velmora
