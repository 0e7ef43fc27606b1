/*
 * Recognises the task list files of one working directory and moves an unfinished list out of the
 * way before a new one is written. setAside tries numbered names in turn and relies on the file
 * system to refuse a taken one, so no separate existence test is needed. holds accepts the same
 * names that setAside produces, so the two must change together.
 */
#include "jobs/PendingQueue.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/ScriptWriter.h"
#include "platform/SystemUtils.h"

namespace velmora {
namespace {

constexpr int kMaxKept = 1000;

std::string keptName(int number) { return "velmoraTaches-" + std::to_string(number) + ".txt"; }

}  // namespace

std::string PendingQueue::path() const { return workFilePath(workDir_, "velmoraTaches.txt"); }

bool PendingQueue::holds(const std::string& list) const {
  const std::size_t slash = list.find_last_of('/');
  // The slash stays in the folder part, so a list directly under the root gives "/" and not an
  // empty name.
  const std::string folder = slash == std::string::npos ? "." : list.substr(0, slash + 1);
  const std::string name = list.substr(slash == std::string::npos ? 0 : slash + 1);
  if (!isSameFile(folder, workDir_)) return false;
  if (name == "velmoraTaches.txt") return true;
  const std::string prefix = "velmoraTaches-";
  const std::string suffix = ".txt";
  // The length test demands at least one character between prefix and suffix:
  // "velmoraTaches-12.txt" passes, "velmoraTaches-.txt" does not.
  if (name.size() <= prefix.size() + suffix.size() || name.rfind(prefix, 0) != 0 ||
      name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
    return false;
  const std::string number =
      name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
  return number.find_first_not_of("0123456789") == std::string::npos;
}

Result<std::string> PendingQueue::setAside() const {
  const std::string queue = path();
  struct stat info {};
  // lstat does not follow a symbolic link, so a link at this name is itself removed below and its
  // target stays untouched.
  if (::lstat(queue.c_str(), &info) != 0) return std::string();
  if (!S_ISREG(info.st_mode) || info.st_size == 0) {
    ::unlink(queue.c_str());
    return std::string();
  }
  for (int number = 1; number <= kMaxKept; ++number) {
    const std::string kept = workFilePath(workDir_, keptName(number));
    // A hard link then an unlink: never replaces a file at the new name.
    if (::link(queue.c_str(), kept.c_str()) == 0) {
      ::unlink(queue.c_str());
      return kept;
    }
    // Only a taken name is worth another number; other errors end the search at once.
    if (errno != EEXIST)
      return fail("The pending tasks in " + queue + " could not be kept as " + kept + ": " +
                  std::strerror(errno));
  }
  return fail("The pending tasks in " + queue + " could not be kept: too many kept task lists");
}

}  // namespace velmora
