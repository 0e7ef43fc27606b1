#pragma once

// The user's own folder below the system temporary directory, used as the
// default working directory.
//
// The working directory holds programs that are run from it and scripts that
// are executed, so it must not be the shared temporary directory itself, where
// any user could put a file of the same name first. The folder
// "<systemTemp>/velmora-<uid>" is made with mode 0700 when missing. An existing
// one is used only if it is a real folder (not a link) owned by `uid`; its
// mode is then brought back to 0700. Anything else is refused with a message
// naming the folder and the reason.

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

}  // namespace velmora
