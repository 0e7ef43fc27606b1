#pragma once

// Whole-file reading for the list and settings files. Texts are kept as
// bytes: the files are in the system's code page, which is UTF-8 here.

#include <string>

#include "core/Result.h"

namespace velmora {

// The bytes of the regular file `path` (following links). Fails, naming the
// path and the cause, when it is missing, not a regular file, unreadable or
// larger than `maxBytes` (a list or settings file is small; a mistaken path
// to a film must not be loaded into memory).
Result<std::string> readTextFile(const std::string& path, long long maxBytes = 64LL * 1024 * 1024);

// Writes `bytes` over `path` atomically. When `path` is a symbolic link its
// target is replaced, not the link, and an existing file keeps its
// permission bits. Fails naming the path and the cause.
Status replaceTextFile(const std::string& path, const std::string& bytes);

}  // namespace velmora
