/*
 * Decodes a frame header by shifting the version, layer, bitrate and sample rate fields out of its
 * second and third bytes and looking the rates up in constant tables. Field values without a
 * usable table entry are turned away first, so the lookups stay in range.
 */
#include "core/MpegAudioFrame.h"

#include <array>

namespace velmora {
namespace {

using Kbps = std::array<uint16_t, 15>;  // by bitrate index 0 (free format) to 14

constexpr Kbps kMpeg1[3] = {
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},  // layer I
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},     // layer II
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},      // layer III
};
constexpr Kbps kMpeg2[3] = {
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},  // layer I
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},       // layers II and III
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
};
constexpr uint32_t kMpeg1Rates[3] = {44100, 48000, 32000};

}  // namespace

std::optional<MpegAudioFrame> mpegAudioFrame(std::string_view bytes) {
  if (bytes.size() < 4) return std::nullopt;
  const auto byte = [&](size_t i) {
    return static_cast<unsigned>(static_cast<unsigned char>(bytes[i]));
  };
  if (byte(0) != 0xFF || (byte(1) & 0xE0) != 0xE0) return std::nullopt;
  const unsigned version = (byte(1) >> 3) & 3;    // 0: MPEG-2.5, 1: reserved, 2: MPEG-2, 3: MPEG-1
  const unsigned layerBits = (byte(1) >> 1) & 3;  // 1: III, 2: II, 3: I
  const unsigned bitrateIndex = byte(2) >> 4;
  const unsigned rateIndex = (byte(2) >> 2) & 3;
  // Bitrate index 0 is free format, which states no rate, and 15 has no column in the tables; rate
  // index 3 would read past kMpeg1Rates.
  if (version == 1 || layerBits == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3)
    return std::nullopt;
  MpegAudioFrame frame;
  frame.layer = static_cast<int>(4 - layerBits);
  const bool mpeg1 = version == 3;
  // The bytes FF FB 90 give version 3, layer bits 1, bitrate index 9 and rate index 0: layer III,
  // 128 kbit/s, 44100 Hz.
  const Kbps& table = (mpeg1 ? kMpeg1 : kMpeg2)[frame.layer - 1];
  frame.bitsPerSecond = table[bitrateIndex] * 1000u;
  // MPEG-2 halves and MPEG-2.5 quarters the MPEG-1 rate: 44100 becomes 22050 or 11025.
  frame.sampleRate = kMpeg1Rates[rateIndex] / (mpeg1 ? 1 : version == 2 ? 2 : 4);
  frame.samplesPerFrame = frame.layer == 1 ? 384 : (frame.layer == 3 && !mpeg1) ? 576 : 1152;
  frame.paddingBytes = frame.layer == 1 ? 4 : 1;
  return frame;
}

}  // namespace velmora
