/*
 * Builds one-line descriptions of the player and the operating system from small text files and
 * the kernel's answer. The parsers work on text alone, while the class methods find and read the
 * files and pass the content on. Nothing is cached, so the player's answer depends on the log
 * present in the working directory at the time of the call.
 */
#include "media/SystemDescription.h"

#include <sys/utsname.h>

#include <fstream>
#include <iterator>

#include "core/Text.h"
#include "media/CaseBlindFiles.h"
#include "platform/ScriptWriter.h"

namespace velmora {
namespace {

// Small system files only: a few kilobytes are plenty for both.
constexpr std::streamsize kMaxRead = 256 * 1024;

std::optional<std::string> readSmallFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text(static_cast<std::size_t>(kMaxRead), '\0');
  in.read(text.data(), kMaxRead);
  // gcount() is what was really read, so a short file loses its zero padding and a longer one is
  // cut at kMaxRead.
  text.resize(static_cast<std::size_t>(in.gcount()));
  return text;
}

// An os-release value: a shell-like word, quoted or not, with "\" escapes.
std::string unquote(std::string_view value) {
  std::string out;
  char quote = 0;
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    // Only the quote character that opened a section closes it; the other kind inside it is kept
    // as text. Thus "it's" in double quotes gives it's.
    if (quote == 0 && (c == '"' || c == '\'')) {
      quote = c;
    } else if (c == quote) {
      quote = 0;
    } else if (c == '\\' && quote != '\'' && i + 1 < value.size()) {
      out += value[++i];
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

std::string osReleasePrettyName(std::string_view osRelease) {
  for (const std::string& raw : split(osRelease, '\n')) {
    const std::string line = trim(raw);
    if (!startsWith(line, "PRETTY_NAME=")) continue;
    // 12 is the length of "PRETTY_NAME=". An empty or blank value is passed over and the search
    // goes on.
    const std::string name = trim(unquote(line.substr(12)));
    if (!name.empty()) return name;
  }
  return "Linux";
}

std::optional<std::string> playerVersionLine(std::string_view playerOutput) {
  for (const std::string& raw : split(playerOutput, '\n')) {
    if (!startsWith(raw, "MPlayer ")) continue;
    std::string line = raw;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    return line;
  }
  return std::nullopt;
}

LinuxSystemDescription::LinuxSystemDescription(std::string workDir,
                                               std::vector<std::string> osReleaseFiles,
                                               KernelRelease kernelRelease)
    : workDir_(std::move(workDir)),
      osReleaseFiles_(std::move(osReleaseFiles)),
      kernelRelease_(std::move(kernelRelease)) {}

std::optional<std::string> LinuxSystemDescription::playerVersion() {
  const std::string log = findFileIgnoringCase(workFilePath(workDir_, "log.txt"));
  if (log.empty()) return std::nullopt;
  const auto text = readSmallFile(log);
  return text ? playerVersionLine(*text) : std::nullopt;
}

std::optional<std::string> LinuxSystemDescription::systemVersion() {
  std::optional<std::string> name;
  for (const std::string& file : osReleaseFiles_) {
    if (auto text = readSmallFile(file)) {
      name = osReleasePrettyName(*text);
      // The first readable file decides even without a PRETTY_NAME line; the name is then "Linux"
      // and later files are not tried.
      break;
    }
  }
  // An empty kernelRelease_ counts as an unknown release, since calling it would throw.
  const std::optional<std::string> release = kernelRelease_ ? kernelRelease_() : std::nullopt;
  if (!name && !release) return std::nullopt;
  if (!release) return name;
  return name.value_or("Linux") + " " + *release;
}

std::optional<std::string> LinuxSystemDescription::unameRelease() {
  struct utsname names {};
  if (::uname(&names) != 0) return std::nullopt;
  return std::string(names.release);
}

}  // namespace velmora
