#include "core/AviSummary.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace velmora {
namespace {

// Needs four bytes from `at` on. Each byte goes through unsigned char first; otherwise a value
// from 0x80 up could be sign-extended and spill ones into the higher bytes.
uint32_t le32(std::string_view bytes, size_t at) {
  return static_cast<uint32_t>(static_cast<unsigned char>(bytes[at])) |
         static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24;
}

uint16_t le16(std::string_view bytes, size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(bytes[at]) |
                               static_cast<unsigned char>(bytes[at + 1]) << 8);
}

// Four characters; bytes that are not printable become '?' so a code read
// from a damaged file stays one line of text.
std::string fourCharacters(std::string_view bytes, size_t at) {
  std::string code(bytes.substr(at, 4));
  for (char& c : code)
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7e) c = '?';
  return code;
}

constexpr size_t kStrhSize = 48;
// How far a chunk may seem to run past its list: the pad bytes of odd-sized
// chunks before it that the writer left out of the list's size.
constexpr uint32_t kUncountedPads = 8;

// The chunk's size as far as `available` bytes hold it; nullopt when it
// runs further past the end than uncounted pad bytes explain.
std::optional<uint32_t> sizeWithin(uint32_t size, size_t available) {
  if (size <= available) return size;
  if (size - available > kUncountedPads) return std::nullopt;
  return static_cast<uint32_t>(available);
}  // up to dwSampleSize; rcFrame is not read
constexpr size_t kBitmapInfoSize = 20;
constexpr size_t kWaveFormatSize = 16;

// Needs at least kStrhSize bytes, which parseStreamList checks. The gaps in the offsets are header
// fields that are not kept, such as the flags at 8 and the suggested buffer size at 36.
void readStreamHeader(std::string_view p, uint64_t offset, AviStream& s) {
  s.type = fourCharacters(p, 0);
  s.handler = fourCharacters(p, 4);
  s.scale = le32(p, 20);
  s.rate = le32(p, 24);
  s.start = le32(p, 28);
  s.length = le32(p, 32);
  s.sampleSize = le32(p, 44);
  s.strhOffset = offset;
}

// The offset is the one of the format read: the audio header's mend writes
// there, and a later chunk too short to hold a format must not move it.
void readStreamFormat(std::string_view p, uint64_t offset, AviStream& s) {
  if (s.type == "vids" && p.size() >= kBitmapInfoSize) {
    AviVideoFormat v;
    v.width = static_cast<int32_t>(le32(p, 4));
    // Negative: top-down rows. The most negative height has no positive
    // int; the largest int stands for it.
    const int64_t height = static_cast<int32_t>(le32(p, 8));
    v.height = static_cast<int>(std::min<int64_t>(height < 0 ? -height : height, INT32_MAX));
    v.compression = fourCharacters(p, 16);
    s.video = v;
    s.strfOffset = offset;
  } else if (s.type == "auds" && p.size() >= kWaveFormatSize) {
    AviAudioFormat a;
    a.formatTag = le16(p, 0);
    a.channels = le16(p, 2);
    a.samplesPerSec = le32(p, 4);
    a.avgBytesPerSec = le32(p, 8);
    a.blockAlign = le16(p, 12);
    a.bitsPerSample = le16(p, 14);
    s.audio = a;
    s.strfOffset = offset;
  }
}

// One "strl" list: its strh and strf chunks.
Result<AviStream> parseStreamList(std::string_view list, uint64_t listOffset) {
  AviStream stream;
  bool headerSeen = false;
  for (size_t at = 0; at + 8 <= list.size();) {
    const std::string_view id = list.substr(at, 4);
    const auto within = sizeWithin(le32(list, at + 4), list.size() - at - 8);
    if (!within) return fail("AVI stream list: a chunk runs past its end");
    const uint32_t size = *within;
    const std::string_view payload = list.substr(at + 8, size);
    if (id == "strh") {
      if (size < kStrhSize) return fail("AVI stream header too short");
      readStreamHeader(payload, listOffset + at + 8, stream);
      headerSeen = true;
    } else if (id == "strf" && headerSeen) {
      readStreamFormat(payload, listOffset + at + 8, stream);
    }
    at += 8 + size + (size & 1);
  }
  if (!headerSeen) return fail("AVI stream list without a stream header");
  return stream;
}

}  // namespace

