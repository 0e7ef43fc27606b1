/*
 * Converts between task list files and vectors of task lines. Reading splits the text and then
 * anchors relative paths to the list's folder; the checked variant adds a pass through the
 * task-line reader and gives back no lines if one fails.
 */
#include "lists/TaskListFile.h"

#include <filesystem>

#include "core/TaskLine.h"
#include "lists/TextFile.h"

namespace velmora {

// `start` marks the first character not yet in a line. For "a\r\nb" the CR at 1 yields "a", the LF
// is skipped, `start` becomes 3, and the rest yields "b".
std::vector<std::string> splitTaskListText(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.emplace_back(text.substr(start, i - start));
    // CR LF is one line end; LF CR is two.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  // Text after the last line end is a line of its own; a final line end
  // does not start an empty one.
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

std::string taskListText(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

Result<std::vector<std::string>> readTaskListFile(const std::string& path) {
  Result<std::string> text = readTextFile(path);
  if (!text) return text.takeError();
  std::error_code error;
  // The path is made absolute first because a bare "jobs.vlm" has an empty parent. If that fails,
  // the lines are returned with their paths as written.
  const std::string folder = std::filesystem::absolute(path, error).parent_path().string();
  std::vector<std::string> lines = splitTaskListText(*text);
  if (!error)
    for (std::string& line : lines) line = anchorTaskLinePaths(line, folder);
  return lines;
}

Status writeTaskListFile(const std::string& path, const std::vector<std::string>& lines) {
  return replaceTextFile(path, taskListText(lines));
}

Status checkTaskLines(const std::vector<std::string>& lines) {
  for (size_t i = 0; i < lines.size(); ++i) {
    const Result<TaskRecord> record = readTaskLine(lines[i]);
    if (!record) return fail("line " + std::to_string(i + 1) + ": " + record.error());
  }
  return Status::success();
}

// The check sees the lines after their paths were anchored, exactly as the caller will get them.
Result<std::vector<std::string>> readCheckedTaskListFile(const std::string& path) {
  Result<std::vector<std::string>> lines = readTaskListFile(path);
  if (!lines) return lines;
  if (Status checked = checkTaskLines(*lines); !checked)
    return fail("Task list \"" + path + "\", " + checked.error());
  return lines;
}

}  // namespace velmora
