/*
 * Samples a file through one read-only descriptor that closes itself on every return. Type and
 * size are checked first, then the head, the places between and the tail; the first nonzero byte
 * or failed read settles the answer as false. A file no longer than the head is read whole.
 */
#include "platform/ZeroFilled.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

namespace velmora {
namespace {

constexpr off_t kHead = 64 * 1024;
constexpr off_t kSample = 4 * 1024;
constexpr int kPlacesBetween = 14;

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// Whether the `length` bytes at `offset` are all zero; false when they
// cannot all be read.
bool zeroAt(int fd, off_t offset, off_t length) {
  // Holds kHead bytes, so `length` must not exceed that.
  std::array<unsigned char, kHead> buffer{};
  off_t done = 0;
  while (done < length) {
    const ssize_t got =
        ::pread(fd, buffer.data(), static_cast<size_t>(length - done), offset + done);
    if (got < 0 && errno == EINTR) continue;
    // Zero means the file ended early, perhaps shortened since fstat; looping on would never
    // finish.
    if (got <= 0) return false;
    if (std::any_of(buffer.begin(), buffer.begin() + got, [](unsigned char b) { return b != 0; }))
      return false;
    done += got;
  }
  return true;
}

}  // namespace

bool looksZeroFilled(const std::string& path) {
  const Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat info {};
  // An empty file must stop here, since zeroAt() returns true for length 0.
  if (file.get() < 0 || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
      info.st_size <= 0)
    return false;
  const off_t size = info.st_size;
  if (!zeroAt(file.get(), 0, std::min(size, kHead))) return false;
  if (size <= kHead) return true;
  for (int place = 1; place <= kPlacesBetween; ++place) {
    const off_t at = size / (kPlacesBetween + 1) * place;
    if (!zeroAt(file.get(), at, std::min(kSample, size - at))) return false;
  }
  // Starts no earlier than the head's end: at 65 KiB, only the last 1 KiB is read.
  const off_t tail = std::max(kHead, size - kSample);
  return zeroAt(file.get(), tail, size - tail);
}

}  // namespace velmora
