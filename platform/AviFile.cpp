/*
 * Walks the chunks of an AVI file to gather its stream headers and index, and patches single
 * header fields in place. Each public call opens the file itself and builds a new Layout, so
 * nothing is kept between calls. The two mends share mendSoundHeader, which passes the sound
 * stream to a function that decides from the index totals and the first frame whether to rewrite
 * the header. The delay calls need both a video and an audio stream. Patches replace bytes by as
 * many others, so no chunk moves and the index offsets stay valid.
 */
#include "platform/AviFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/MpegAudioFrame.h"

namespace velmora {
namespace {

// Sizes read from the file set the length of buffers, so these limits bound what a damaged size
// can allocate. A header list above its limit is passed over like an unknown chunk.
constexpr uint32_t kMaxHeaderList = 1 << 20;  // MEncoder writes about 8 KB
constexpr uint32_t kMaxIndex = 512u << 20;    // 32 M chunks

// Owns the descriptor and closes it on destruction. Copying is deleted because a second owner
// would close the same descriptor again.
class OpenFile {
 public:
  OpenFile(const std::string& path, int flags) : fd_(::open(path.c_str(), flags | O_CLOEXEC)) {}
  ~OpenFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;

  bool ok() const { return fd_ >= 0; }
  int fd() const { return fd_; }

  // pread may return fewer bytes than asked, so it is repeated until `size` are there. An error or
  // the file's end gives false; `out` then has its full length but not its full content.
  bool readAt(uint64_t offset, size_t size, std::string& out) const {
    out.resize(size);
    size_t done = 0;
    while (done < size) {
      const ssize_t got =
          ::pread(fd_, out.data() + done, size - done, static_cast<off_t>(offset + done));
      if (got <= 0) return false;
      done += static_cast<size_t>(got);
    }
    return true;
  }

  // A short write counts as a failure and is not continued.
  bool writeAt(uint64_t offset, const void* data, size_t size) const {
    return ::pwrite(fd_, data, size, static_cast<off_t>(offset)) == static_cast<ssize_t>(size);
  }

