/*
 * Converts between plain strings and the Desktop Entry format's two layers of escaping. Exec words
 * are quoted first, and DesktopEntryText::add then applies the string escapes to the whole line,
 * so backslashes from quoting are doubled: the word a$b becomes "a\$b" and is stored as "a\\$b".
 * Reading a value undoes only the string escapes, not the Exec quoting.
 */
#include "platform/DesktopEntry.h"

#include "core/Text.h"

namespace velmora {
namespace {

std::string escapeValue(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (char c : value) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string unescapeValue(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (size_t i = 0; i < value.size(); ++i) {
    // A backslash at the very end has nothing to escape and is kept as it is.
    if (value[i] != '\\' || i + 1 == value.size()) {
      out += value[i];
      continue;
    }
    switch (value[++i]) {
      case 's':
        out += ' ';
        break;
      case 'n':
        out += '\n';
        break;
      case 't':
        out += '\t';
        break;
      case 'r':
        out += '\r';
        break;
      case '\\':
        out += '\\';
        break;
      default:  // an escape the format does not define: kept as written
        out += '\\';
        out += value[i];
    }
  }
  return out;
}

}  // namespace

std::optional<std::string> desktopEntryValue(std::string_view text, std::string_view group,
                                             std::string_view key) {
  bool inGroup = false;
  for (const std::string& raw : split(text, '\n')) {
    const std::string line = trim(raw);
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == '[') {
      // The whole header must match: "Desktop Entry" has 13 characters, so its line has exactly
      // 15. Any other header ends the group.
      inGroup = line.size() == group.size() + 2 && line.back() == ']' &&
                std::string_view(line).substr(1, group.size()) == group;
      continue;
    }
    const size_t equals = line.find('=');
    if (!inGroup || equals == std::string::npos) continue;
    // The first match wins. Trimming comes before unescaping, so a leading blank written as "\s"
    // survives.
    if (trim(std::string_view(line).substr(0, equals)) == key)
      return unescapeValue(trim(std::string_view(line).substr(equals + 1)));
  }
  return std::nullopt;
}

std::string desktopExecArgument(std::string_view argument) {
  constexpr std::string_view kReserved = " \t\n\"'\\><~|&;$*?#()`";
  // An empty argument is quoted too, as "", or it would vanish from the command line.
  if (!argument.empty() && argument.find_first_of(kReserved) == std::string_view::npos)
    return std::string(argument);
  std::string quoted = "\"";
  for (char c : argument) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

std::string desktopExecLine(const std::vector<std::string>& words, std::string_view fieldCodes) {
  std::string line;
  for (const std::string& word : words) {
    if (!line.empty()) line += ' ';
    line += desktopExecArgument(word);
  }
  // Done before the field codes are appended, so a literal "50%" becomes "50%%" while "%f" keeps
  // its meaning.
  line = replaceAll(line, "%", "%%");  // a single "%" starts a field code
  if (!fieldCodes.empty()) line.append(1, ' ').append(fieldCodes);
  return line;
}

void DesktopEntryText::group(std::string_view name) {
  if (!text_.empty()) text_ += '\n';
  text_.append(1, '[').append(name).append("]\n");
}

void DesktopEntryText::add(std::string_view key, std::string_view value) {
  text_.append(key).append(1, '=').append(escapeValue(value)).append(1, '\n');
}

void DesktopEntryText::addList(std::string_view key, const std::vector<std::string>& items) {
  std::string value;
  // The string escapes come first; otherwise the backslash put before ";" would be doubled. The
  // item "a;b" is stored as "a\;b;".
  for (const std::string& item : items) value += replaceAll(escapeValue(item), ";", "\\;") + ";";
  text_.append(key).append(1, '=').append(value).append(1, '\n');
}

}  // namespace velmora
