#pragma once

// Writing files in the freedesktop.org Desktop Entry format: application
// entries, desktop launchers and their actions. Values are escaped as the
// format requires, and command lines are quoted word by word, so that a
// program path holding blanks, quotes, "$" or "%" stays one safe argument.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// One argument of an Exec value: as it is when it needs no quoting, else in
// double quotes with '"', '`', '$' and '\' escaped by a backslash. "%" is not
// touched here (see desktopExecLine).
std::string desktopExecArgument(std::string_view argument);

// The Exec value running `words` (program first), each quoted as above, every
// literal "%" doubled, followed by the field codes `fieldCodes` ("%f" for
// the file the entry is opened with; "" for none).
std::string desktopExecLine(const std::vector<std::string>& words,
                            std::string_view fieldCodes = "");

// The value of `key` in group `group` of the Desktop Entry text `text`, its
// string escapes undone; nullopt when there is none. Localised variants
// ("Name[fr]") are other keys.
std::optional<std::string> desktopEntryValue(std::string_view text, std::string_view group,
                                             std::string_view key);

// The text of a Desktop Entry file, built group by group.
class DesktopEntryText {
 public:
  // Starts the group "[name]"; groups after the first are set apart by an
  // empty line.
  void group(std::string_view name);
  // "key=value" with the string escapes (backslash, line breaks, tabs).
  void add(std::string_view key, std::string_view value);
  // "key=a;b;" for a list value; a ";" inside an item is escaped.
  void addList(std::string_view key, const std::vector<std::string>& items);

  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

}  // namespace velmora
