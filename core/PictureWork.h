#pragma once

// The picture work an encode asks for, made as cheap as it can be without a
// measurable loss of picture (bench/picture_quality: SSIM within 0.002 and
// PSNR within 0.1 dB on every source and device of its set):
//
// - The MPEG-4 encoder on one thread: with decoding and filtering on the
//   same core, its second thread only adds hand-offs, and one thread makes
//   the output the same bytes from run to run.
// - The deblocking post-processing ("pp=ac") only for a source that is
//   likely to be blocky, and then on the scaled picture, not the source's:
//   a block codec without an in-loop filter at a low bitrate. Codecs that
//   deblock in their own decoding loop (H.264, HEVC, VC-1, VP8/9, AV1)
//   never need it; the bitrate is the video's bits per pixel, from the
//   file's size, length, picture size and frame rate, less the audio.
// - The bicubic scaler instead of Lanczos.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/SourceDescription.h"

namespace velmora {

// Below this many bits per pixel a source of a block codec without an
// in-loop filter shows its blocks (MPEG-1/2 and MPEG-4 ASP at low bitrates):
// 720x576 MPEG-2 below about 2 Mb/s, a VCD-sized stream below 500 kb/s. A
// DVD is near 0.6, a clean MPEG-2 at 1 and more.
inline constexpr double kBlockyBitsPerPixel = 0.2;

// The video's bits per pixel; nothing when the length, picture size or frame
// rate is unknown.
std::optional<double> videoBitsPerPixel(const SourceDescription& source, uint64_t fileBytes);

// Whether deblocking helps a source decoded by `videoCodec` (the player's
// decoder name, "ffmpeg2", "ffh264", ...) at `bitsPerPixel`; nothing known
// of the rate counts as blocky.
bool deblockingHelps(std::string_view videoCodec, std::optional<double> bitsPerPixel);

// A "-vf" chain with its leading "pp=ac" moved after the scale (and the crop
// that follows it) when `deblock`, else left out; nothing when the chain
// does not start with it or has no scale.
std::optional<std::string> deblockAfterScale(std::string_view filters, bool deblock);

// A "-lavcopts" value whose "threads=N" (N > 1) reads "threads=1"; nothing
// when it names no such thread count.
std::optional<std::string> oneEncoderThread(std::string_view lavcOptions);

// The scaler "-sws" names instead of Lanczos (9): bicubic.
inline constexpr const char* kLanczosScaler = "9";
inline constexpr const char* kBicubicScaler = "2";

}  // namespace velmora
