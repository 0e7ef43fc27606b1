#pragma once

// Files a process makes under a name that carries its id
// ("<prefix><pid>", then an end, "." or "-" and anything), so that what a
// process killed before its end (kill -9) leaves can be told and removed by
// a later one.

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// The maker's process id of `name` when it is "<prefix><pid>" followed by
// its end, a "." or a "-"; else nothing.
std::optional<pid_t> leftFileMaker(std::string_view name, std::string_view prefix);

// Whether process `pid` still runs (an ended one waiting to be reaped does
// not). Without /proc a process the kernel knows counts as running.
bool processRuns(pid_t pid);

// Removes from `folder` the files and links named by `prefix` whose maker's
// process is gone. A file whose process lives (its maker, or whatever got
// its id since), one of another user and anything that is not a regular
// file or a link is left alone; a link is removed, never what it points to.
// Returns how many went.
int removeLeftFiles(const std::string& folder, std::string_view prefix);

}  // namespace velmora
