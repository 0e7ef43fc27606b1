/*
 * Reads and edits an argument vector in which an argument's role depends on the one before it.
 * Walks therefore start at the front and step over an option's value together with its name, with
 * the table of lone flags deciding which options have one. No positions are stored between calls:
 * each method works them out again from the current arguments, so an insertion or removal leaves
 * nothing stale.
 */
#include "core/MencoderCommand.h"

#include <algorithm>
#include <array>

namespace velmora {
namespace {

// A single "-" is not an option but the source name for standard input. A value such as "-0.5"
// would pass this test, so the walks must skip values before asking.
bool looksLikeOption(const std::string& arg) { return arg.size() > 1 && arg[0] == '-'; }

}  // namespace

// A flag missing from this table is taken to have a value, and the walks then swallow the argument
// after it, possibly the source. The array's size must grow with the list.
bool MencoderCommand::isLoneFlag(std::string_view name) {
  static constexpr std::array<std::string_view, 24> kFlags = {"-noodml",
                                                              "-nosound",
                                                              "-novideo",
                                                              "-utf8",
                                                              "-unicode",
                                                              "-flip-hebrew",
                                                              "-quiet",
                                                              "-really-quiet",
                                                              "-identify",
                                                              "-forceidx",
                                                              "-idx",
                                                              "-noidx",
                                                              "-noskip",
                                                              "-nocache",
                                                              "-noautosub",
                                                              "-ni",
                                                              "-nobps",
                                                              "-ass",
                                                              "-noass",
                                                              "-overlapsub",
                                                              "-nosub",
                                                              "-forcedsubsonly",
                                                              "-lavfdopts-help",
                                                              "-list-options"};
  return std::find(kFlags.begin(), kFlags.end(), name) != kFlags.end();
}

// `index` must be that of an option name. An option standing last has no value, whatever its kind.
bool MencoderCommand::takesValue(size_t index) const {
  return !isLoneFlag(args_[index]) && index + 1 < args_.size();
}

// "-ss 10 in.avi -nosound -o out.avi" gives 0, 3 and 4.
std::vector<size_t> MencoderCommand::optionIndexes() const {
  std::vector<size_t> found;
  for (size_t i = 0; i < args_.size(); ++i) {
    if (!looksLikeOption(args_[i])) continue;
    found.push_back(i);
    if (takesValue(i)) ++i;
  }
  return found;
}

// With "-o out.avi in.avi" the result is "in.avi", because "out.avi" is passed over as the value
// of "-o".
std::optional<std::string> MencoderCommand::source() const {
  for (size_t i = 0; i < args_.size(); ++i) {
    if (!looksLikeOption(args_[i])) return args_[i];
    if (takesValue(i)) ++i;
  }
  return std::nullopt;
}

void MencoderCommand::setSource(const std::string& path) {
  for (size_t i = 0; i < args_.size(); ++i) {
    if (!looksLikeOption(args_[i])) {
      args_[i] = path;
      return;
    }
    if (takesValue(i)) ++i;
  }
}

std::optional<size_t> MencoderCommand::findOption(std::string_view name) const {
  std::optional<size_t> last;
  for (size_t i : optionIndexes())
    if (args_[i] == name) last = i;
  return last;
}

std::optional<std::string> MencoderCommand::optionValue(std::string_view name) const {
  const auto at = findOption(name);
  // Empty both for an absent option and for one without a value; hasOption() tells the two apart.
  if (!at || !takesValue(*at)) return std::nullopt;
  return args_[*at + 1];
}

void MencoderCommand::removeOption(std::string_view name) {
  const auto indexes = optionIndexes();
  // Goes from the back, because an erase shifts only what follows it and the smaller indexes still
  // to be visited stay right.
  for (auto it = indexes.rbegin(); it != indexes.rend(); ++it) {
    if (args_[*it] != name) continue;
    const size_t count = takesValue(*it) ? 2 : 1;
    args_.erase(args_.begin() + static_cast<std::ptrdiff_t>(*it),
                args_.begin() + static_cast<std::ptrdiff_t>(*it + count));
  }
}

// Adds nothing when the option is absent; a caller that needs it there has to prepend it.
void MencoderCommand::setOptionValue(std::string_view name, const std::string& value) {
  for (size_t i : optionIndexes())
    if (args_[i] == name && takesValue(i)) args_[i + 1] = value;
}

// Both names must be of the same kind: behind a lone flag, the old value would be read as the
// source.
void MencoderCommand::renameOption(std::string_view from, const std::string& to) {
  for (size_t i : optionIndexes())
    if (args_[i] == from) args_[i] = to;
}

// At the front no earlier option can take the name as its value. An occurrence further back still
// wins in optionValue().
void MencoderCommand::prependOption(const std::string& name, const std::string& value) {
  args_.insert(args_.begin(), {name, value});
}

// The name must be in isLoneFlag()'s table, or the argument after it is taken for its value.
void MencoderCommand::prependFlag(const std::string& name) { args_.insert(args_.begin(), name); }

}  // namespace velmora
