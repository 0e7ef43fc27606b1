#pragma once

// What the encoder wrapper knows about a source file: how MEncoder reads it
// (the demuxer it picks on its own) and decodes it, from the player's
// identify mode ("ID_DEMUXER=avi", "ID_VIDEO_CODEC=ffodivx", ...), plus what
// earlier runs on the same file found out the hard way. The same "NAME=value"
// lines serve as the cache format, so a cached description reads back
// through the same parser.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/StreamFacts.h"

namespace velmora {

struct SourceDescription {
  std::string demuxer;       // ID_DEMUXER: "avi", "asf", "mpegps", "mpegts", "lavfpref", ...
  std::string videoFormat;   // ID_VIDEO_FORMAT: "XVID", "WMV2", "H264", "0x10000002", ...
  std::string videoCodec;    // ID_VIDEO_CODEC: "ffodivx", "ffh264", ...
  std::string audioFormat;   // ID_AUDIO_FORMAT: "85", "MP4A", "353", ...
  std::string audioCodec;    // ID_AUDIO_CODEC: "mpg123", "ffaac", ...
  double lengthSeconds = 0;  // ID_LENGTH; 0 when unknown
  int width = 0;             // ID_VIDEO_WIDTH
  int height = 0;            // ID_VIDEO_HEIGHT
  double fps = 0;            // ID_VIDEO_FPS; 0 when unknown
  int audioBitrate = 0;      // ID_AUDIO_BITRATE, bits per second; 0 when unknown
  int audioRate = 0;         // ID_AUDIO_RATE, samples per second; 0 when unknown
  // Read from a player answer that was kept whole (VELMORA_RATE_READ=1): a
  // cache entry without it was written before the rate was kept.
  bool audioRateRead = false;
  // The file's size, set by whoever reads the file (not a player line, not
  // cached): with the length, picture size and rate, how blocky it may be.
  uint64_t fileBytes = 0;

  // Learned from an earlier run whose result had to be redone.
  bool needsLavfDemuxer = false;  // VELMORA_NEEDS_LAVF=1
  bool delayCutsAudio = false;    // VELMORA_DELAY_CUTS_AUDIO=1
  // An MPEG program stream in which MEncoder's reader found no audio was
  // asked again through libavformat (VELMORA_LAVF_PROBED=1).
  bool lavfProbed = false;
  // An MPEG program stream's length was measured from its time stamps
  // (VELMORA_STAMPED_LENGTH=1): the player only estimates it from the mux
  // rate (56 s for a 60 s DVD-style file) or gives 0.
  bool stampedLength = false;
  // What the container tells beyond the player (platform/StreamProbe):
  // rotation, frame timing, the audio tracks in the file's order.
  StreamFacts stream;
  bool streamProbed = false;  // the probe ran (VELMORA_STREAM_PROBED=1), whatever it found

  bool identified() const { return !demuxer.empty(); }
  bool hasVideo() const { return !videoFormat.empty() || !videoCodec.empty(); }
  bool hasAudio() const { return !audioFormat.empty() || !audioCodec.empty(); }
};

// Reads the "NAME=value" lines it knows and ignores the rest. With several
// streams the player names the one it would play last; that is the one
// MEncoder encodes too. Only the player's own lines count (playerOwnLines):
// `sourcePath`, the path the player was given, and the file's tags never
// add a line.
SourceDescription parseSourceDescription(std::string_view identifyOutput,
                                         std::string_view sourcePath = {});

// The description as lines parseSourceDescription reads back unchanged.
std::string formatSourceDescription(const SourceDescription& source);

}  // namespace velmora
