#pragma once

// An X server of a test's own (Xvfb through tests/support/x-session.sh),
// with xdotool to find the program's windows and click in them, for the
// tests that run the real window program on a real display.

#include <sys/types.h>

#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace velmora::test {

// A place in a window's client area, where a user clicks.
struct Place {
  int x, y;
};

class XServer {
 public:
  XServer();
  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  bool running() const { return !display_.empty() && sleeper_ > 0; }

  // The test's environment on this display, with the window program on xcb,
  // with `changes` made first ("NAME=value" sets, a bare "NAME" removes).
  std::vector<std::string> environment(const std::vector<std::string>& changes = {}) const;

  // What `command` (run by the shell on this display) printed.
  std::string x(const std::string& command) const;

  // The shown window whose title matches `pattern` (a regular expression).
  std::optional<std::string> window(const std::string& pattern) const;
  std::optional<std::string> waitForWindow(const std::string& pattern,
                                           std::chrono::milliseconds limit) const;
  std::string title(const std::string& id) const;
  // Left, top, width, height.
  std::array<int, 4> geometry(const std::string& id) const;
  void click(const std::string& id, Place place) const;
  // The window's picture into the PNG file `picture`.
  void grab(const std::string& id, const std::string& picture) const;

 private:
  pid_t xvfb_ = -1;
  pid_t sleeper_ = -1;
  std::string display_;
  std::string authority_;
};

}  // namespace velmora::test
