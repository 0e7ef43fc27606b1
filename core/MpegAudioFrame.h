#pragma once

// The header of one MPEG audio frame (layers I, II and III of MPEG-1, MPEG-2
// and MPEG-2.5: what MP2 and MP3 streams are made of), as ISO/IEC 11172-3
// and 13818-3 lay out its first four bytes: the frame's bitrate, sample
// rate and samples, and the padding slot a frame of a constant bitrate may
// carry besides. Pure.

#include <cstdint>
#include <optional>
#include <string_view>

namespace velmora {

struct MpegAudioFrame {
  int layer = 0;                 // 1, 2 or 3
  uint32_t bitsPerSecond = 0;    // the frame's bitrate
  uint32_t sampleRate = 0;       // samples a second
  uint32_t samplesPerFrame = 0;  // 384 (layer I), 1152, or 576 (layer III of MPEG-2 and 2.5)
  uint32_t paddingBytes = 0;     // the slot a padded frame adds: 4 bytes in layer I, else 1

  uint32_t bytesPerSecond() const { return bitsPerSecond / 8; }
};

// The frame whose header starts `bytes`; nullopt when it starts with no
// frame header, or one of a free-format or reserved bitrate, a reserved
// version, layer or sample rate.
std::optional<MpegAudioFrame> mpegAudioFrame(std::string_view bytes);

}  // namespace velmora
