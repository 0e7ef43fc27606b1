/*
 * Finishes a checked task in two independent steps: the result is renamed to its final name, and
 * the task's line is cut from the head of the pending queue if it is still the one there.
 */
#include "platform/TaskEnd.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "core/JobFiles.h"
#include "core/TaskLine.h"
#include "platform/AtomicFile.h"
#include "platform/ScriptWriter.h"

namespace velmora {

Status putOutputInPlace(const std::string& partial, const std::string& output) {
  if (std::rename(partial.c_str(), output.c_str()) == 0) return Status::success();
  return fail("the checked file could not be renamed to the output: " +
              std::string(std::strerror(errno)));
}

void dropEndedTask(const std::string& workDir, const std::string& output) {
  if (workDir.empty()) return;
  const std::string path = workFilePath(workDir, "velmoraTaches.txt");
  std::ifstream in(path, std::ios::binary);
  if (!in) return;
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t end = text.find_first_of("\r\n");
  const Result<TaskRecord> first = readTaskLine(text.substr(0, end));
  if (!first || taskOutputPath(*first) != output) return;
  size_t next = end == std::string::npos ? text.size() : end + 1;
  // A CR LF pair counts as one line end: in "A\r\nB" end is 1, next goes from 2 to 3 and the rest
  // is "B". The bound is tested first because without a line end, end is npos and must not be used
  // as an index.
  if (next < text.size() && text[end] == '\r' && text[next] == '\n') ++next;
  const std::string rest = text.substr(next);
  if (rest.find_first_not_of("\r\n") == std::string::npos) {
    ::unlink(path.c_str());
    return;
  }
  (void)writeFileAtomically(path, rest);
}

}  // namespace velmora