 private:
  int fd_;
};

// Little-endian: the bytes 10 27 00 00 give 0x2710, which is 10000. The cast keeps bytes from 0x80
// up from being sign-extended. The caller makes sure that four bytes are there from `at` on.
uint32_t le32(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

struct Layout {
  AviSummary summary;
  uint64_t moviStart = 0;  // offset of the "movi" word, base of the index offsets
};

// Steps from one top-level chunk to the next by their sizes. Only the header list is required; a
// file without an index still gives a layout.
Result<Layout> readLayout(const OpenFile& file, uint64_t fileSize) {
  std::string head;
  if (fileSize < 12 || !file.readAt(0, 12, head) || head.compare(0, 4, "RIFF") != 0 ||
      head.compare(8, 4, "AVI ") != 0)
    return fail("not a RIFF AVI file");
  Layout layout;
  bool headersRead = false;
  for (uint64_t at = 12; at + 8 <= fileSize;) {
    std::string chunk;
    // The last chunk may be a bare 8-byte header, so the list type is read only when 12 bytes are
    // left. The loop condition keeps the subtraction from wrapping.
    if (!file.readAt(at, 12 <= fileSize - at ? 12 : 8, chunk)) break;
    const std::string id = chunk.substr(0, 4);
    const uint32_t size = le32(chunk, 4);
    const bool list = id == "LIST" && chunk.size() == 12;
    if (list && chunk.compare(8, 4, "hdrl") == 0 && size >= 4 && size <= kMaxHeaderList) {
      std::string payload;
      if (!file.readAt(at + 12, size - 4, payload)) return fail("the header list is cut short");
      auto streams = parseAviHeaderList(payload, at + 12);
      if (!streams) return streams.takeError();
      layout.summary.streams = std::move(streams).value();
      headersRead = true;
    } else if (list && chunk.compare(8, 4, "movi") == 0) {
      layout.moviStart = at + 8;
      // The list's size includes the 4 bytes of the word "movi"; subtracting them from a smaller,
      // damaged size would wrap.
      layout.summary.moviBytes = size >= 4 ? size - 4 : 0;
    } else if (id == "idx1" && size <= kMaxIndex && size <= fileSize - at - 8) {
      // An index said to run past the file's end (a damaged size) is not
      // read: the buffer for it alone took 512 MiB for a 7 KB file.
      std::string payload;
      if (file.readAt(at + 8, size, payload)) {
        layout.summary.chunks = countAviIndex(payload);
        layout.summary.hasIndex = true;
      }
    }
    // Chunks are padded to an even length: a size of 5 advances 8 + 5 + 1 = 14 bytes. The sum is
    // made in 64 bits so that a size near 4 GiB cannot wrap it and send the walk backwards.
    at += 8 + static_cast<uint64_t>(size) + (size & 1);
  }
  if (!headersRead) return fail("no stream headers");
  return layout;
}

// A failed fstat gives 0, which readLayout rejects as too short for a RIFF header.
uint64_t sizeOf(const OpenFile& file) {
  struct stat info {};
  return ::fstat(file.fd(), &info) == 0 ? static_cast<uint64_t>(info.st_size) : 0;
}

// The first bytes of the stream's first chunk, located through the index.
std::optional<std::string> firstChunkStart(const OpenFile& file, const Layout& layout, int stream,
                                           size_t bytes) {
  const auto found = layout.summary.chunks.find(stream);
  if (found == layout.summary.chunks.end() || !found->second.firstChunkOffset) return std::nullopt;
  const uint64_t offset = *found->second.firstChunkOffset;
  // Index offsets count from the "movi" word in most files, from the file's
  // start in some: the chunk's own name tells which.
  const char name[2] = {static_cast<char>('0' + stream / 10), static_cast<char>('0' + stream % 10)};
  // The "movi" base is tried first. Only the two digits are compared, "01" for stream 1, and not
  // the letters after them. A candidate that cannot be read in full is passed over.
  for (const uint64_t chunk : {layout.moviStart + offset, offset}) {
    std::string data;
    if (file.readAt(chunk, 8 + bytes, data) && data[0] == name[0] && data[1] == name[1])
      return data.substr(8);
  }
  return std::nullopt;
}

void putLe32(unsigned char* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(value >> (8 * i));
}

// Rewrites `stream`'s headers as those of a byte stream of `byteRate`
// holding `bytes` (strh: scale 1, rate and length in bytes, sample size 1;
// strf: the byte rate, block 1, no bits a sample), as MEncoder's encoders
// describe a constant-rate sound.
bool writeByteStreamHeader(const OpenFile& file, const AviStream& stream, uint32_t byteRate,
                           uint64_t bytes) {
  // strh: dwScale 20, dwRate 24, dwLength 32, dwSampleSize 44.
  unsigned char strh[4];
  putLe32(strh, 1);
  bool written = file.writeAt(stream.strhOffset + 20, strh, 4);
  putLe32(strh, byteRate);
  written = written && file.writeAt(stream.strhOffset + 24, strh, 4);
  // With scale 1 the length divided by the rate is the playing time: 2400000 bytes at 24000
  // bytes/s last 100 s. The field has 32 bits, so a larger count is held at the maximum.
  putLe32(strh, static_cast<uint32_t>(std::min<uint64_t>(bytes, UINT32_MAX)));
  written = written && file.writeAt(stream.strhOffset + 32, strh, 4);
  putLe32(strh, 1);
  written = written && file.writeAt(stream.strhOffset + 44, strh, 4);
  // strf: nAvgBytesPerSec 8, nBlockAlign 12, wBitsPerSample 14.
  unsigned char strf[8];
  putLe32(strf, byteRate);
  // nBlockAlign 1 and wBitsPerSample 0, two bytes each with the low one first, so one write of 8
  // bytes covers all three fields.
  strf[4] = 1, strf[5] = 0, strf[6] = 0, strf[7] = 0;
  return written && file.writeAt(stream.strfOffset + 8, strf, 8);
}

}  // namespace

Result<AviSummary> readAviSummary(const std::string& path) {
  OpenFile file(path, O_RDONLY);
  if (!file.ok()) return fail(std::string("cannot open it: ") + std::strerror(errno));
  auto layout = readLayout(file, sizeOf(file));
  if (!layout) return layout.takeError();
  return std::move(layout).value().summary;
}

namespace {

// What a mend of an indexed sound stream's header reads: the file open for
// writing, its layout and the sound stream's number.
using HeaderMend = Result<std::optional<std::string>> (*)(const std::string& path,
                                                          const OpenFile& file,
                                                          const Layout& layout, int audio);

// Runs `mend` on `path`'s sound stream; nothing to mend (nullopt) when the
// file has no sound or no index.
Result<std::optional<std::string>> mendSoundHeader(const std::string& path, HeaderMend mend) {
  // Opened for writing before it is known whether a mend is needed, so a read-only file fails here
  // even when its header is right.
  OpenFile file(path, O_RDWR);
  if (!file.ok()) return fail(path + ": " + std::strerror(errno));
  auto layout = readLayout(file, sizeOf(file));
  if (!layout) return fail(path + ": " + layout.error());
  const auto audio = layout->summary.streamOf("auds");
  // Without an index the sound's byte total and first chunk are unknown, so the header cannot be
  // judged.
  if (!audio || !layout->summary.hasIndex) return std::optional<std::string>();
  return mend(path, file, *layout, *audio);
}

Result<std::optional<std::string>> mendAc3(const std::string& path, const OpenFile& file,
                                           const Layout& layout, int audio) {
  const AviSummary& avi = layout.summary;
  const AviStream& stream = avi.streams[static_cast<size_t>(audio)];
  if (!stream.audio || stream.audio->formatTag != 0x2000) return std::optional<std::string>();

  const auto frame = firstChunkStart(file, layout, audio, 8);
  const auto byteRate = frame ? ac3BytesPerSecond(*frame) : std::nullopt;
  if (!byteRate) return std::optional<std::string>();
  // at() finds its entry here, because firstChunkStart gives no frame for a stream without one.
  const uint64_t bytes = avi.chunks.at(audio).bytes;
  const double truth = static_cast<double>(bytes) / *byteRate;
  const double stated = avi.seconds(audio).value_or(0);
  // Left alone only when the length is within 1 % and the byte rate is exact. At 24000 bytes/s,
  // 2400000 bytes last 100 s: a stated 99.5 s passes, 0.05 s does not.
  if (std::fabs(stated - truth) <= 0.01 * truth && stream.audio->avgBytesPerSec == *byteRate)
    return std::optional<std::string>();

  if (!writeByteStreamHeader(file, stream, *byteRate, bytes))
    return fail(path + ": the audio header could not be rewritten");
  char note[160];
  std::snprintf(note, sizeof note,
                "AC-3 header rewritten: %u bytes/s, %.2f s (MEncoder stated %.3f s)", *byteRate,
                truth, stated);
  return std::optional<std::string>(note);
}

// Each test that fails returns nullopt before anything is written. The tests are strict because a
// variable-rate stream described by one byte rate would be timed wrongly.
Result<std::optional<std::string>> mendFramedMpegAudio(const std::string& path,
                                                       const OpenFile& file, const Layout& layout,
                                                       int audio) {
  const AviSummary& avi = layout.summary;
  const AviStream& stream = avi.streams[static_cast<size_t>(audio)];
  const bool mpegAudio =
      stream.audio && (stream.audio->formatTag == 0x55 || stream.audio->formatTag == 0x50);
  // A sample size other than 0 already describes bytes. writeByteStreamHeader sets it to 1, so a
  // second run changes nothing.
  if (!mpegAudio || stream.sampleSize != 0 || !avi.chunks.count(audio))
    return std::optional<std::string>();

  const auto start = firstChunkStart(file, layout, audio, 4);
  const auto frame = start ? mpegAudioFrame(*start) : std::nullopt;
  // One unit of the stream must be exactly one frame, such as 1152 samples at 48000 Hz, 0.024 s.
  if (!frame || stream.scale != frame->samplesPerFrame || stream.rate != frame->sampleRate)
    return std::optional<std::string>();
  // One frame a chunk, all of one bitrate: their sizes differ by the
  // padding slot at most, and their bytes last as long as their samples.
  const AviChunkTotals& chunks = avi.chunks.at(audio);
  // 1000 chunks of 1152 samples at 48000 Hz last 24 s, and so do 384000 bytes at 16000 bytes/s.
  // The test below lets the two differ by 0.1 % plus 1 ms, here 0.025 s.
  const double framedSeconds =
      static_cast<double>(chunks.nonEmptyChunks) * frame->samplesPerFrame / frame->sampleRate;
  const double byteSeconds = static_cast<double>(chunks.bytes) / frame->bytesPerSecond();
  if (chunks.nonEmptyChunks != chunks.chunks ||
      chunks.largestChunk - chunks.smallestChunk > frame->paddingBytes ||
      std::fabs(byteSeconds - framedSeconds) > 0.001 * framedSeconds + 0.001)
    return std::optional<std::string>();
  if (!writeByteStreamHeader(file, stream, frame->bytesPerSecond(), chunks.bytes))
    return fail(path + ": the audio header could not be rewritten");
  char note[160];
  std::snprintf(note, sizeof note,
                "the constant-rate MPEG audio described as its bytes (%u bytes/s, %.2f s), not "
                "by frames of %u samples",
                frame->bytesPerSecond(), byteSeconds, frame->samplesPerFrame);
  return std::optional<std::string>(note);
}

}  // namespace

Result<std::optional<std::string>> mendCopiedAc3Header(const std::string& path) {
  return mendSoundHeader(path, mendAc3);
}

Result<std::optional<std::string>> mendFramedMpegAudioHeader(const std::string& path) {
  return mendSoundHeader(path, mendFramedMpegAudio);
}

namespace {

// Both pointers are set or neither is, so callers test `video` alone. They point into the
// summary's stream vector and hold only while that summary lives unchanged.
struct TwoStreams {
  const AviStream* video = nullptr;
  const AviStream* audio = nullptr;
};

TwoStreams twoStreams(const AviSummary& avi) {
  const auto video = avi.streamOf("vids");
  const auto audio = avi.streamOf("auds");
  if (!video || !audio) return {};
  return {&avi.streams[static_cast<size_t>(*video)], &avi.streams[static_cast<size_t>(*audio)]};
}

}  // namespace

Result<std::optional<double>> headerSoundDelay(const std::string& path) {
  auto avi = readAviSummary(path);
  if (!avi) return fail(path + ": " + avi.error());
  const TwoStreams both = twoStreams(*avi);
  if (!both.video) return std::optional<double>();
  return std::optional<double>(statedSoundDelay(*both.video, *both.audio));
}

Result<std::optional<StreamStarts>> placeSoundInHeader(const std::string& path,
                                                       double soundAfterPicture) {
  OpenFile file(path, O_RDWR);
  if (!file.ok()) return fail(path + ": " + std::strerror(errno));
  auto layout = readLayout(file, sizeOf(file));
  if (!layout) return fail(path + ": " + layout.error());
  const TwoStreams both = twoStreams(layout->summary);
  if (!both.video) return std::optional<StreamStarts>();
  const StreamStarts starts = startsFor(soundAfterPicture, *both.video, *both.audio);
  // strh: dwStart 28.
  unsigned char value[4];
  // dwStart counts in the stream's own units of scale / rate seconds: 2 at 25 frames a second is
  // 0.08 s. Both starts are written, since an old value left in either would shift the sound
  // against the picture.
  putLe32(value, starts.video);
  bool written = file.writeAt(both.video->strhOffset + 28, value, 4);
  putLe32(value, starts.audio);
  written = written && file.writeAt(both.audio->strhOffset + 28, value, 4);
  if (!written) return fail(path + ": the streams' starts could not be rewritten");
  return std::optional<StreamStarts>(starts);
}

}  // namespace velmora
