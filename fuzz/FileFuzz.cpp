// Settings files and language files.

#include "fuzz/FileFuzz.h"

#include <QByteArray>
#include <array>
#include <utility>

#include "app/LanguageFile.h"
#include "app/LanguageTexts.h"
#include "lists/IniDocument.h"
#include "lists/SettingsFile.h"

namespace velmora::fuzz {

std::string settingsFile(std::string_view input) {
  // The lenient pass checks no result: the values go back into their own document, and its text is
  // parsed and read once more, so only a crash or a sanitizer report counts here.
  IniDocument lenient = IniDocument::parse(input);
  const SettingsFileValues values = readSettingsValues(lenient);
  writeSettingsValues(lenient, values);
  (void)readSettingsValues(IniDocument::parse(lenient.text()));

  Result<IniDocument> strict = IniDocument::parseStrict(input);
  // Refusal is a sound outcome for arbitrary input; only what both strict steps accept must
  // survive the save.
  if (!strict) return "";
  Result<SettingsFileValues> checked = readCheckedSettingsValues(*strict);
  if (!checked) return "";
  // Saving into the same file and loading it again gives the same settings.
  IniDocument document = std::move(strict).value();
  writeSettingsValues(document, *checked);
  Result<IniDocument> saved = IniDocument::parseStrict(document.text());
  if (!saved) return "the saved file does not parse: " + saved.error();
  Result<SettingsFileValues> loaded = readCheckedSettingsValues(*saved);
  if (!loaded) return "the saved file does not load: " + loaded.error();
  // Values are compared, not text, so a save may lay the file out differently.
  if (!(*loaded == *checked)) return "the settings change through a save and a load";
  return "";
}

std::string languageFile(std::string_view input) {
  static constexpr std::array<const char*, 18> kCodes = {"cz", "ja",    "he", "de", "en", "es",
                                                         "fr", "hu",    "ko", "du", "it", "sr",
                                                         "pt", "pt_br", "ru", "th", "tr", "test"};
  if (input.empty()) return "";
  // The selector is taken as 0 to 255, then reduced to an index: 'a' is 97, 97 % 18 is 7, which
  // picks "hu". Reordering or resizing the table changes the language that stored inputs select.
  const char* code = kCodes[static_cast<unsigned char>(input[0]) % kCodes.size()];
  input.remove_prefix(1);
  const DecodedLanguageText decoded =
      decodeLanguageBytes(QByteArray(input.data(), static_cast<qsizetype>(input.size())), code);
  const LanguageFile file = LanguageFile::parse(decoded.text);
  for (const auto& [section, keys] : file.sections())
    for (const auto& [key, value] : keys) {
      if (!file.value(section, key)) return "key " + section + "/" + key + " is listed but absent";
      // Counted in UTF-16 units, not UTF-8 bytes: "é" counts as one although it takes two bytes in
      // value.
      if (QString::fromStdString(value).size() > kLanguageValueLimit)
        return "value of " + section + "/" + key + " is longer than the limit";
    }
  // The flag comes from the parity left after the selector byte: a 4-byte input leaves 3, so it is
  // true.
  const LanguageTexts texts = readLanguageTexts(file, (input.size() & 1) != 0);
  (void)mainWindowCaption(file);
  FileDialogSpec dialog{"title", "filter", "name", "ext"};
  for (const auto& [window, table] : texts.windows)
    for (const auto& [name, control] : table.controls) applyDialogTexts(control, dialog);
  return "";
}

}  // namespace velmora::fuzz
