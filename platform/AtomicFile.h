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
// A link at `path` is replaced, never written through. `durable` false skips
// the flushes to the disk, for files of no worth after a crash (logs
// emptied for a run, a process record).
Status writeFileAtomically(const std::string& path, std::string_view bytes, mode_t mode = 0644,
                           bool durable = true);

}  // namespace velmora
