#pragma once

// The timeline of an MPEG program stream (.mpg, .vob; MPEG-1 and MPEG-2
// packs), read from the stream's own time stamps without decoding: the video
// and audio packets that carry a presentation time stamp, each with the
// offset of the pack it travels in and, for video, whether it opens a group
// of pictures (a sequence or GOP header, where decoding can start cleanly).
// A stream lasts from its first time stamp to its last, over both kinds: the
// soundtrack may run on after the last picture.
//
// The player's identification gives no length for many such files (it
// reports 0), and MEncoder's own reader seeks in them by the pack header's
// mux rate, which a DVD-style stream states far above its real rate. The
// time stamps give both the length and the byte where a cut can start.

#include <cstdint>
#include <string_view>
#include <vector>

namespace velmora {

struct PsVideoPacket {
  uint64_t packOffset = 0;  // where the pack holding the packet starts
  double seconds = 0;       // presentation time stamp / 90 kHz
  bool opensGroup = false;  // holds a sequence header or a GOP header
  // The time stamp is the group's own first picture's: the header comes
  // before any picture starts in the packet (a packet may also end an
  // earlier picture, or start one before the header, whose time it then has).
  bool groupTimed = false;
  bool video = true;  // else audio (MPEG audio, or AC-3, DTS, LPCM of a DVD)
};

// The video and audio packets with a time stamp in `bytes`, which start at file offset
// `baseOffset`, in file order. A packet cut off at the end of `bytes` is still
// listed when its header is whole. Bytes before the first pack header are
// skipped, so a window may start anywhere in a file.
std::vector<PsVideoPacket> scanPsVideo(std::string_view bytes, uint64_t baseOffset);

}  // namespace velmora