std::optional<int> AviSummary::streamOf(std::string_view type) const {
  for (size_t i = 0; i < streams.size(); ++i)
    if (streams[i].type == type) return static_cast<int>(i);
  return std::nullopt;
}

std::optional<double> AviSummary::seconds(int stream) const {
  if (!hasIndex || stream < 0 || static_cast<size_t>(stream) >= streams.size()) return std::nullopt;
  const AviStream& s = streams[static_cast<size_t>(stream)];
  if (s.rate == 0 || s.scale == 0) return std::nullopt;
  const auto found = chunks.find(stream);
  // A stream that the index never mentions counts as empty and lasts 0 seconds, which differs from
  // nullopt for an unknown duration.
  const AviChunkTotals totals = found == chunks.end() ? AviChunkTotals{} : found->second;
  const double samples = s.sampleSize > 0 ? static_cast<double>(totals.bytes) / s.sampleSize
                                          : static_cast<double>(totals.chunks);
  // With sampleSize 0, 250 chunks at scale 1 and rate 25 last 10 s. With sampleSize 1, 160000
  // bytes at scale 1 and rate 16000 also last 10 s.
  return samples * s.scale / s.rate;
}

Result<std::vector<AviStream>> parseAviHeaderList(std::string_view payload,
                                                  uint64_t payloadOffset) {
  std::vector<AviStream> streams;
  for (size_t at = 0; at + 8 <= payload.size();) {
    const std::string_view id = payload.substr(at, 4);
    const auto within = sizeWithin(le32(payload, at + 4), payload.size() - at - 8);
    if (!within) return fail("AVI header list: a chunk runs past its end");
    const uint32_t size = *within;
    if (id == "LIST" && size >= 4 && payload.substr(at + 8, 4) == "strl") {
      auto stream = parseStreamList(payload.substr(at + 12, size - 4), payloadOffset + at + 12);
      if (!stream) return stream.takeError();
      streams.push_back(std::move(stream).value());
    }
    at += 8 + size + (size & 1);
  }
  if (streams.empty()) return fail("AVI header list without streams");
  return streams;
}

std::map<int, AviChunkTotals> countAviIndex(std::string_view idx1) {
  std::map<int, AviChunkTotals> totals;
  constexpr size_t kEntry = 16;
  for (size_t at = 0; at + kEntry <= idx1.size(); at += kEntry) {
    const char tens = idx1[at];
    const char units = idx1[at + 1];
    if (tens < '0' || tens > '9' || units < '0' || units > '9') continue;  // "rec " lists
    AviChunkTotals& t = totals[(tens - '0') * 10 + (units - '0')];
    const uint32_t size = le32(idx1, at + 12);
    if (!t.firstChunkOffset) t.firstChunkOffset = le32(idx1, at + 8);
    ++t.chunks;
    if (size > 0) {
      t.smallestChunk = t.nonEmptyChunks == 0 ? size : std::min(t.smallestChunk, size);
      t.largestChunk = std::max(t.largestChunk, size);
      ++t.nonEmptyChunks;
    }
    if (size == 0 && t.nonEmptyChunks == 0) ++t.leadingEmptyChunks;
    t.bytes += size;
  }
  return totals;
}

std::optional<uint32_t> ac3BytesPerSecond(std::string_view frame) {
  // kbit/s by frame size code / 2 (ATSC A/52 table 5.18).
  static constexpr std::array<uint32_t, 19> kKbps = {
      32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 448, 512, 576, 640};
  if (frame.size() < 5 || static_cast<unsigned char>(frame[0]) != 0x0B ||
      static_cast<unsigned char>(frame[1]) != 0x77)
    return std::nullopt;
  // The low six bits hold the frame size code, the top two the sample rate code. For 0x14 the code
  // is 20, entry 10 is 192 kbit/s, and the result is 24000 bytes per second.
  const unsigned code = static_cast<unsigned char>(frame[4]) & 0x3F;
  const unsigned sampleRateCode = static_cast<unsigned char>(frame[4]) >> 6;
  // Sample rate code 3 is reserved, and codes from 38 up would index past the 19 entries.
  if (sampleRateCode == 3 || code / 2 >= kKbps.size()) return std::nullopt;
  return kKbps[code / 2] * 1000 / 8;
}

}  // namespace velmora
