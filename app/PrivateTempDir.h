#pragma once

// The user's own folder below the system temporary directory, used as the
// default working directory.
//
// The working directory holds programs that are run from it and scripts that
// are executed, so it must not be the shared temporary directory itself, where
// any user could put a file of the same name first. The folder
// "<systemTemp>/velmora-<uid>" is made with mode 0700 when missing, and an
// existing one is used only when it passes the checks of
// platform/PrivateFolder.h; otherwise the message names the folder and the
// reason.

#include <sys/types.h>
#include <string>

#include "core/Result.h"

namespace velmora {

// "<systemTemp>/velmora-<uid>/" (with the trailing "/"), made or checked as
// above.
Result<std::string> openPrivateTempDir(const std::string& systemTemp, uid_t uid);

// The path openPrivateTempDir() would use, without touching the disk; no
// trailing "/".
std::string privateTempDirPath(const std::string& systemTemp, uid_t uid);

// A fresh folder "<systemTemp>/velmora-<uid>-XXXXXX/" of its own, for when the
// usual one is refused, or for a process that must not share it.
Result<std::string> openFreshTempDir(const std::string& systemTemp, uid_t uid);

}  // namespace velmora
