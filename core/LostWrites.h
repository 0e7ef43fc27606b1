#pragma once

// Whether an encoder run that ended well lost some of its writes, and why.
//
// MEncoder ignores failed writes: on a full disk, or past a file-size limit
// that does not end it, it goes on, prints its usual closing lines and ends
// with status 0, leaving a short file. What it says it wrote of its streams
// ("size: N bytes" of the closing lines) is less than any complete file
// holds, as the container adds headers and an index; a file smaller than
// that lost writes. Pure: the caller measures the file and the free space.

#include <optional>
#include <string>

namespace velmora {

struct WrittenOutput {
  unsigned long long streamBytes = 0;  // what the encoder said it wrote of its streams
  unsigned long long fileBytes = 0;    // the output file's size after the run
  // Free space of the output's file system for this user, before and after
  // the run; nullopt when it could not be measured.
  std::optional<unsigned long long> freeBefore, freeAfter;
  // The file-size limit the encoder ran under; nullopt when there is none.
  std::optional<unsigned long long> sizeLimit;
};

// nullopt when nothing was lost (or the run said nothing of its streams).
// Otherwise one clause for the logs and the task's verdict, naming the cause
// the way the system names it:
//  - "File too large: ..." when the file stopped at the file-size limit;
//  - "No space left on device: ..." when the file system has less room left
//    than the bytes that are missing;
//  - "a write to the output failed: ..." otherwise;
// each with the bytes on disk and written, and the free space before and
// after the run when known: "...; free space 0.3 MB before the encoder
// started, 0.0 MB after".
std::optional<std::string> lostWritesProblem(const WrittenOutput& written);

// Bytes as megabytes with one decimal: "3.2 MB".
std::string megabytesText(unsigned long long bytes);

}  // namespace velmora
