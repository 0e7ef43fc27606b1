#include "platform/MpegPsFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "core/MpegPsTimeline.h"

namespace velmora {
namespace {

constexpr uint64_t kWindow = 1 << 20;       // 1 MiB holds several groups of pictures
constexpr uint64_t kProbe = 256 << 10;      // enough to meet a video time stamp
constexpr uint64_t kCloseEnough = 4 << 20;  // binary search stops within this

// The video packets of the window [offset, offset + size) of `path`.
std::vector<PsVideoPacket> packetsIn(int fd, uint64_t offset, uint64_t size) {
  std::string bytes(size, '\0');
  const ssize_t got = ::pread(fd, bytes.data(), size, static_cast<off_t>(offset));
  if (got <= 0) return {};
  bytes.resize(static_cast<size_t>(got));
  return scanPsVideo(bytes, offset);
}

class PsFile {
 public:
  explicit PsFile(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
    struct stat info {};
    if (fd_ >= 0 && ::fstat(fd_, &info) == 0) size_ = static_cast<uint64_t>(info.st_size);
  }
  ~PsFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  PsFile(const PsFile&) = delete;
  PsFile& operator=(const PsFile&) = delete;

  uint64_t size() const { return size_; }
  std::vector<PsVideoPacket> window(uint64_t offset, uint64_t length) const {
    if (fd_ < 0 || offset >= size_) return {};
    return packetsIn(fd_, offset, std::min(length, size_ - offset));
  }
  // Decode order puts B pictures after the later picture they refer to, so
  // the extremes of a window are its minimum and maximum, not its ends.
  std::optional<double> earliest(uint64_t offset, uint64_t length, bool videoOnly = false) const {
    auto packets = window(offset, length);
    if (videoOnly)
      std::erase_if(packets, [](const PsVideoPacket& packet) { return !packet.video; });
    if (packets.empty()) return std::nullopt;
    return std::min_element(packets.begin(), packets.end(), byTime)->seconds;
  }
  std::optional<double> latest(uint64_t offset, uint64_t length) const {
    const auto packets = window(offset, length);
    if (packets.empty()) return std::nullopt;
    return std::max_element(packets.begin(), packets.end(), byTime)->seconds;
  }

 private:
  static bool byTime(const PsVideoPacket& a, const PsVideoPacket& b) {
    return a.seconds < b.seconds;
  }
  int fd_;
  uint64_t size_ = 0;
};

}  // namespace

std::optional<double> mpegPsLength(const std::vector<std::string>& parts) {
  if (parts.empty()) return std::nullopt;
  // Samples through every part must run forwards: a clock that restarts
  // (recordings joined end to end) leaves the length unknown rather than
  // wrong.
  std::optional<double> start, previous;
  for (const std::string& path : parts) {
    const PsFile part(path);
    for (int quarter = 0; quarter < 4; ++quarter) {
      const auto packets = part.window(part.size() / 4 * quarter, kProbe);
      if (packets.empty() && quarter == 0) return std::nullopt;
      if (packets.empty()) continue;
      const std::optional<double> time =
          quarter == 0 ? part.earliest(0, kWindow) : packets.front().seconds;
      if (previous && *time + 1.0 < *previous) return std::nullopt;
      if (!start) start = time;
      previous = time;
    }
  }
  const PsFile last(parts.back());
  const uint64_t tail = last.size() > kWindow ? last.size() - kWindow : 0;
  const auto end = last.latest(tail, kWindow);
  if (!start || !end || *end <= *start || (previous && *end + 1.0 < *previous)) return std::nullopt;
  return *end - *start;
}

std::optional<PsCutStart> mpegPsGroupAtOrBefore(const std::string& path, double seconds) {
  const PsFile file(path);
  // A cut's time counts from the first picture.
  const auto origin = file.earliest(0, kWindow, true);
  if (!origin) return std::nullopt;
  const double target = *origin + seconds;
  // Narrow down the region whose time stamps pass the target.
  uint64_t low = 0;
  uint64_t high = file.size();
  while (high - low > kCloseEnough) {
    const uint64_t middle = low + (high - low) / 2;
    const auto probe = file.window(middle, kProbe);
    if (!probe.empty() && probe.front().seconds <= target)
      low = middle;
    else
      high = middle;
  }
  // The last group opening at or before the target: in the region, else in
  // the windows before it.
  uint64_t from = low;
  uint64_t length = std::min(file.size(), high + kWindow) - low;
  while (true) {
    std::optional<PsCutStart> found;
    for (const auto& packet : file.window(from, length))
      if (packet.video && packet.opensGroup && packet.seconds <= target)
        found = PsCutStart{packet.packOffset, packet.seconds - *origin};
    if (found || from == 0) return found;
    length = std::min(from, 2 * kWindow);
    from -= length;
  }
}

}  // namespace velmora
