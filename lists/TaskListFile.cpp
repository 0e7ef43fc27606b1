/*
 * Converts task list text to lines and back, and stacks the reads on one another. readTaskList
 * drops the mark, splits the text and anchors relative paths; readCheckedTaskList then runs
 * checkTaskLines over the anchored result, and the variants returning plain lines discard the
 * notes. A failed step hands its error up and yields no lines.
 */
#include "lists/TaskListFile.h"

#include "core/TaskLine.h"
#include "platform/TextFile.h"

namespace velmora {

std::vector<std::string> splitTaskListText(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.emplace_back(text.substr(start, i - start));
    // CR LF is one line end; LF CR is two.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    // After CR LF, i already stands on the LF, so one step skips both: in "a\r\nb" i goes from 1
    // to 2 and the next line starts at 3.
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

Result<AnchoredLines> readTaskList(const std::string& path) {
  Result<std::string> text = readTextFile(path);
  if (!text) return text.takeError();
  // An editor's UTF-8 mark would become part of the first source's name.
  std::string_view body = *text;
  // Texts shorter than three bytes are fine, as substr cuts its count to what is there. body only
  // points into text, which must live until the split has copied the lines.
  if (body.substr(0, 3) == "\xEF\xBB\xBF") body.remove_prefix(3);
  const TaskListFolders folders = taskListFolders(path);
  std::vector<std::string> lines = splitTaskListText(body);
  // An empty opened folder means the path could not be made absolute, so the lines stay as
  // written, with no notes.
  if (folders.opened.empty()) return AnchoredLines{std::move(lines), {}};
  return anchorTaskListLines(lines, folders);
}

Result<std::vector<std::string>> readTaskListFile(const std::string& path) {
  Result<AnchoredLines> read = readTaskList(path);
  if (!read) return read.takeError();
  return std::move(read->lines);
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

Result<AnchoredLines> readCheckedTaskList(const std::string& path) {
  Result<AnchoredLines> read = readTaskList(path);
  if (!read) return read;
  // The check sees lines after anchoring, and its line numbers still fit the file because
  // anchoring keeps count and order.
  if (Status checked = checkTaskLines(read->lines); !checked)
    return fail("Task list \"" + path + "\", " + checked.error());
  return read;
}

Result<std::vector<std::string>> readCheckedTaskListFile(const std::string& path) {
  Result<AnchoredLines> read = readCheckedTaskList(path);
  if (!read) return read.takeError();
  return std::move(read->lines);
}

}  // namespace velmora
