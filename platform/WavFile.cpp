/*
 * Shifts or shortens the sound of a WAV file by whole sample blocks and corrects the two sizes in
 * its header to match. Both operations first read the header up to the samples, and take the
 * sound's length from the file's end, not from the header. Moving the start writes a new file
 * beside the old one and renames it over; cutting the end truncates the file itself.
 */
#include "platform/WavFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace velmora {
namespace {

// Closes its descriptor on every return path. A copy would close the same descriptor twice, so it
// must stay with one owner.
struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

uint32_t le32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

void putLe32(unsigned char* p, uint32_t value) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(value >> (8 * i));
}

// Goes on after a short write from where it stopped; a write that returns zero or an error ends it
// with false.
bool writeAllBytes(int fd, const void* data, size_t size) {
  const char* at = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t wrote = ::write(fd, at, size);
    if (wrote <= 0) return false;
    at += wrote;
    size -= static_cast<size_t>(wrote);
  }
  return true;
}

struct Layout {
  std::vector<unsigned char> header;  // everything before the samples
  size_t dataSizeAt = 0;              // where the data chunk's size is in it
  uint32_t blockAlign = 0;
  uint32_t rate = 0;
};

// The header of a WAV file as the player writes it: RIFF, a "fmt " chunk,
// then the "data" chunk (its size may be a placeholder: the data runs to the
// file's end).
Result<Layout> readLayout(int fd, const std::string& path) {
  std::vector<unsigned char> head(4096);
  const ssize_t got = ::pread(fd, head.data(), head.size(), 0);
  if (got < 12 || std::memcmp(head.data(), "RIFF", 4) != 0 ||
      std::memcmp(head.data() + 8, "WAVE", 4) != 0)
    return fail(path + " is not a WAV file");
  Layout layout;
  for (size_t at = 12; at + 8 <= static_cast<size_t>(got);) {
    const uint32_t size = le32(head.data() + at + 4);
    // Offsets count from the chunk's tag: 8 bytes of tag and size, then the rate at 12, the block
    // size at 20 and the bits per sample at 22, so 24 bytes must have been read.
    if (std::memcmp(head.data() + at, "fmt ", 4) == 0 && at + 24 <= static_cast<size_t>(got)) {
      layout.rate = le32(head.data() + at + 12);
      layout.blockAlign = static_cast<uint32_t>(head[at + 20]) | head[at + 21] << 8;
      const unsigned bits = static_cast<unsigned>(head[at + 22]) | head[at + 23] << 8;
      // 8-bit WAV samples are unsigned with silence at 128, so zero bytes would not be silent
      // there.
      if (bits < 16) return fail(path + ": 8-bit sound cannot be padded with zeros");
    }
    if (std::memcmp(head.data() + at, "data", 4) == 0) {
      // The copy ends just after the data chunk's size, so its length is also the offset of the
      // first sample. With a 16-byte "fmt " chunk directly followed by "data", the tag is at 36,
      // the size at 40 and the samples start at 44.
      layout.header.assign(head.begin(), head.begin() + static_cast<long>(at + 8));
      layout.dataSizeAt = at + 4;
      break;
    }
    at += 8 + size + (size & 1);
  }
  // An empty header means that no data chunk began within the bytes read.
  if (layout.header.empty() || layout.rate == 0 || layout.blockAlign == 0)
    return fail(path + " has no PCM sound the player wrote");
  return layout;
}

}  // namespace

