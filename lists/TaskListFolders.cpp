/*
 * Chooses, line by line, the folder that a list's relative paths are resolved from.
 * taskListFolders derives two candidates from the list's path, and anchorTaskListLines tries the
 * real one first, then the opened one, by anchoring the line and looking for its source on disk.
 * Each input line gives one output line at the same position, so the numbers in the notes match
 * the list.
 */
#include "lists/TaskListFolders.h"

#include <climits>
#include <cstdlib>
#include <filesystem>

#include "core/TaskLine.h"
#include "media/TaskSourceFiles.h"

namespace velmora {
namespace {

// The source a line names before anchoring, when it is relative.
std::string relativeSource(const std::string& line) {
  const Result<TaskRecord> task = readTaskLine(line);
  // An empty result covers a malformed line, a missing source and an absolute one; for all three
  // the caller skips the search.
  if (!task || task->source.empty() || task->source.front() == '/') return "";
  return task->source;
}

bool sourceFound(const std::string& anchored) {
  const Result<TaskRecord> task = readTaskLine(anchored);
  return task && !findTaskSource(*task).empty();
}

}  // namespace

TaskListFolders taskListFolders(const std::string& listPath) {
  std::error_code error;
  const std::filesystem::path opened = std::filesystem::absolute(listPath, error);
  TaskListFolders folders;
  // Normalising works on the text alone and follows no link, so a linked list keeps the link's
  // folder here, while realpath below resolves it.
  folders.opened = error ? std::string() : opened.lexically_normal().parent_path().string();
  char real[PATH_MAX];
  folders.real = ::realpath(listPath.c_str(), real)
                     ? std::filesystem::path(real).parent_path().string()
                     : folders.opened;
  return folders;
}

AnchoredLines anchorTaskListLines(const std::vector<std::string>& lines,
                                  const TaskListFolders& folders) {
  AnchoredLines out;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string fromReal = anchorTaskLinePaths(lines[i], folders.real);
    // Read from the original line, since anchoring would already have made the source absolute.
    // With a single folder it stays empty, which avoids both the disk lookup and the note.
    const std::string source = folders.differ() ? relativeSource(lines[i]) : "";
    if (source.empty() || sourceFound(fromReal)) {
      if (!source.empty())
        out.notes.push_back("line " + std::to_string(i + 1) + ": " + source + " is read from " +
                            folders.real + " (the list's real folder)");
      out.lines.push_back(std::move(fromReal));
      continue;
    }
    // Anchoring the whole line again takes a relative destination along to the opened folder.
    std::string fromOpened = anchorTaskLinePaths(lines[i], folders.opened);
    if (sourceFound(fromOpened)) {
      out.notes.push_back("line " + std::to_string(i + 1) + ": " + source + " is read from " +
                          folders.opened + " (the folder the list was opened in; it is not in " +
                          folders.real + ", the list's real folder)");
      out.lines.push_back(std::move(fromOpened));
      continue;
    }
    out.notes.push_back("line " + std::to_string(i + 1) + ": " + source + " is in neither " +
                        folders.real + " (the list's real folder) nor " + folders.opened +
                        " (the folder it was opened in)");
    // A line whose source is in neither folder is kept, anchored to the real one.
    out.lines.push_back(std::move(fromReal));
  }
  return out;
}

}  // namespace velmora
