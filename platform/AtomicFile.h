#pragma once

// Replacing a file's whole content so that a reader (or a crash) sees either
// the old content or the new one, never a truncated mix: the bytes go to a
// temporary file in the same folder, are flushed to the disk, and the
// temporary file is renamed over the target.

#include <sys/types.h>
#include <string>
#include <string_view>

#include "core/Result.h"

namespace velmora {

// Writes `bytes` to `path` atomically with permission bits `mode` (not
// reduced by the umask). On failure the target is unchanged and no
// temporary file is left behind; the message names the path and the cause.
Status writeFileAtomically(const std::string& path, std::string_view bytes, mode_t mode = 0644);

}  // namespace velmora
