/*
 * Keeps an INI text as a list of classified lines, so that reading, changing and writing it back
 * preserves comments, blank lines, unreadable lines and their order. parse() accepts any text,
 * while parseStrict() runs the same parse and then reports the first line that does not fit.
 * Lookups go through findSection() and findKey(), which ignore letter case and take the first
 * match; the typed readers and writers all rest on value() and writeString(). text() joins the raw
 * lines again, so an edit must update a line's raw text along with its name and value.
 */
#include "lists/IniDocument.h"

#include <climits>

#include "core/Text.h"
#include "lists/TaskListFile.h"

namespace velmora {
namespace {

// Removes one matching pair of quotes: "a b" in double quotes becomes a b, while a lone quote mark
// or two different ones stay. The size check keeps a single character from being taken as both
// ends.
std::string unquoted(std::string value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front())
    return value.substr(1, value.size() - 2);
  return value;
}

bool isComment(std::string_view trimmed) {
  return !trimmed.empty() && (trimmed.front() == ';' || trimmed.front() == '#');
}

// A line break inside a name or value would split the entry in two when the text is parsed again.
// Each character is replaced singly, so CR LF becomes two spaces.
std::string oneLine(std::string_view value) {
  std::string text(value);
  for (char& c : text)
    if (c == '\r' || c == '\n') c = ' ';
  return text;
}

// The first line end of `text`, CR LF when it has none.
std::string firstLineEnd(std::string_view text) {
  const size_t at = text.find_first_of("\r\n");
  if (at == std::string_view::npos) return "\r\n";
  if (text[at] == '\r') return at + 1 < text.size() && text[at + 1] == '\n' ? "\r\n" : "\r";
  return "\n";
}

}  // namespace

// A line that fits neither form keeps its default kind with only raw filled, or a name left empty,
// so lookups pass over it and text() still writes it out. Examples are "[abc" without its bracket
// and "=5" without a key.
IniDocument::Line IniDocument::classify(std::string_view raw) {
  Line line;
  line.raw = std::string(raw);
  const std::string trimmed = trim(raw);
  if (trimmed.empty() || isComment(trimmed)) return line;
  if (trimmed.front() == '[') {
    const size_t close = trimmed.find(']');
    if (close != std::string::npos) {
      line.kind = Line::Kind::kSection;
      line.name = trim(std::string_view(trimmed).substr(1, close - 1));
    }
    return line;
  }
  // The first equals sign divides the line, so "cmd = a=b" gives the name "cmd" and the value
  // "a=b".
  const size_t equals = trimmed.find('=');
  if (equals == std::string::npos) return line;
  line.name = trim(std::string_view(trimmed).substr(0, equals));
  if (line.name.empty()) return line;
  line.kind = Line::Kind::kValue;
  line.value = unquoted(trim(std::string_view(trimmed).substr(equals + 1)));
  return line;
}

IniDocument IniDocument::parse(std::string_view text) {
  IniDocument document;
  document.lineEnd_ = firstLineEnd(text);
  for (const auto& raw : splitTaskListText(text)) document.lines_.push_back(classify(raw));
  return document;
}

// Errors count lines from 1. Blank lines and comments are allowed anywhere, even before the first
// section.
Result<IniDocument> IniDocument::parseStrict(std::string_view text) {
  IniDocument document = parse(text);
  bool inSection = false;
  for (size_t i = 0; i < document.lines_.size(); ++i) {
    const Line& line = document.lines_[i];
    const std::string where = "line " + std::to_string(i + 1) + ": ";
    switch (line.kind) {
      case Line::Kind::kSection:
        inSection = true;
        break;
      case Line::Kind::kValue:
        if (!inSection) return fail(where + "\"" + line.name + "\" comes before any [section]");
        break;
      case Line::Kind::kOther: {
        const std::string trimmed = trim(line.raw);
        if (!trimmed.empty() && !isComment(trimmed))
          return fail(where + "neither a [section] nor a key=value line");
        break;
      }
    }
  }
  return document;
}

