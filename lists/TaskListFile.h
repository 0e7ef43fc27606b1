#pragma once

// Task list files (.vlm) and the pending queue file (velmoraTaches.txt): one
// task line per text line, each ended by CR LF, no header, no trailer.
//
// Reading accepts CR, LF or CR LF as line ends, mixed at will. Every line
// read becomes a task line, empty ones too: "a\r\nb\r\n" is two lines,
// "a\r\nb\r\n\r\n" three (the last empty), "a\r\nb" two, "" none. The plain
// read checks nothing, so a list that held a malformed line comes back the
// same; the checked read is for callers that will run the lines without the
// user having seen them (the command-line front end).

#include <string>
#include <string_view>
#include <vector>

#include "core/Result.h"
#include "lists/TaskListFolders.h"

namespace velmora {

// Splits a file's text into its lines, as described above.
std::vector<std::string> splitTaskListText(std::string_view text);
// The file text of `lines`: each followed by CR LF.
std::string taskListText(const std::vector<std::string>& lines);

// Reads every line of `path` (a UTF-8 mark at its start is dropped). A
// relative source or destination in a line is made absolute from the list's
// real folder, or from the folder it was opened in when only that one holds
// the source (lists/TaskListFolders.h); the notes say which where the two
// differ. Fails (naming the path and the cause) only when the file cannot
// be read.
Result<AnchoredLines> readTaskList(const std::string& path);
// The lines only.
Result<std::vector<std::string>> readTaskListFile(const std::string& path);

// Writes `lines` to `path` atomically (a failed write leaves the previous
// file as it was).
Status writeTaskListFile(const std::string& path, const std::vector<std::string>& lines);

// Checks that every line reads back as a task line. The error names the
// first bad line (from 1) and, through the task-line reader, the field and
// its value: "line 3: Task line, option group position 10 (...): ...".
Status checkTaskLines(const std::vector<std::string>& lines);

// readTaskList, then checkTaskLines: a list is taken whole or not at all.
Result<AnchoredLines> readCheckedTaskList(const std::string& path);
Result<std::vector<std::string>> readCheckedTaskListFile(const std::string& path);

}  // namespace velmora
