#include "core/TwoPassLog.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "core/Text.h"

namespace velmora {
namespace {

constexpr std::string_view kInputField = "in:";

// Where one entry's input number is written in the log, and its value.
struct InputNumber {
  size_t offset = 0;
  size_t length = 0;
  long long value = 0;
};

bool isBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// The input number of the entry that starts at `start`; nullopt when the
// entry does not begin with "in:<digits>" followed by a blank.
std::optional<InputNumber> readInputNumber(std::string_view log, size_t start, size_t end) {
  while (start < end && isBlank(log[start])) ++start;
  const std::string_view entry = log.substr(start, end - start);
  if (!startsWith(entry, kInputField)) return std::nullopt;
  size_t digits = kInputField.size();
  while (digits < entry.size() && std::isdigit(static_cast<unsigned char>(entry[digits]))) ++digits;
  if (digits < entry.size() && !isBlank(entry[digits])) return std::nullopt;
  const auto value =
      parseWholeNumber(entry.substr(kInputField.size(), digits - kInputField.size()));
  if (!value || digits == kInputField.size()) return std::nullopt;
  return InputNumber{start + kInputField.size(), digits - kInputField.size(), *value};
}

// Every entry's input number in the order of the log; nullopt when an entry
// is not of the expected form. What follows the last ";" may only be blank.
std::optional<std::vector<InputNumber>> readInputNumbers(std::string_view log) {
  std::vector<InputNumber> numbers;
  size_t start = 0;
  for (size_t end = log.find(';'); end != std::string_view::npos;
       start = end + 1, end = log.find(';', start)) {
    auto number = readInputNumber(log, start, end);
    if (!number) return std::nullopt;
    numbers.push_back(*number);
  }
  if (trim(log.substr(start)) != "") return std::nullopt;
  return numbers;
}

bool hasPassTwoOrLater(const std::string& lavcOpts) {
  for (const std::string& item : split(lavcOpts, ':'))
    if (item == "vpass=2" || item == "vpass=3") return true;
  return false;
}

}  // namespace

std::optional<std::string> lavcPassLogToRead(const MencoderCommand& command) {
  if (command.optionValue("-ovc") != "lavc") return std::nullopt;
  if (!hasPassTwoOrLater(command.optionValue("-lavcopts").value_or(""))) return std::nullopt;
  return command.optionValue("-passlogfile").value_or("divx2pass.log");
}

std::optional<RenumberedLog> closeInputNumberGaps(std::string_view log) {
  const auto numbers = readInputNumbers(log);
  if (!numbers || numbers->empty()) return std::nullopt;
  std::vector<long long> sorted;
  for (const auto& n : *numbers) sorted.push_back(n.value);
  std::sort(sorted.begin(), sorted.end());
  if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) return std::nullopt;
  const long long count = static_cast<long long>(sorted.size());
  if (sorted.back() == count - 1) return std::nullopt;  // 0 .. count-1: no gap

  RenumberedLog out;
  out.gaps = sorted.back() + 1 - count;
  size_t copied = 0;
  for (const auto& n : *numbers) {
    const auto rank = std::lower_bound(sorted.begin(), sorted.end(), n.value) - sorted.begin();
    out.text.append(log.substr(copied, n.offset - copied));
    out.text += std::to_string(rank);
    copied = n.offset + n.length;
  }
  out.text.append(log.substr(copied));
  return out;
}

std::string renumberedLogNote(const std::string& path, long long gaps) {
  return "first pass log " + path + " numbered again without its " + std::to_string(gaps) + " gap" +
         (gaps == 1 ? "" : "s") +
         " (frames repeated by harddup and refused by the encoder; a gap aborts this pass)";
}

}  // namespace velmora
