#pragma once

// Whether a file holds nothing but zero bytes, told from a bounded read: a
// download or a copy that never received its data, a preallocated file. The
// player takes such a file for a raw DV stream and reads it to its end
// (80 s for 30 GB) before it answers; the answer, a 720x480 video, is false.

#include <string>

namespace velmora {

// True when `path` is a regular file of at least one byte and every byte read
// is zero. At most 124 KiB are read, whatever the file's size: the first
// 64 KiB (where every container and stream kind starts with its headers or
// sync codes), the last 4 KiB and 4 KiB at 14 evenly spread places between.
// A file with data in a place that was not read may pass for zero-filled;
// no video a player can open looks so. False when the file cannot be read.
bool looksZeroFilled(const std::string& path);

}  // namespace velmora
