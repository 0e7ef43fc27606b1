#pragma once

// Reading an AVI file's headers and index from disk (core/AviSummary.h),
// and the in-place mends the encoder wrapper makes to a finished file.
// Only the header list, the index and single chunks are read: a file of any
// size is measured in a few reads.

#include <optional>
#include <string>

#include "core/AviSummary.h"
#include "core/Result.h"
#include "core/SoundDelay.h"

namespace velmora {

// The file's streams and index. Fails when it is no RIFF AVI file or its
// header list cannot be read; a file without "idx1" (an encoding that did
// not finish) gives a summary with hasIndex false.
Result<AviSummary> readAviSummary(const std::string& path);

// MEncoder copies an AC-3 stream ("-oac copy") with a header that states
// about 2000 times its byte rate, so players take the soundtrack for a few
// milliseconds long. When the file's AC-3 stream is so described, its
// header is rewritten as the byte stream it is, at the rate its own frames
// give (strh: scale 1, rate and length in bytes, sample size 1; strf: the
// byte rate, block 1). Returns the change made, nullopt when the header was
// right or there is no AC-3 stream; fails when the file cannot be read or
// written.
Result<std::optional<std::string>> mendCopiedAc3Header(const std::string& path);

// MEncoder's copy of an MPEG audio stream from a raw file (a split
// encode's soundtrack, platform/SplitEncode.h; a cut's copied sound,
// platform/SoundFrameCopy.h) describes it by frames
// (dwSampleSize 0, a unit of one frame's samples), where its encoder
// describes a constant-rate stream as bytes. By frames the sound's start
// can be placed only in steps of a frame (26 ms at 22050 Hz), so the
// picture waited up to 8 frames more for the sound to be placed to the
// millisecond (core/SoundDelay.h startsFor): 0.28 s of the split output
// where the same job in one piece waits 0.08. When the stream is such a
// copy (each chunk one frame, all of one bitrate: sizes that differ by the
// padding slot at most, bytes that last as long as the frames' samples),
// its headers are rewritten as the byte stream it is (strh: scale 1, rate
// and length in bytes, sample size 1; strf: the byte rate, block 1).
// Returns the change made, nullopt when the stream is no such copy; fails
// when the file cannot be read or written.
Result<std::optional<std::string>> mendFramedMpegAudioHeader(const std::string& path);

// The sound's start after the picture's that the file's stream starts
// state (core/SoundDelay.h); nullopt for a file without both streams.
Result<std::optional<double>> headerSoundDelay(const std::string& path);

// Writes the first video and audio streams' starts (strh dwStart) so that
// the sound starts `soundAfterPicture` seconds after the picture (before
// it when negative), as near as the streams' units allow
// (core/SoundDelay.h startsFor). Returns the starts written, nullopt for a
// file without both streams; fails when it cannot be read or written.
Result<std::optional<StreamStarts>> placeSoundInHeader(const std::string& path,
                                                       double soundAfterPicture);

}  // namespace velmora
