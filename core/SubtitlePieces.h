#pragma once

// The subtitle text handed to the encoder, in pieces. MEncoder looks the
// current subtitle up for every frame it reads, including the frames a
// decoder holds back before its first picture (B-frames: H.264, HEVC, MPEG-4
// ASP in Matroska). A subtitle found then is laid out before the picture
// exists and is never drawn, until the subtitle changes: a first line that
// starts at 0 (or at a cut's start) is lost whole, the same line from 0.5 s
// is burnt in. Measured: lost when it starts before 0.04 s (MPEG-4 ASP with
// B-frames), before 0.2 s (H.264 with B-frames); MEncoder run by hand does
// the same. Cut into pieces of kSubtitlePieceMs on a fixed grid, the text
// changes subtitle at every piece's start, and the one found too early is
// drawn from the next piece on: at most one piece after the held-back frames,
// wherever the encode starts.
//
// SubRip (.srt) and SubStation (.ssa, .ass) texts are cut; any other text is
// left to the encoder as it is (MicroDVD's frame-numbered lines, for one,
// are drawn from the first picture). Lines that overlap another are left
// whole: the encoder shows overlapping subtitles by rules of its own.

#include <optional>
#include <string>
#include <string_view>

namespace velmora {

inline constexpr int kSubtitlePieceMs = 200;

struct SubtitlePieces {
  std::string text;  // the same subtitles, each in pieces of the grid
  int lines = 0;     // subtitles read
  int pieces = 0;    // subtitles written
};

// `text` cut into pieces; nullopt when it is neither SubRip nor SubStation,
// any of its subtitles has a time that cannot be read, or its pieces would
// make a text of over 64 times its size and 256 KiB (a line lasting days:
// a damaged time); it is then left as it is. Every byte of a subtitle's text is kept as written
// (its character set is the encoder's business), and so are a leading UTF-8 mark and the text's
// line ends.
std::optional<SubtitlePieces> subtitleInPieces(std::string_view text);

}  // namespace velmora
