#pragma once

// Whole writes to a file descriptor, for the places that write raw bytes:
// files written atomically, the helper files of the working directory, and
// the encoder output the wrapper relays.

#include <string_view>

namespace velmora {

// Writes all of `bytes` to `fd`, retrying short writes and interruptions.
// False when the reader is gone (EPIPE), the device takes nothing more, or
// another error stops it.
bool writeAll(int fd, std::string_view bytes);

}  // namespace velmora
