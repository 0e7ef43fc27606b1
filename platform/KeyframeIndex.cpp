#include "platform/KeyframeIndex.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/MpegPsTimeline.h"

#include "platform/LibavInput.h"

namespace velmora {
namespace {

// ---- MPEG program streams ------------------------------------------------

constexpr uint64_t kWindow = 4 << 20;
constexpr uint64_t kOverlap = 256 << 10;  // more than a pack, so none is cut in two

struct FileCloser {
  int fd;
  ~FileCloser() {
    if (fd >= 0) ::close(fd);
  }
};

// Every video packet with a time stamp, in file order.
Result<std::vector<PsVideoPacket>> scanWholeStream(const std::string& path) {
  const FileCloser file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
  struct stat info {};
  if (file.fd < 0 || ::fstat(file.fd, &info) != 0) return fail("cannot read " + path);
  const auto size = static_cast<uint64_t>(info.st_size);
  std::vector<PsVideoPacket> packets;
  std::string bytes;
  for (uint64_t offset = 0; offset < size; offset += kWindow) {
    const uint64_t length = std::min(kWindow + kOverlap, size - offset);
    bytes.resize(length);
    const ssize_t got = ::pread(file.fd, bytes.data(), length, static_cast<off_t>(offset));
    if (got < 0) return fail("cannot read " + path);
    bytes.resize(static_cast<size_t>(got));
    // A packet is taken from the window its pack starts in.
    for (const PsVideoPacket& packet : scanPsVideo(bytes, offset))
      if (packet.video && packet.packOffset < offset + kWindow) packets.push_back(packet);
  }
  return packets;
}

// ---- libavformat ---------------------------------------------------------

struct Picture {
  int64_t pts;
  bool key;
};

// The step between pictures when every step is the same (within a tick of
// rounding), else 0.
int64_t constantStep(const std::vector<int64_t>& sorted) {
  if (sorted.size() < 2) return 0;
  std::vector<int64_t> steps;
  for (size_t i = 1; i < sorted.size(); ++i) steps.push_back(sorted[i] - sorted[i - 1]);
  std::vector<int64_t> ordered = steps;
  std::nth_element(ordered.begin(), ordered.begin() + ordered.size() / 2, ordered.end());
  const int64_t step = ordered[ordered.size() / 2];
  if (step <= 0) return 0;
  const int64_t slack = std::max<int64_t>(1, step / 100);
  for (int64_t s : steps)
    if (std::llabs(s - step) > slack) return 0;
  return step;
}

}  // namespace

Result<KeyframeIndex> readProgramStreamKeyframes(const std::string& path, double fps) {
  auto packets = scanWholeStream(path);
  if (!packets) return packets.takeError();
  KeyframeIndex index;
  index.fps = fps;
  if (packets->empty() || fps <= 0) {
    index.problem = "it has no video time stamps or no known frame rate";
    return index;
  }
  // Decode order puts B pictures after the later picture they refer to:
  // the first picture is the earliest of the opening packets.
  double first = packets->front().seconds, last = first, highest = first;
  for (size_t i = 0; i < packets->size() && i < 64; ++i)
    first = std::min(first, (*packets)[i].seconds);
  for (const PsVideoPacket& packet : *packets) {
    if (packet.seconds + 1.0 < highest) {
      index.problem = "its clock restarts (streams joined end to end)";
      return index;
    }
    highest = std::max(highest, packet.seconds);
    last = std::max(last, packet.seconds);
  }
  index.firstSeconds = first;
  index.frames = std::llround((last - first) * fps) + 1;
  for (const PsVideoPacket& packet : *packets) {
    if (!packet.groupTimed) continue;
    const double seconds = packet.seconds - first;
    index.keyframes.push_back({std::llround(seconds * fps), seconds, packet.packOffset});
  }
  return index;
}

std::optional<double> programStreamSoundFrom(const std::string& path, uint64_t byte,
                                             double firstSeconds) {
  const FileCloser file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
  if (file.fd < 0) return std::nullopt;
  std::string bytes(1 << 20, '\0');
  const ssize_t got = ::pread(file.fd, bytes.data(), bytes.size(), static_cast<off_t>(byte));
  if (got <= 0) return std::nullopt;
  bytes.resize(static_cast<size_t>(got));
  for (const PsVideoPacket& packet : scanPsVideo(bytes, byte))
    if (!packet.video) return packet.seconds - firstSeconds;
  return std::nullopt;
}

Result<KeyframeIndex> readLibavformatKeyframes(const std::string& path) {
  int video = -1;
  const libav::Input context = libav::openVideo(path, video);
  if (!context) return fail("libavformat finds no video it can read in " + path);

  KeyframeIndex index;
  std::vector<Picture> pictures;
  bool untimed = false;
  const libav::Functions& av = libav::functions();
  const libav::Packet packet(av.packetAlloc());
  while (av.readFrame(context.get(), packet.get()) >= 0) {
    if (packet->stream_index == video && !(packet->flags & AV_PKT_FLAG_DISCARD)) {
      if (packet->pts == AV_NOPTS_VALUE)
        untimed = true;
      else
        pictures.push_back({packet->pts, (packet->flags & AV_PKT_FLAG_KEY) != 0});
    }
    av.packetUnref(packet.get());
  }
  if (untimed || pictures.size() < 2) {
    index.problem = "its pictures have no time stamps";
    return index;
  }
  // Pictures shown before the first keyframe (an open group's at the
  // file's start) have nothing to be decoded from: decoders drop them.
  const auto firstKey = std::find_if(pictures.begin(), pictures.end(),
                                     [](const Picture& picture) { return picture.key; });
  if (firstKey == pictures.end()) {
    index.problem = "it has no keyframe";
    return index;
  }
  std::vector<int64_t> sorted;
  for (const Picture& picture : pictures)
    if (picture.pts >= firstKey->pts) sorted.push_back(picture.pts);
  std::sort(sorted.begin(), sorted.end());
  const int64_t step = constantStep(sorted);
  const AVRational base = context->streams[video]->time_base;
  if (step == 0) {
    index.problem = "its frame rate varies";
    return index;
  }
  index.fps = 1.0 / (av_q2d(base) * static_cast<double>(step));
  index.frames = static_cast<int64_t>(sorted.size());
  index.firstSeconds = av_q2d(base) * static_cast<double>(sorted.front());
  for (const Picture& picture : pictures) {
    if (!picture.key || picture.pts < firstKey->pts) continue;
    const auto at = std::lower_bound(sorted.begin(), sorted.end(), picture.pts) - sorted.begin();
    const double seconds = av_q2d(base) * static_cast<double>(picture.pts - sorted.front());
    // MEncoder's "-ss" lands on the first keyframe at or after the time
    // asked: half a frame before this one is safe from rounding.
    index.keyframes.push_back({at, seconds, std::nullopt, seconds - 0.5 / index.fps});
  }
  std::sort(index.keyframes.begin(), index.keyframes.end(),
            [](const SourceKeyframe& a, const SourceKeyframe& b) { return a.frame < b.frame; });
  return index;
}

}  // namespace velmora
