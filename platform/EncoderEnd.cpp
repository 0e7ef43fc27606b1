/*
 * Turns a status in the shell's convention into a sentence, testing for signals first, then for
 * the shell's two start failures, 126 and 127. The size limit is mentioned only for SIGXFSZ.
 */
#include "platform/EncoderEnd.h"

#include <sys/resource.h>

#include <csignal>
#include <cstring>

namespace velmora {

std::string encoderEndProblem(int status, std::optional<unsigned long long> sizeLimit) {
  // Covers 129 to 192, signals 1 to 64: 137 means signal 9, while 200 is reported as a plain
  // status.
  if (status > 128 && status < 128 + 65) {
    const int signal = status - 128;
    const char* name = ::strsignal(signal);
    std::string text = "the encoder was killed by signal " + std::to_string(signal);
    if (name != nullptr) text += std::string(" (") + name + ")";
    if (signal != SIGXFSZ) return text;
    text = "File too large: " + text;
    if (sizeLimit) text += "; the file-size limit is " + std::to_string(*sizeLimit) + " bytes";
    return text;
  }
  if (status == 126 || status == 127)
    return "the encoder could not be started (status " + std::to_string(status) + ")";
  return "the encoder ended with status " + std::to_string(status);
}

std::optional<unsigned long long> fileSizeLimit() {
  struct rlimit limit {};
  if (::getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
    return std::nullopt;
  return static_cast<unsigned long long>(limit.rlim_cur);
}

}  // namespace velmora
