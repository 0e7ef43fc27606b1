/*
 * Deletes files left in a folder by processes that have ended, going by the process id in each
 * file's name. removeLeftFiles() gets the id from leftFileMaker(), asks processRuns() about it,
 * then checks owner and type before unlinking.
 */
#include "platform/LeftFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <charconv>

#include "platform/ProcStat.h"

namespace velmora {

std::optional<pid_t> leftFileMaker(std::string_view name, std::string_view prefix) {
  if (name.substr(0, prefix.size()) != prefix) return std::nullopt;
  name.remove_prefix(prefix.size());
  size_t digits = 0;
  while (digits < name.size() && std::isdigit(static_cast<unsigned char>(name[digits]))) ++digits;
  // With prefix "tmp-", "tmp-123.log" gives 123 but "tmp-123abc" gives nothing.
  if (digits == 0 || (digits < name.size() && name[digits] != '.' && name[digits] != '-'))
    return std::nullopt;
  pid_t pid = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + digits, pid);
  // Refuses ids too large for pid_t, and 0, which kill() would take as the caller's whole process
  // group.
  if (error != std::errc() || end != name.data() + digits || pid <= 0) return std::nullopt;
  return pid;
}

bool processRuns(pid_t pid) {
  // EPERM still means the process exists, under another user.
  if (::kill(pid, 0) != 0 && errno != EPERM) return false;
  const std::optional<ProcStat> stat = readProcStat(pid);
  // An unreadable stat counts as running, so the file is kept.
  return !stat || !stat->ended();
}

int removeLeftFiles(const std::string& folder, std::string_view prefix) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return 0;
  int removed = 0;
  const uid_t self = ::geteuid();
  while (const dirent* entry = ::readdir(dir)) {
    const std::optional<pid_t> maker = leftFileMaker(entry->d_name, prefix);
    if (!maker || *maker == ::getpid() || processRuns(*maker)) continue;
    struct stat info {};
    // A link is judged by its own owner, not its target's.
    if (::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (info.st_uid != self || !(S_ISREG(info.st_mode) || S_ISLNK(info.st_mode))) continue;
    if (::unlinkat(::dirfd(dir), entry->d_name, 0) == 0) ++removed;
  }
  ::closedir(dir);
  return removed;
}

}  // namespace velmora
