#include "core/MpegPsTimeline.h"

#include <algorithm>
#include <optional>

namespace velmora {
namespace {

constexpr unsigned char kPack = 0xBA;
constexpr unsigned char kPrivate1 = 0xBD;  // DVD audio and subpictures
constexpr unsigned char kFirstAudio = 0xC0;
constexpr unsigned char kLastAudio = 0xDF;
constexpr unsigned char kFirstVideo = 0xE0;
constexpr unsigned char kLastVideo = 0xEF;
constexpr double kClock = 90000.0;

unsigned byteAt(std::string_view b, size_t at) { return static_cast<unsigned char>(b[at]); }

// The 33-bit time stamp in the five bytes at `at` (marker bits ignored).
uint64_t timeStamp(std::string_view b, size_t at) {
  return (static_cast<uint64_t>((byteAt(b, at) >> 1) & 0x07) << 30) |
         (static_cast<uint64_t>(byteAt(b, at + 1)) << 22) |
         (static_cast<uint64_t>(byteAt(b, at + 2) >> 1) << 15) |
         (static_cast<uint64_t>(byteAt(b, at + 3)) << 7) | (byteAt(b, at + 4) >> 1);
}

struct PesHeader {
  std::optional<uint64_t> pts;
  size_t payloadStart = 0;  // relative to the packet's start code
};

// The header of the PES packet at `at` (its start code), MPEG-2 or MPEG-1
// form; nullopt when it does not fit in `b`.
std::optional<PesHeader> readPesHeader(std::string_view b, size_t at) {
  if (at + 9 > b.size()) return std::nullopt;
  PesHeader h;
  if ((byteAt(b, at + 6) & 0xC0) == 0x80) {  // MPEG-2: flags, header length
    h.payloadStart = 9 + byteAt(b, at + 8);
    if ((byteAt(b, at + 7) & 0x80) && at + 14 <= b.size()) h.pts = timeStamp(b, at + 9);
    return h;
  }
  size_t i = at + 6;  // MPEG-1: stuffing, buffer size, then the time stamps
  while (i < b.size() && byteAt(b, i) == 0xFF && i < at + 6 + 16) ++i;
  if (i + 2 <= b.size() && (byteAt(b, i) & 0xC0) == 0x40) i += 2;
  if (i >= b.size()) return std::nullopt;
  const unsigned marker = byteAt(b, i) & 0xF0;
  if (marker == 0x20 || marker == 0x30) {
    if (i + 5 > b.size()) return std::nullopt;
    h.pts = timeStamp(b, i);
    i += marker == 0x20 ? 5 : 10;
  } else {
    i += 1;  // 0x0F: no time stamps
  }
  h.payloadStart = i - at;
  return h;
}

struct GroupHeader {
  bool found = false;
  bool beforeAnyPicture = false;
};

GroupHeader findGroupHeader(std::string_view payload) {
  for (size_t i = 0; i + 4 <= payload.size(); ++i) {
    if (payload[i] != 0 || payload[i + 1] != 0 || payload[i + 2] != 1) continue;
    const unsigned code = byteAt(payload, i + 3);
    if (code == 0xB3 || code == 0xB8) return {true, true};
    if (code == 0x00) {  // a picture starts first: look on for the header
      for (size_t j = i + 4; j + 4 <= payload.size(); ++j)
        if (payload[j] == 0 && payload[j + 1] == 0 && payload[j + 2] == 1 &&
            (byteAt(payload, j + 3) == 0xB3 || byteAt(payload, j + 3) == 0xB8))
          return {true, false};
      return {};
    }
  }
  return {};
}

size_t nextStartCode(std::string_view b, size_t from) {
  for (size_t i = from; i + 4 <= b.size(); ++i)
    if (b[i] == 0 && b[i + 1] == 0 && b[i + 2] == 1) return i;
  return std::string_view::npos;
}

}  // namespace

std::vector<PsVideoPacket> scanPsVideo(std::string_view b, uint64_t baseOffset) {
  std::vector<PsVideoPacket> packets;
  std::optional<size_t> pack;
  size_t at = nextStartCode(b, 0);
  while (at != std::string_view::npos) {
    const unsigned code = byteAt(b, at + 3);
    if (code == kPack) {
      pack = at;
      at = nextStartCode(b, at + 4);
      continue;
    }
    // Everything from the system header on carries a 16-bit length.
    if (code < 0xBB || at + 6 > b.size()) {
      at = nextStartCode(b, at + 4);
      continue;
    }
    const size_t length = (byteAt(b, at + 4) << 8) | byteAt(b, at + 5);
    const bool video = code >= kFirstVideo && code <= kLastVideo;
    const bool audio = (code >= kFirstAudio && code <= kLastAudio) || code == kPrivate1;
    if (pack && (video || audio)) {
      const auto header = readPesHeader(b, at);
      if (header && header->pts) {
        const size_t payloadEnd = std::min(b.size(), at + 6 + length);
        const size_t payloadStart = std::min(payloadEnd, at + header->payloadStart);
        const std::string_view payload = b.substr(payloadStart, payloadEnd - payloadStart);
        // Private stream 1 carries subpictures too (substreams below 0x80).
        if (video || code != kPrivate1 || (!payload.empty() && byteAt(payload, 0) >= 0x80)) {
          const GroupHeader group = video ? findGroupHeader(payload) : GroupHeader{};
          packets.push_back({baseOffset + *pack, static_cast<double>(*header->pts) / kClock,
                             group.found, group.beforeAnyPicture, video});
        }
      }
    }
    at = nextStartCode(b, at + 6 + length);
  }
  return packets;
}

}  // namespace velmora
