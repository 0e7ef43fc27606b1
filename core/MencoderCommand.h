#pragma once

// The argument vector of one MEncoder call (without the program name), with
// the few edits the encoder wrapper makes to it. MEncoder's options are
// "-name value" pairs or lone flags; they may come before or after the
// source, and apply to the whole call either way. Option names are compared
// exactly, as MEncoder does.
//
// The source is the first argument that is not an option or an option's
// value: a path, or "-" for standard input (the DVD form pipes the title
// set's files through cat). An option not in the table of lone flags is
// taken to carry a value, which is true of every option the option texts
// use but the flags listed.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class MencoderCommand {
 public:
  explicit MencoderCommand(std::vector<std::string> args) : args_(std::move(args)) {}

  const std::vector<std::string>& args() const { return args_; }

  std::optional<std::string> source() const;
  bool readsStandardInput() const { return source() == "-"; }
  // Replaces the source (nothing when the call has none).
  void setSource(const std::string& path);

  bool hasOption(std::string_view name) const { return findOption(name).has_value(); }
  // The value of the last occurrence (MEncoder keeps the last one given).
  std::optional<std::string> optionValue(std::string_view name) const;

  // Removes every occurrence of the option and its value.
  void removeOption(std::string_view name);
  // Replaces the value of every occurrence.
  void setOptionValue(std::string_view name, const std::string& value);
  // Renames every occurrence, keeping its value.
  void renameOption(std::string_view from, const std::string& to);
  // Puts "-name value" in front of everything else.
  void prependOption(const std::string& name, const std::string& value);
  // Puts a lone flag ("-noskip") in front of everything else.
  void prependFlag(const std::string& name);

  static bool isLoneFlag(std::string_view name);

 private:
  // Indexes of the option names (not of values or the source), in order.
  std::vector<size_t> optionIndexes() const;
  std::optional<size_t> findOption(std::string_view name) const;  // last occurrence
  bool takesValue(size_t index) const;

  std::vector<std::string> args_;
};

}  // namespace velmora
