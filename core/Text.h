#pragma once

// Small text helpers shared by every module. ASCII letter case only: the
// system compares device names, extensions and option texts, never prose.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

std::string replaceAll(std::string_view text, std::string_view from, std::string_view to);
// Replaces every occurrence of `from`, whatever its letter case.
std::string replaceAllIgnoreCase(std::string_view text, std::string_view from, std::string_view to);
std::string toLowerAscii(std::string_view text);
std::string toUpperAscii(std::string_view text);
bool equalsIgnoreCase(std::string_view a, std::string_view b);
bool containsIgnoreCase(std::string_view text, std::string_view part);
bool startsWith(std::string_view text, std::string_view prefix);
bool endsWith(std::string_view text, std::string_view suffix);
std::string trim(std::string_view text);  // blanks: space, tab, CR, LF

// Splits on every `sep` (empty parts kept).
std::vector<std::string> split(std::string_view text, char sep);

// Decimal whole number with an optional leading '-', nothing else (no blanks,
// no '+', no overflow past long long).
bool isWholeNumber(std::string_view text);
std::optional<long long> parseWholeNumber(std::string_view text);
// Non-empty run of digits only.
bool isDigits(std::string_view text);

}  // namespace velmora
