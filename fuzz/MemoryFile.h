#pragma once

// A file in memory (memfd) with a path, for the fuzz bodies of readers that
// open files by name: "/proc/self/fd/N" opens it again, for reading or
// writing, as a regular file; holes read as zeros. Nothing touches a disk,
// and nothing is left behind whatever way the process ends.

#include <sys/mman.h>
#include <unistd.h>

#include <string>
#include <string_view>

namespace velmora::fuzz {

class MemoryFile {
 public:
  MemoryFile() : fd_(::memfd_create("velmora-fuzz", MFD_CLOEXEC)) {}
  ~MemoryFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;

  bool ok() const { return fd_ >= 0; }
  std::string path() const { return "/proc/self/fd/" + std::to_string(fd_); }

  // The file becomes `size` bytes long (zeros past what is written).
  bool resize(off_t size) { return ::ftruncate(fd_, size) == 0; }
  bool write(off_t at, std::string_view bytes) {
    return ::pwrite(fd_, bytes.data(), bytes.size(), at) == static_cast<ssize_t>(bytes.size());
  }
  // The byte at `at` (0 past the end).
  char byteAt(off_t at) const {
    char byte = 0;
    return ::pread(fd_, &byte, 1, at) == 1 ? byte : 0;
  }
  // The file's whole content.
  std::string read() const {
    std::string out;
    char buffer[65536];
    for (off_t at = 0;; at += static_cast<off_t>(sizeof buffer)) {
      const ssize_t got = ::pread(fd_, buffer, sizeof buffer, at);
      if (got <= 0) return out;
      out.append(buffer, static_cast<size_t>(got));
    }
  }

 private:
  int fd_;
};

}  // namespace velmora::fuzz