// When a section name occurs twice, only the first block is found; keys in the second are neither
// read nor changed.
int IniDocument::findSection(std::string_view section) const {
  for (size_t i = 0; i < lines_.size(); ++i)
    if (lines_[i].kind == Line::Kind::kSection && equalsIgnoreCase(lines_[i].name, section))
      return static_cast<int>(i);
  return -1;
}

// The search stops at the next header, so a key of the same name in a later section is not
// returned.
int IniDocument::findKey(int header, std::string_view key) const {
  for (size_t i = static_cast<size_t>(header) + 1; i < lines_.size(); ++i) {
    if (lines_[i].kind == Line::Kind::kSection) break;
    if (lines_[i].kind == Line::Kind::kValue && equalsIgnoreCase(lines_[i].name, key))
      return static_cast<int>(i);
  }
  return -1;
}

bool IniDocument::hasSection(std::string_view section) const { return findSection(section) >= 0; }

std::optional<std::string> IniDocument::value(std::string_view section,
                                              std::string_view key) const {
  const int header = findSection(section);
  if (header < 0) return std::nullopt;
  const int at = findKey(header, key);
  if (at < 0) return std::nullopt;
  return lines_[static_cast<size_t>(at)].value;
}

std::string IniDocument::readString(std::string_view section, std::string_view key,
                                    std::string_view fallback) const {
  return value(section, key).value_or(std::string(fallback));
}

int IniDocument::readInteger(std::string_view section, std::string_view key, int fallback) const {
  const auto text = value(section, key);
  if (!text) return fallback;
  const auto number = parseWholeNumber(*text);
  // The range is checked before the narrowing cast: 3000000000 gives the fallback, not a wrapped
  // negative number.
  if (!number || *number < INT_MIN || *number > INT_MAX) return fallback;
  return static_cast<int>(*number);
}

bool IniDocument::readBool(std::string_view section, std::string_view key, bool fallback) const {
  // Any number but 0 reads as true; a missing value or one that is not a number gives the
  // fallback.
  return readInteger(section, key, fallback ? 1 : 0) != 0;
}

void IniDocument::writeString(std::string_view section, std::string_view key,
                              std::string_view value) {
  Line line;
  line.kind = Line::Kind::kValue;
  line.name = oneLine(key);
  line.value = oneLine(value);
  // A replaced line is written afresh as key=value, so the spacing, quotes and letter case of the
  // old line are not kept.
  line.raw = line.name + "=" + line.value;

  const int header = findSection(section);
  // A missing section is added at the end of the document, header first, so that the new key
  // belongs to it.
  if (header < 0) {
    Line head;
    head.kind = Line::Kind::kSection;
    head.name = oneLine(section);
    head.raw = "[" + head.name + "]";
    lines_.push_back(std::move(head));
    lines_.push_back(std::move(line));
    return;
  }
  if (const int at = findKey(header, key); at >= 0) {
    lines_[static_cast<size_t>(at)] = std::move(line);
    return;
  }
  // After the section's last value line, so blank lines and comments that
  // separate it from the next section stay where they are.
  size_t insertAt = static_cast<size_t>(header) + 1;
  // With the header at index 4, values at 5 and 6, a blank line at 7 and the next header at 8,
  // insertAt ends at 7. A section without values keeps 5, directly below its header.
  for (size_t i = insertAt; i < lines_.size() && lines_[i].kind != Line::Kind::kSection; ++i)
    if (lines_[i].kind == Line::Kind::kValue) insertAt = i + 1;
  lines_.insert(lines_.begin() + static_cast<long>(insertAt), std::move(line));
}

void IniDocument::writeInteger(std::string_view section, std::string_view key, int value) {
  writeString(section, key, std::to_string(value));
}

void IniDocument::writeBool(std::string_view section, std::string_view key, bool value) {
  writeString(section, key, value ? "1" : "0");
}

std::string IniDocument::text() const {
  std::string text;
  for (const auto& line : lines_) {
    text += line.raw;
    // The same line end follows every line, the last included, so a text that mixed several kinds
    // comes out with the first kind throughout.
    text += lineEnd_;
  }
  return text;
}

}  // namespace velmora
