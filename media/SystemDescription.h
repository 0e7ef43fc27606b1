#pragma once

// What the file information window tells about the system it runs on: the
// player's version and the operating system's name and release. The window
// reads them through this interface; tests give a fake.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class SystemDescription {
 public:
  virtual ~SystemDescription() = default;
  // The player's own version line ("MPlayer 1.5 (C) 2000-2023 MPlayer Team");
  // nullopt when it is not known.
  virtual std::optional<std::string> playerVersion() = 0;
  // The system's name and kernel release ("Debian GNU/Linux 12 (bookworm)
  // 6.1.0-18-amd64"); nullopt when neither is known.
  virtual std::optional<std::string> systemVersion() = 0;
};

// PRETTY_NAME of an os-release text (quotes and backslash escapes undone);
// "Linux", the value's documented default, when the text has none.
std::string osReleasePrettyName(std::string_view osRelease);

// The player's banner line in its output: the first line that starts with
// "MPlayer " (trailing blanks dropped); nullopt when there is none.
std::optional<std::string> playerVersionLine(std::string_view playerOutput);

// The system as Linux tells it. The player's version comes from the banner of
// the identification output (log.txt of the working directory), which every
// identified source leaves there, so nothing is started for it; the system's
// name from the first readable os-release file, the release from uname.
class LinuxSystemDescription final : public SystemDescription {
 public:
  using KernelRelease = std::function<std::optional<std::string>()>;

  explicit LinuxSystemDescription(std::string workDir,
                                  std::vector<std::string> osReleaseFiles = {"/etc/os-release",
                                                                             "/usr/lib/os-release"},
                                  KernelRelease kernelRelease = unameRelease);

  std::optional<std::string> playerVersion() override;
  std::optional<std::string> systemVersion() override;

  static std::optional<std::string> unameRelease();

 private:
  std::string workDir_;
  std::vector<std::string> osReleaseFiles_;
  KernelRelease kernelRelease_;
};

}  // namespace velmora
