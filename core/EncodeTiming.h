#pragma once

// How an encode keeps its picture in step with its sound and its bitrate on
// target, whatever part of the source it encodes (measured with the
// installed MEncoder 1.5 on sources whose picture flashes as their sound
// beeps):
//
// - MEncoder's A/V correction ("-mc", frames skipped or repeated to follow
//   the sound) works from the time stamp of the packet it last handed to the
//   decoder, not of the picture the decoder gave back. Every decoder that
//   holds pictures back (H.264 and HEVC with B-frames, and any decoder on
//   several threads, which holds one picture per thread) makes it repeat
//   pictures at the start and skip them later, and with the low-rate MP3 of
//   the device profiles it skips 5 to 8 frames in the first seconds of every
//   source: the picture ends 0.15 to 0.3 s ahead of the sound (decoder
//   threads: up to 0.5 s behind it, the first and last frames lost). A
//   source of constant frame rate needs no correction: every decoded
//   picture encoded once ("-mc 0 -noskip") keeps the picture on the frame
//   and the sound on the sample, with the decoder on any number of threads.
//   A call that forces an output rate ("-ofps", reached by skipping and
//   repeating) or whose filters change the number of frames keeps the
//   correction, as does one that names "-mc" or "-noskip" itself.
// - libavcodec's single-pass rate control spends the bits that the time
//   stamps it is given call for: a cut 20 s into a file, or a broadcast
//   recording whose clock starts at 1000 s, starts 20 or 1000 s in arrears
//   and doubles its bitrate. The encoder's clock starts at zero ("fixpts"
//   last in the filter chain, which drops the time stamps).
// - The same rate control lets the bits drift from the bitrate by up to a
//   tolerance ("vratetol", 8000 kbit unless the call sets it): a few per
//   cent of a whole file, but more than all the bits of a ten-second part,
//   which then lands 10 to 40 % above its bitrate. A part of the source (a
//   cut, the preview sample) gets a tolerance of 5 % of its own bits (at
//   least a quarter of a second's: below a frame's bits the rate control
//   gives up), which holds it within about 5 % of the bitrate, as a whole
//   file is held.

#include <optional>
#include <string>

#include "core/MencoderCommand.h"

namespace velmora {

// libavcodec's rate tolerance when the call names none, kbit.
inline constexpr int kDefaultRateTolerance = 8000;
// A part's tolerance: this share of its bits, at least this many seconds' bits.
inline constexpr double kPartRateTolerance = 0.05;
inline constexpr double kLeastToleranceSeconds = 0.25;

// Whether the call may encode every decoded picture once, without A/V
// correction: it encodes video, forces no output rate, has no filter that
// adds or drops frames, and does not set "-mc" or "-noskip" itself.
bool mayKeepEveryFrame(const MencoderCommand& command);

// Whether the call keeps every frame ("-mc 0" and "-noskip" both given).
bool keepsEveryFrame(const MencoderCommand& command);

// The filter chain with "fixpts" last (the encoder's clock from zero);
// nothing when it already ends so.
std::optional<std::string> withClockFromZero(const std::string& filters);

// The "-lavcopts" value with the tolerance for a part of `partSeconds` of a
// source of `sourceSeconds` (0: unknown); nothing when the call encodes the
// whole source, sets no libavcodec bitrate or already allows no more.
std::optional<std::string> partRateTolerance(const std::string& lavcOptions, double partSeconds,
                                             double sourceSeconds);

// The length of the part the call encodes ("-endpos" as a time), if it
// encodes a part.
std::optional<double> partSeconds(const MencoderCommand& command);

}  // namespace velmora
