#pragma once

// What the window program was started with. Only the first argument counts,
// apart from the file that follows "-play":
//   - none: a normal start;
//   - a settings file: the first argument contains ".vlms" or ".vl~";
//   - a task list: it contains ".vlm" (and is not a settings file);
//   - "-play" FILE: play FILE and end, without a main window;
//   - anything else: a video file to encode.
// The tests are substring tests, as file associations and shortcuts pass
// names such as "/home/u/Presets.vlms" or "C:\Lists\todo.vlm".

#include <string>
#include <vector>

namespace velmora {

struct StartArguments {
  enum class Kind { None, SettingsFile, TaskList, Play, Source };
  Kind kind = Kind::None;
  // The first argument ("" when none); for Play, the file after "-play"
  // ("" when it is missing).
  std::string path;
  // The first argument as given ("-play" for Play).
  std::string first;
};

// `arguments` without the program name.
StartArguments classifyStartArguments(const std::vector<std::string>& arguments);

}  // namespace velmora
