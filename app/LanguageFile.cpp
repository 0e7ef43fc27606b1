/*
 * Turns the bytes of a language file into a map of sections and keys and answers lookups in it.
 * The language code picks the decoder, the decoded text is parsed in one pass line by line, and
 * the result is not changed afterwards. Names go through the same folding when stored and when
 * looked up, so both sides agree on blanks and letter case. Bytes that do not decode are no reason
 * to refuse a file: its text is used as the decoder left it.
 */
#include "app/LanguageFile.h"

#include <QStringDecoder>
#include <utility>

#include "platform/TextFile.h"

namespace velmora {
namespace {

// A language file is a few dozen kilobytes; anything far larger is not one.
constexpr long long kLanguageFileMaxBytes = 4LL * 1024 * 1024;

constexpr std::pair<std::string_view, const char*> kCodePages[] = {
    {"cz", "windows-1250"}, {"hu", "windows-1250"},    {"sr", "windows-1250"},
    {"ru", "windows-1251"}, {"tr", "windows-1254"},    {"he", "windows-1255"},
    {"th", "windows-874"},  {"ja", "windows-31j"},     {"ko", "windows-949"},
    {"de", "windows-1252"}, {"du", "windows-1252"},    {"en", "windows-1252"},
    {"es", "windows-1252"}, {"fr", "windows-1252"},    {"it", "windows-1252"},
    {"pt", "windows-1252"}, {"pt_br", "windows-1252"},
};

// A byte order mark counts as a blank: files joined together carry one at
// the start of a line, and the names read by the program never hold one.
bool isBlank(QChar c) { return c == u' ' || c == u'\t' || c == QChar(0xFEFF); }

QStringView trimmedBlanks(QStringView text) {
  qsizetype begin = 0;
  qsizetype end = text.size();
  while (begin < end && isBlank(text[begin])) ++begin;
  while (end > begin && isBlank(text[end - 1])) --end;
  return text.mid(begin, end - begin);
}

// Section and key names compare without regard to letter case.
std::string nameKey(QStringView name) {
  return trimmedBlanks(name).toString().toLower().toStdString();
}
std::string nameKey(std::string_view name) {
  return nameKey(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
}

// At most `kLanguageValueLimit` characters, never half of a surrogate pair.
QString cutValue(QStringView value) {
  if (value.size() <= kLanguageValueLimit) return value.toString();
  qsizetype length = kLanguageValueLimit;
  // If the last unit kept, at index 2046, is a high surrogate, its partner at 2047 is cut off. The
  // value then ends after 2046 units, since half a pair has no valid UTF-8 form.
  if (value[length - 1].isHighSurrogate()) --length;
  return value.first(length).toString();
}

DecodedLanguageText decodeWith(const char* codePage, const QByteArray& bytes) {
  QStringDecoder decoder(codePage, QStringDecoder::Flag::Stateless);
  DecodedLanguageText decoded;
  // The conversion runs in this assignment, so hasError() has to be asked after it. Being
  // stateless, the decoder also reports a sequence cut short at the end of the bytes.
  decoded.text = decoder(bytes);
  decoded.hasError = decoder.hasError();
  return decoded;
}

}  // namespace

const char* languageCodePage(std::string_view code) {
  for (const auto& [language, codePage] : kCodePages)
    if (language == code) return codePage;
  return nullptr;
}

DecodedLanguageText decodeLanguageBytes(const QByteArray& bytes, std::string_view code) {
  if (const char* codePage = languageCodePage(code)) return decodeWith(codePage, bytes);
  DecodedLanguageText utf8 = decodeWith("UTF-8", bytes);
  if (!utf8.hasError) return utf8;
  return decodeWith("windows-1252", bytes);
}

LanguageFile LanguageFile::parse(QStringView text) {
  LanguageFile file;
  Section* current = nullptr;
  qsizetype at = 0;
  while (at <= text.size()) {
    qsizetype end = at;
    while (end < text.size() && text[end] != u'\r' && text[end] != u'\n') ++end;
    const QStringView line = trimmedBlanks(text.mid(at, end - at));
    // "\r\n" is skipped as one break, a lone "\r" or "\n" as one character. At the end of the text
    // this sets `at` past the size, which ends the loop.
    at = end + (end + 1 < text.size() && text[end] == u'\r' && text[end + 1] == u'\n' ? 2 : 1);

    if (line.startsWith(u'[')) {
      const qsizetype close = line.indexOf(u']');
      if (close < 0) continue;
      // A section met again is ignored: its first occurrence counts.
      auto [entry, added] = file.sections_.try_emplace(nameKey(line.mid(1, close - 1)));
      // Null drops the keys of a repeated section until the next header. The pointer stays valid
      // while sections are added, because map nodes do not move.
      current = added ? &entry->second : nullptr;
      continue;
    }
    const qsizetype equals = line.indexOf(u'=');
    if (!current || equals <= 0) continue;
    const std::string key = nameKey(line.first(equals));
    if (key.empty()) continue;
    // The first "=" splits the line, so "a=b=c" gives key "a" and value "b=c". Blanks are trimmed
    // before the cut and do not use up the limit.
    current->try_emplace(key, cutValue(trimmedBlanks(line.mid(equals + 1))).toStdString());
  }
  return file;
}

std::optional<LanguageFile> LanguageFile::read(const std::string& path, std::string_view code) {
  Result<std::string> bytes = readTextFile(path, kLanguageFileMaxBytes);
  if (!bytes) return std::nullopt;
  const QByteArray raw = QByteArray::fromStdString(bytes.value());
  return parse(decodeLanguageBytes(raw, code).text);
}

bool LanguageFile::hasKey(std::string_view section, std::string_view key) const {
  return value(section, key).has_value();
}

std::optional<std::string> LanguageFile::value(std::string_view section,
                                               std::string_view key) const {
  const auto found = sections_.find(nameKey(section));
  if (found == sections_.end()) return std::nullopt;
  const auto entry = found->second.find(nameKey(key));
  if (entry == found->second.end()) return std::nullopt;
  return entry->second;
}

}  // namespace velmora
