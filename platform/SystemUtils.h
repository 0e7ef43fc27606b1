#pragma once

// The system-facing utilities of the Sar_ family: free disk space, the system
// data directory, starting a program and waiting for it, ending the run's
// processes by name, and desktop launchers. The pure text functions of the
// family are in core/Sarouk.h.

#include <sys/types.h>

#include <csignal>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Result.h"

namespace velmora {

// Free space available to this user, in MB (bytes div 1,048,576), on the file
// system that holds `path`. A path that does not exist yet is measured at its
// nearest existing parent. 0 when it cannot be measured: an empty or relative
// path (a Windows-style "C:\..." or "\\server" path included) or a failing
// statvfs.
long long Sar_EspaceLibreMo(std::string_view path);

// The same in bytes; nullopt when it cannot be measured. "Available to this
// user": the blocks kept back for the superuser count only for the
// superuser, who may fill them.
std::optional<unsigned long long> freeSpaceBytes(std::string_view path);

// The system's shared data directory, "/usr/share/", ending in "/". It takes
// the place of the Windows directory for the callers that looked there for
// system resources (the fallback subtitle fonts live under "fonts/" here).
std::string Sar_WindowsRep();

// Success when `folder` exists and this user may create files in it;
// otherwise "cannot write to <folder>: <why>" ("" counts as the current
// folder).
Status checkWritableFolder(const std::string& folder);

// The character set of the user's locale (LC_ALL, LC_CTYPE, LANG), as the
// C library names it ("UTF-8", "ISO-8859-1", "ANSI_X3.4-1968" for plain
// ASCII). The process's own locale is left as it is.
std::string localeCodeset();

// Starts `program` with the argument vector `args` (argv[1..], each passed
// as is, never through a shell) and waits for it to end. A program name
// without "/" is searched in PATH. The current directory and environment are
// inherited. Returns the exit status, 128 + N when ended by signal N, or -1
// at once when the program could not be started.
int Sar_ExecuteWait(const std::string& program, const std::vector<std::string>& args);

// Which processes Sar_KillProcess may end: only those of the current run, so
// that a process the user started elsewhere under the same name is never
// touched. A process belongs to the run when it is in `processGroup` (the
// step runner's group; 0 = not used) or when its current directory is
// `workingDirectory` (the run's private working directory; "" = not used).
// With neither set, nothing belongs to the run.
struct ProcessScope {
  pid_t processGroup = 0;
  std::string workingDirectory;
  // SIGKILL by default: stopping a run must end the encoder at once and
  // unconditionally (an encoder given SIGTERM may go on writing its index for a
  // while, and the run is being abandoned anyway).
  int signal = SIGKILL;
};

// Ends every process of `scope` (this process excepted; zombies and other
// users' processes skipped) whose executable name (/proc comm or the base
// name of /proc exe) contains `name`, letter case significant. True when at
// least one was signalled. An empty `name` ends nothing.
bool Sar_KillProcess(std::string_view name, const ProcessScope& scope);

// Writes a freedesktop launcher (Desktop Entry, Type=Application) to
// `shortcutFile`, ".desktop" appended unless it already ends so (any letter
// case): Exec is `target` then `arguments`, each quoted as the Desktop Entry
// rules require; Path is `workingDirectory` when given; Icon is `iconFile`
// when given (an icon index has no meaning for launchers and is ignored);
// Name is the launcher's file name without ".desktop", Comment the
// description. The file is made executable, as desktops require of trusted
// launchers. Fails when the file cannot be written.
Status Sar_CreerRacourci(const std::string& target, const std::vector<std::string>& arguments,
                         const std::string& shortcutFile, const std::string& description,
                         const std::string& workingDirectory, const std::string& iconFile,
                         int iconIndex);

// Whether `a` and `b` name the same existing file (the same device and
// inode, links followed): a hard link or another spelling of a path counts.
bool isSameFile(const std::string& a, const std::string& b);

}  // namespace velmora
