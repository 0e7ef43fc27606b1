#pragma once

// How a failed encoder run ended, in the words the logs and the task's
// verdict use. The encoder wrapper and the job script (which sees the
// wrapper's status, or the shell's when the wrapper itself was ended) both
// name it this way, so the verdict reads the same whoever noticed.

#include <optional>
#include <string>

namespace velmora {

// `status` as the wrapper and the shell give it: an exit code, or 128 + N
// when signal N ended the program.
//   "the encoder was killed by signal 9 (Killed)"
//   "File too large: the encoder was killed by signal 25 (File size limit
//    exceeded); the file-size limit is 65536 bytes"   (the limit when known)
//   "the encoder ended with status 1"
//   "the encoder could not be started (status 127)"
std::string encoderEndProblem(int status, std::optional<unsigned long long> sizeLimit);

// This process's file-size limit (RLIMIT_FSIZE), which its children
// inherit; nullopt when there is none.
std::optional<unsigned long long> fileSizeLimit();

}  // namespace velmora
