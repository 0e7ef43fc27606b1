/*
 * Wraps Linux calls for disk space, child processes, /proc, launchers and file checks, and reports
 * failure through return values. Ending processes is the most involved path: the scope is resolved
 * once, then each listed pid must pass the owner, scope and name tests in turn before a signal is
 * sent. The functions keep no state between calls, so an answer holds for the moment of the call.
 */
#include "platform/SystemUtils.h"

#include <langinfo.h>
#include <locale.h>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>

#include "core/Sarouk.h"
#include "core/Text.h"
#include "platform/DesktopEntry.h"
#include "platform/ProcStat.h"

extern char** environ;

namespace velmora {
namespace {

bool exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

std::string readLink(const std::string& path) {
  char buf[PATH_MAX];
  ssize_t n = ::readlink(path.c_str(), buf, sizeof buf - 1);
  return n < 0 ? std::string() : std::string(buf, static_cast<size_t>(n));
}

std::string firstLine(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

std::string canonical(const std::string& path) {
  char buf[PATH_MAX];
  if (!::realpath(path.c_str(), buf)) return path;
  return buf;
}

bool ownedByMe(const std::string& dir) {
  struct stat st {};
  return ::stat(dir.c_str(), &st) == 0 && st.st_uid == ::getuid();
}

bool inScope(const std::string& dir, const ProcStat& info, const ProcessScope& scope,
             const std::string& workingDirectory) {
  if (scope.processGroup > 0 && info.group == scope.processGroup) return true;
  // workingDirectory must be resolved already, because the cwd link in /proc shows the real path
  // without symbolic links. The emptiness test matters: an unreadable link also reads as "" and
  // would otherwise match an unused scope.
  return !workingDirectory.empty() && readLink(dir + "/cwd") == workingDirectory;
}

bool nameMatches(const std::string& dir, std::string_view name) {
  // The kernel cuts comm to 15 characters, so a longer name is found only through the exe link;
  // comm in turn still works where that link cannot be read.
  return Sar_StringInString(firstLine(dir + "/comm"), name) ||
         Sar_StringInString(Sar_NomFichier(readLink(dir + "/exe")), name);
}

}  // namespace

std::optional<unsigned long long> freeSpaceBytes(std::string_view path) {
  if (path.empty() || path.front() != '/') return std::nullopt;
  std::string dir(path);
  // Climbs until something exists: if /data exists but /data/new does not, "/data/new/film.avi" is
  // measured at /data. A path cut down to nothing becomes "/", which exists and so ends the loop.
  while (!exists(dir)) {
    dir = Sar_ReductionChemin(dir);
    if (dir.empty()) dir.push_back('/');
  }
  struct statvfs fs {};
  if (::statvfs(dir.c_str(), &fs) != 0) return std::nullopt;
  const auto blocks = ::geteuid() == 0 ? fs.f_bfree : fs.f_bavail;
  // The block counts are in units of f_frsize, not f_bsize; both factors are widened before the
  // multiplication.
  return static_cast<unsigned long long>(blocks) * static_cast<unsigned long long>(fs.f_frsize);
}

long long Sar_EspaceLibreMo(std::string_view path) {
  const auto bytes = freeSpaceBytes(path);
  return bytes ? static_cast<long long>(*bytes / 1048576ULL) : 0;
}

std::string Sar_WindowsRep() { return "/usr/share/"; }

int Sar_ExecuteWait(const std::string& program, const std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  // A signal can interrupt the wait; without the retry the child's status would be lost and it
  // would stay unreaped.
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // Same convention as the shell: a child ended by SIGKILL (9) gives 137, as does a program that
  // exits with 137 itself.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

bool Sar_KillProcess(std::string_view name, const ProcessScope& scope) {
  if (name.empty()) return false;
  const std::string workingDirectory =
      scope.workingDirectory.empty() ? std::string() : canonical(scope.workingDirectory);
  if (scope.processGroup <= 0 && workingDirectory.empty()) return false;

  const auto pids = processIds();
  if (!pids) return false;
  bool ended = false;
  const pid_t self = ::getpid();
  for (pid_t pid : *pids) {
    if (pid == self) continue;
    const std::string dir = "/proc/" + std::to_string(pid);
    auto info = readProcStat(pid);
    if (!info || info->ended()) continue;
    if (!ownedByMe(dir) || !inScope(dir, *info, scope, workingDirectory)) continue;
    if (!nameMatches(dir, name)) continue;
    if (::kill(pid, scope.signal) == 0) ended = true;
  }
  return ended;
}

Status Sar_CreerRacourci(const std::string& target, const std::vector<std::string>& arguments,
                         const std::string& shortcutFile, const std::string& description,
                         const std::string& workingDirectory, const std::string& iconFile,
                         int /*iconIndex*/) {
  std::string file = shortcutFile;
  if (!endsWith(toLowerAscii(file), ".desktop")) file += ".desktop";
  std::vector<std::string> words{target};
  words.insert(words.end(), arguments.begin(), arguments.end());

  std::string name = Sar_NomFichier(file);
  // By now the name ends in ".desktop" in some letter case, so the last eight characters can be
  // cut without a search: "Film.DESKTOP" gives "Film".
  name.resize(name.size() - std::string_view(".desktop").size());
  DesktopEntryText entry;
  entry.group("Desktop Entry");
  entry.add("Type", "Application");
  entry.add("Version", "1.0");
  entry.add("Name", name);
  if (!description.empty()) entry.add("Comment", description);
  entry.add("Exec", desktopExecLine(words));
  if (!workingDirectory.empty()) entry.add("Path", workingDirectory);
  if (!iconFile.empty()) entry.add("Icon", iconFile);
  entry.add("Terminal", "false");
  const std::string& text = entry.text();

  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  // Closed before the check, so that an error met while flushing the buffer, such as a full disk,
  // is reported too.
  out.close();
  if (!out) return fail("Unable to write the launcher " + file);
  ::chmod(file.c_str(), 0755);
  return Status::success();
}

Status checkWritableFolder(const std::string& folder) {
  const std::string path = folder.empty() ? "." : folder;
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0)
    return fail("cannot write to " + path + ": the folder does not exist");
  if (!S_ISDIR(info.st_mode)) return fail("cannot write to " + path + ": it is not a folder");
  if (::access(path.c_str(), W_OK | X_OK) != 0)
    return fail("cannot write to " + path + ": " + std::strerror(errno));
  return Status::success();
}

std::string localeCodeset() {
  const locale_t user = ::newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
  if (user == static_cast<locale_t>(0)) return "";
  // Copied into a string before freelocale(), after which the returned pointer may no longer be
  // valid.
  const std::string codeset = ::nl_langinfo_l(CODESET, user);
  ::freelocale(user);
  return codeset;
}

bool isSameFile(const std::string& a, const std::string& b) {
  struct stat first {};
  struct stat second {};
  // Inode numbers are unique only within one device, so both must agree; if either stat fails the
  // answer is false.
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

}  // namespace velmora
