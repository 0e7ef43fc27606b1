#pragma once

// An initialisation file held as its lines, for reading values and for
// updating some of them while every other line stays as it was.
//
//   [Section]
//   Key=Value
//
// Sections and keys are matched without regard to letter case; blanks around
// names and values are ignored, and one pair of matching quotes around a
// value is removed. When a section or key occurs twice, the first one counts.
// Lines that are neither (comments starting with ";" or "#", blank lines,
// anything else) are kept and otherwise ignored by the lenient reader.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Result.h"

namespace velmora {

class IniDocument {
 public:
  // Never fails: whatever is not a section or a key line is ignored.
  static IniDocument parse(std::string_view text);
  // Fails, naming the line (from 1), on a line that is neither blank, a
  // comment, a section header "[name]" nor "key=value" with a non-empty key,
  // and on a key line before the first section.
  static Result<IniDocument> parseStrict(std::string_view text);

  bool hasSection(std::string_view section) const;
  // The value as written (blanks and quotes removed), or nothing when the
  // section or the key is missing.
  std::optional<std::string> value(std::string_view section, std::string_view key) const;

  // The value, or `fallback` when the key is missing.
  std::string readString(std::string_view section, std::string_view key,
                         std::string_view fallback) const;
  // A decimal whole number (optional "-") that fits an int, or `fallback`
  // when the key is missing or holds anything else.
  int readInteger(std::string_view section, std::string_view key, int fallback) const;
  // True for any whole number other than 0; `fallback` as above.
  bool readBool(std::string_view section, std::string_view key, bool fallback) const;

  // Replaces the first line of `key` in the first `section`, or adds the key
  // after the section's last value line, or adds the section at the end.
  // CR and LF inside `value` become blanks, so a value stays one line.
  void writeString(std::string_view section, std::string_view key, std::string_view value);
  void writeInteger(std::string_view section, std::string_view key, int value);
  void writeBool(std::string_view section, std::string_view key, bool value);  // 1 or 0

  // The file text. Lines end as the parsed text's first line did (CR LF
  // for a new document).
  std::string text() const;

 private:
  struct Line {
    enum class Kind { kOther, kSection, kValue } kind = Kind::kOther;
    std::string raw;   // the line as it stands in the file
    std::string name;  // section name or key, blanks removed
    std::string value;
  };

  static Line classify(std::string_view raw);
  // Index of the first header of `section`, or -1.
  int findSection(std::string_view section) const;
  // Index of `key` in the section starting at `header`, or -1.
  int findKey(int header, std::string_view key) const;

  std::vector<Line> lines_;
  std::string lineEnd_ = "\r\n";
};

}  // namespace velmora
