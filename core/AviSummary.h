#pragma once

// What an AVI file says about itself, read from its header list ("hdrl")
// and its index ("idx1") without decoding anything: the streams' headers and
// formats, and per stream the number of chunks and bytes the index lists.
// The output check measures an encoded file with it, and the encoder wrapper
// mends a copied audio stream's header from it.
//
// Durations follow the AVI rules a player uses: a stream's time is its
// length in samples x dwScale / dwRate, where a sample is dwSampleSize bytes
// (dwSampleSize > 0: a byte stream, CBR audio) or one chunk (dwSampleSize 0:
// video frames, VBR audio frames). The index gives the length, so a header
// whose dwLength was never written still measures right.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Result.h"

namespace velmora {

struct AviVideoFormat {
  int width = 0;
  int height = 0;
  std::string compression;  // biCompression as four characters ("DX50")
};

struct AviAudioFormat {
  uint16_t formatTag = 0;  // 0x55 MP3, 0x2000 AC-3, 0x50 MPEG layer 1/2, 1 PCM
  uint16_t channels = 0;
  uint32_t samplesPerSec = 0;
  uint32_t avgBytesPerSec = 0;
  uint16_t blockAlign = 0;
  uint16_t bitsPerSample = 0;
};

struct AviStream {
  std::string type;     // fccType: "vids", "auds", ...
  std::string handler;  // fccHandler as four characters
  uint32_t scale = 0;
  uint32_t rate = 0;
  uint32_t start = 0;
  uint32_t length = 0;
  uint32_t sampleSize = 0;
  std::optional<AviVideoFormat> video;
  std::optional<AviAudioFormat> audio;
  // Where the strh and strf payloads start in the file, for in-place mends.
  uint64_t strhOffset = 0;
  uint64_t strfOffset = 0;
};

// The index's count for one stream.
struct AviChunkTotals {
  uint64_t chunks = 0;
  uint64_t nonEmptyChunks = 0;
  // Empty entries before the first one that holds data: for video, frames
  // the player shows nothing new for (the picture starts late).
  uint64_t leadingEmptyChunks = 0;
  uint64_t bytes = 0;
  // The sizes of the smallest and largest chunks that hold data (0 without).
  uint32_t smallestChunk = 0;
  uint32_t largestChunk = 0;
  std::optional<uint32_t> firstChunkOffset;  // as the index gives it (movi-relative or absolute)
};

struct AviSummary {
  std::vector<AviStream> streams;
  bool hasIndex = false;
  uint64_t moviBytes = 0;                // size of the "movi" list's chunks (0: no frames written)
  std::map<int, AviChunkTotals> chunks;  // by stream number ("01wb" is stream 1)

  // The first video or audio stream's number, if any.
  std::optional<int> streamOf(std::string_view type) const;
  // Seconds the stream lasts by its header's rate and the index's length;
  // nullopt without an index, a rate or the stream.
  std::optional<double> seconds(int stream) const;
};

// Reads the payload of the "hdrl" list (after its "hdrl" word), which starts
// at `payloadOffset` in the file. Fails on a list too short or malformed to
// hold the stream headers. MEncoder leaves the pad byte after an odd-sized
// chunk out of its lists' sizes (a copied stream's format with extradata of
// odd length), so the last chunk of a list may seem to run a few bytes past
// its end; it is read up to the list's end, as players do.
Result<std::vector<AviStream>> parseAviHeaderList(std::string_view payload, uint64_t payloadOffset);

// Counts the "idx1" payload's entries per stream.
std::map<int, AviChunkTotals> countAviIndex(std::string_view idx1Payload);

// The byte rate of an AC-3 frame starting with `frame` (sync word 0x0B77),
// from its frame size code; nullopt when it is no AC-3 frame header.
std::optional<uint32_t> ac3BytesPerSecond(std::string_view frame);

}  // namespace velmora