Status moveWavStart(const std::string& path, double seconds) {
  Fd in{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
  if (in.fd < 0) return fail("cannot read " + path + ": " + std::strerror(errno));
  auto layout = readLayout(in.fd, path);
  if (!layout) return layout.takeError();
  // Rounding to whole samples, then multiplying by the block size, keeps the channels aligned: 0.5
  // s at 48000 Hz is 24000 samples, or 96000 bytes with 4-byte blocks.
  const auto samples = static_cast<long long>(std::llround(std::fabs(seconds) * layout->rate));
  if (samples == 0) return Status::success();
  const off_t fileEnd = ::lseek(in.fd, 0, SEEK_END);
  const auto dataStart = static_cast<off_t>(layout->header.size());
  const off_t shift = static_cast<off_t>(samples) * layout->blockAlign;
  off_t from = dataStart;
  off_t dataBytes = fileEnd - dataStart;
  if (seconds > 0) {
    // Dropping more than there is stops at the file's end and leaves a header with no samples.
    from = std::min(fileEnd, dataStart + shift);
    dataBytes = fileEnd - from;
  } else {
    dataBytes += shift;
  }
  std::vector<unsigned char> header = layout->header;
  // The RIFF size leaves out its own first 8 bytes: a 44-byte header with 1000 bytes of sound
  // gives 1036.
  putLe32(header.data() + 4, static_cast<uint32_t>(header.size() - 8 + dataBytes));
  putLe32(header.data() + layout->dataSizeAt, static_cast<uint32_t>(dataBytes));

  const std::string moved = path + ".moved";
  Fd out{::open(moved.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600)};
  if (out.fd < 0) return fail("cannot write " + moved + ": " + std::strerror(errno));
  bool ok = writeAllBytes(out.fd, header.data(), header.size());
  // The buffer starts as zeros and serves as the silence, so the silence must be written before
  // the copy loop below fills it with sound.
  std::vector<char> buffer(1 << 20, 0);
  for (off_t silence = seconds < 0 ? shift : 0; ok && silence > 0;) {
    const auto piece = static_cast<size_t>(std::min<off_t>(silence, buffer.size()));
    ok = writeAllBytes(out.fd, buffer.data(), piece);
    silence -= static_cast<off_t>(piece);
  }
  for (off_t at = from; ok && at < fileEnd;) {
    const ssize_t got = ::pread(in.fd, buffer.data(), buffer.size(), at);
    if (got <= 0) {
      ok = false;
      break;
    }
    ok = writeAllBytes(out.fd, buffer.data(), static_cast<size_t>(got));
    at += got;
  }
  // Until this rename succeeds the original is untouched; on failure only the unfinished file is
  // removed.
  if (!ok || ::rename(moved.c_str(), path.c_str()) != 0) {
    ::unlink(moved.c_str());
    return fail("cannot rewrite " + path + ": " + std::strerror(errno));
  }
  return Status::success();
}

Status endWavAfter(const std::string& path, double seconds) {
  Fd file{::open(path.c_str(), O_RDWR | O_CLOEXEC)};
  if (file.fd < 0) return fail("cannot write " + path + ": " + std::strerror(errno));
  auto layout = readLayout(file.fd, path);
  if (!layout) return layout.takeError();
  const auto dataStart = static_cast<off_t>(layout->header.size());
  const off_t fileEnd = ::lseek(file.fd, 0, SEEK_END);
  // A negative length counts as zero and keeps the header alone. 2 s at 48000 Hz with 4-byte
  // blocks keeps 384000 bytes.
  const auto kept =
      static_cast<off_t>(std::llround(std::max(0.0, seconds) * layout->rate)) * layout->blockAlign;
  // Nothing is written in this case, so the sizes in the header also stay as they were,
  // placeholders included.
  if (fileEnd <= dataStart + kept) return Status::success();
  std::vector<unsigned char> header = layout->header;
  putLe32(header.data() + 4, static_cast<uint32_t>(header.size() - 8 + kept));
  putLe32(header.data() + layout->dataSizeAt, static_cast<uint32_t>(kept));
  if (::ftruncate(file.fd, dataStart + kept) != 0 ||
      ::pwrite(file.fd, header.data(), header.size(), 0) != static_cast<ssize_t>(header.size()))
    return fail("cannot rewrite " + path + ": " + std::strerror(errno));
  return Status::success();
}

}  // namespace velmora
