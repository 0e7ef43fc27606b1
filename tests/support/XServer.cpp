/*
 * Starts a private X display in a child process and works the windows on it from outside, through
 * shell commands. The constructor learns the display, its authority file and a process id from one
 * line the session writes, and x() hands the first two to each command it runs. Windows are known
 * by the id text that window() and waitForWindow() return. A tool that fails shows only as empty
 * text, zeros or no picture, as its error output is dropped.
 */
#include "tests/support/XServer.h"

#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "core/ScriptDialect.h"
#include "core/Text.h"
#include "tests/support/CliProcess.h"
#include "tests/support/ProgramProcess.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/Wait.h"

namespace velmora::test {
namespace {

using namespace std::chrono_literals;

const ScriptDialect& sh = ScriptDialect::posix();

}  // namespace

XServer::XServer() {
  const std::string dir = makeTempDir("xvfb");
  const std::string ready = dir + "/ready";
  // $$ is the inner shell's own process id and exec lets sleep keep it, so the destructor can end
  // the session's command by that id.
  xvfb_ =
      spawnLogged({"sh", xSessionScript(), "sh", "-c",
                   "echo \"$DISPLAY $XAUTHORITY $$\" > " + sh.quote(ready) + "; exec sleep 600"},
                  dir + "/xvfb.log");
  waitUntil([&] { return !readFile(ready).empty(); }, 20s);
  // After a timeout the text is empty, the first read fails and the others change nothing:
  // sleeper_ stays -1 and running() is false.
  std::istringstream in(readFile(ready));
  in >> display_ >> authority_ >> sleeper_;
}

XServer::~XServer() {
  if (sleeper_ > 0) ::kill(sleeper_, SIGTERM);
  if (xvfb_ > 0) exitStatusWithin(xvfb_, 20s);
}

std::vector<std::string> XServer::environment(const std::vector<std::string>& changes) const {
  std::vector<std::string> env;
  for (const std::string& entry : environmentWith(changes)) {
    // Dropped even when `changes` set them: this display's own values, added below, must be the
    // only ones.
    if (entry.rfind("DISPLAY=", 0) == 0 || entry.rfind("XAUTHORITY=", 0) == 0 ||
        entry.rfind("QT_QPA_PLATFORM=", 0) == 0)
      continue;
    env.push_back(entry);
  }
  env.insert(env.end(), {"DISPLAY=" + display_, "XAUTHORITY=" + authority_, "QT_QPA_PLATFORM=xcb"});
  return env;
}

std::string XServer::x(const std::string& command) const {
  return shellOutput("DISPLAY=" + sh.quote(display_) + " XAUTHORITY=" + sh.quote(authority_) + " " +
                     command + " 2>/dev/null");
}

std::optional<std::string> XServer::window(const std::string& pattern) const {
  const std::string ids = trim(x("xdotool search --onlyvisible --name " + sh.quote(pattern)));
  if (ids.empty()) return std::nullopt;
  // One id a line, the last taken: "12\n34" gives "34". With a single id rfind gives npos, and
  // npos + 1 is 0, the whole text.
  return ids.substr(ids.rfind('\n') + 1);
}

std::optional<std::string> XServer::waitForWindow(const std::string& pattern,
                                                  std::chrono::milliseconds limit) const {
  std::optional<std::string> id;
  waitUntil([&] { return (id = window(pattern)).has_value(); }, limit, 50ms);
  return id;
}

std::string XServer::title(const std::string& id) const {
  return trim(x("xdotool getwindowname " + id));
}

std::array<int, 4> XServer::geometry(const std::string& id) const {
  std::array<int, 4> g{};
  for (const std::string& line : split(x("xdotool getwindowgeometry --shell " + id), '\n')) {
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = line.substr(0, eq);
    const int value = std::atoi(line.c_str() + eq + 1);
    if (key == "X") g[0] = value;
    if (key == "Y") g[1] = value;
    if (key == "WIDTH") g[2] = value;
    if (key == "HEIGHT") g[3] = value;
  }
  return g;
}

void XServer::click(const std::string& id, Place place) const {
  const auto g = geometry(id);
  x("xdotool mousemove --sync " + std::to_string(g[0] + place.x) + " " +
    std::to_string(g[1] + place.y) + " click 1");
}

void XServer::grab(const std::string& id, const std::string& picture) const {
  const auto g = geometry(id);
  // A grab that fails then leaves no file, not an earlier picture.
  std::remove(picture.c_str());
  x("ffmpeg -loglevel error -y -f x11grab -video_size " + std::to_string(g[2]) + "x" +
    std::to_string(g[3]) + " -i " +
    sh.quote(display_ + "+" + std::to_string(g[0]) + "," + std::to_string(g[1])) + " -frames:v 1 " +
    sh.quote(picture));
}

}  // namespace velmora::test
