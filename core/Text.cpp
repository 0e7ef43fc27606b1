/*
 * Provides the text helpers that the task line code builds on: replacing, comparing, trimming,
 * splitting and number checks. They take views, keep no state and return new strings or values.
 * Case handling changes only the ASCII letters A to Z, independent of the locale, and leaves other
 * bytes, such as those of UTF-8 letters, untouched.
 */
#include "core/Text.h"

#include <charconv>

namespace velmora {
namespace {

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
char upperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

std::string replaceAll(std::string_view text, std::string_view from, std::string_view to) {
  // An empty `from` is found at every position without moving `pos` forward, so the loop would
  // never end.
  if (from.empty()) return std::string(text);
  std::string out;
  size_t pos = 0;
  while (true) {
    size_t hit = text.find(from, pos);
    if (hit == std::string_view::npos) break;
    out.append(text.substr(pos, hit - pos));
    out.append(to);
    // The search resumes behind the match in the source text, so inserted text is not searched
    // again: replacing "aa" with "b" in "aaa" gives "ba".
    pos = hit + from.size();
  }
  out.append(text.substr(pos));
  return out;
}

std::string replaceAllIgnoreCase(std::string_view text, std::string_view from,
                                 std::string_view to) {
  if (from.empty()) return std::string(text);
  // Lowering ASCII letters keeps the length, so a position found in the lowered copy is valid in
  // `text`, from which the unmatched parts are copied in their own case.
  const std::string lowText = toLowerAscii(text);
  const std::string lowFrom = toLowerAscii(from);
  std::string out;
  size_t pos = 0;
  while (true) {
    size_t hit = lowText.find(lowFrom, pos);
    if (hit == std::string::npos) break;
    out.append(text.substr(pos, hit - pos));
    out.append(to);
    pos = hit + from.size();
  }
  out.append(text.substr(pos));
  return out;
}

std::string toLowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = lowerAscii(c);
  return out;
}

std::string toUpperAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = upperAscii(c);
  return out;
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
  return true;
}

bool containsIgnoreCase(std::string_view text, std::string_view part) {
  return toLowerAscii(text).find(toLowerAscii(part)) != std::string::npos;
}

bool startsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

bool endsWith(std::string_view text, std::string_view suffix) {
  // The size test must come first: the unsigned subtraction would wrap for a shorter text, and
  // substr would throw.
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

std::string trim(std::string_view text) {
  const char* blanks = " \t\r\n";
  size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return "";
  size_t last = text.find_last_not_of(blanks);
  return std::string(text.substr(first, last - first + 1));
}

std::vector<std::string> split(std::string_view text, char sep) {
  std::vector<std::string> parts;
  size_t pos = 0;
  while (true) {
    size_t hit = text.find(sep, pos);
    if (hit == std::string_view::npos) {
      // The rest after the last separator is a part even when empty: "a," gives "a" and "", and
      // empty text gives one empty part.
      parts.emplace_back(text.substr(pos));
      return parts;
    }
    parts.emplace_back(text.substr(pos, hit - pos));
    pos = hit + 1;
  }
}

bool isDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

bool isWholeNumber(std::string_view text) { return parseWholeNumber(text).has_value(); }

std::optional<long long> parseWholeNumber(std::string_view text) {
  std::string_view digits = text;
  if (!digits.empty() && digits.front() == '-') digits.remove_prefix(1);
  if (!isDigits(digits)) return std::nullopt;
  long long value = 0;
  // Reads from `text`, sign included; `digits` served only for the check. 9223372036854775808 is
  // one past the maximum, so from_chars reports an error and the result is empty.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace velmora
