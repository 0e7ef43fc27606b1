#pragma once

// The folders a task list's relative paths are read from. A list opened
// through a symbolic link has two: its real folder (where the link leads)
// and the folder it was opened in (the link's). A line's relative source is
// looked for in the real folder first, then in the folder it was opened in;
// its relative destination goes to the folder its source was found in. With
// one folder (no link on the way) nothing needs saying.

#include <string>
#include <vector>

namespace velmora {

struct TaskListFolders {
  std::string real;    // the folder of the list's real path
  std::string opened;  // the folder of the path as given, made absolute
  bool differ() const { return real != opened; }
};

// The folders of the list at `listPath` (relative to the current folder);
// both the opened one when the real path cannot be resolved.
TaskListFolders taskListFolders(const std::string& listPath);

struct AnchoredLines {
  std::vector<std::string> lines;
  // One line per task whose relative source was read from a folder of two,
  // or found in neither: "line 2: clip.mpg is read from /data (the list's
  // real folder)".
  std::vector<std::string> notes;
};

// Every line with its relative paths made absolute (anchorTaskLinePaths)
// from the folder chosen as above. A line that is not a task line is
// anchored to the real folder.
AnchoredLines anchorTaskListLines(const std::vector<std::string>& lines,
                                  const TaskListFolders& folders);

}  // namespace velmora
