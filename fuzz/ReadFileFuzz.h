#pragma once

// Fuzz bodies of the readers that open a file by its name (see
// FuzzTargets.h): the input becomes a file in memory (fuzz/MemoryFile.h) or
// a task list in a folder of its own.

#include <string>
#include <string_view>

namespace velmora::fuzz {

// An AVI file: its summary is consistent (counts, the headers where they
// are said to be, lengths); a mend writes only the audio stream's headers,
// leaves a file it can read and is not needed twice.
std::string aviFile(std::string_view input);
// A file of zeros with a few bytes set: 4 bytes of size, then 5 bytes
// (offset, value) per byte set. Any file of zeros is one; a byte set in its
// first 64 KiB or last 4 KiB makes it none.
std::string zeroFilled(std::string_view input);
// A task list opened through a link to another folder, and through its real
// path: every line comes back anchored to one of the two folders.
std::string taskListFolders(std::string_view input);

}  // namespace velmora::fuzz
