#pragma once

// The changes the encoder wrapper makes to an MEncoder call before running
// it, so that the option texts of the scripts stay as they are written while
// the installed MEncoder encodes every common source completely:
//
// - The DivX 4 encoder is not built into the installed MEncoder:
//   "-ovc divx4 -divx4opts q=5:br=N[:pass=P]" becomes the libavcodec MPEG-4
//   encoder "-ovc lavc -lavcopts vcodec=mpeg4:vbitrate=N[:vpass=P]" (same
//   bitrate, same two-pass log file).
// - MEncoder's own AVI reader (MPEG-4 ASP video or MP3 audio), ASF reader
//   and MPEG-TS reader (H.264) hand the encoder nearly every frame as a
//   duplicate or lose half of them; the libavformat reader ("-demuxer lavf")
//   reads them whole. Video copy is left alone: it copies fine.
// - MEncoder's MPEG program-stream reader (also VOB files) cannot start at
//   "-ss": the cut ends almost at once, yet MEncoder reports success. Such a
//   cut is read through libavformat, for copies too.
// - "-delay" cuts the output's audio down to about the delay's length for
//   sources read through libavformat and for AAC and Vorbis audio; it works
//   with MEncoder's own readers and MPEG, AC-3, PCM or WMA audio, so it is
//   kept only there.
// - MEncoder decodes on one core; the H.264 and HEVC decoders use
//   "-lavdopts threads=N".

#include <optional>
#include <string>
#include <vector>

#include "core/MencoderCommand.h"
#include "core/SourceDescription.h"

namespace velmora {

// Every line the wrapper adds to the encoder's standard error starts so.
inline constexpr const char* kWrapperNoticePrefix = "velmora-mencoder: ";

struct MencoderFixes {
  bool useLavfDemuxer = false;
  bool dropDelay = false;
  int decoderThreads = 0;  // 0: decoding left as it is

  bool any() const { return useLavfDemuxer || dropDelay || decoderThreads > 0; }
};

// Rewrites a DivX 4 call in place; returns what was changed, nullopt when
// the call does not use the DivX 4 encoder.
std::optional<std::string> translateDivx4(MencoderCommand& command);

// The changes a call needs for this source. An unidentified source (standard
// input, identification failed) gets none; options the call already sets
// ("-demuxer", "threads=" in "-lavdopts") are respected.
MencoderFixes decideFixes(const MencoderCommand& command, const SourceDescription& source,
                          int cores);

// Applies the changes; returns one short description per change made.
std::vector<std::string> applyFixes(const MencoderFixes& fixes, const SourceDescription& source,
                                    MencoderCommand& command);

// The one line the wrapper writes on standard error about its changes, so
// the run's log shows them; "" when there are none.
std::string rewriteNotice(const std::vector<std::string>& changes);

// Whether the call encodes video (as opposed to copying it or having none).
bool encodesVideo(const MencoderCommand& command);

}  // namespace velmora
