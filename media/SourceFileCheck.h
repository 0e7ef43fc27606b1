#pragma once

// The checks a source passes before the player is asked about it or a task
// reads it, each refusal naming the file: it exists, it is a regular file
// (a folder is named as one), this user can read it, and it holds more than
// zero bytes (platform/ZeroFilled.h), which the player would take for a DV
// stream after reading all of it.

#include <string>

#include "core/Result.h"

namespace velmora {

Status checkSourceFile(const std::string& path);

}  // namespace velmora
