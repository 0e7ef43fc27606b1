#pragma once

// Marked stand-ins (tests/support/SyncMarks.h) for the clips of
// MediaFixtures.h that end-to-end rows encode: the same kinds of streams,
// containers, sizes and rates, 3 s long (12 s for the preview's source) so
// that marks fall at the start (0.32 s), the middle (1.0 s) and the end
// (2.0 s). A row encodes one and checks the output with
// sync::expectInSync(output, source). Made on first use, cached, read only.

#include <string>

#include "tests/support/SyncMarks.h"

namespace velmora::test::sync::marked {

// 160x120 at 25 fps unless said otherwise.
const Source& mpeg4AspAvi();         // MPEG-4 ASP (XVID) + MP3 44100 Hz stereo, AVI
const Source& mpeg2ProgramStream();  // MPEG-2 + MP2 48000 Hz stereo, MPEG program stream
const Source& mpeg2TwelveSeconds();  // the same, 12 s: a preview's ten-second sample
const Source& h264AacMp4();          // H.264 + AAC 48000 Hz stereo, MP4
const Source& h264AacMkv();          // the same in Matroska
const Source& h264AacMov();          // the same in QuickTime
const Source& h264AacTransport();    // the same in an MPEG transport stream
const Source& wmv2WmaAsf();          // WMV2 + WMA2 44100 Hz, ASF
const Source& h263Aac3gp();          // H.263 128x96 + AAC mono 8000 Hz, 3GP
const Source& flvMp3();              // Sorenson H.263 + MP3 44100 Hz, Flash video
const Source& theoraVorbisOgg();     // Theora + Vorbis 44100 Hz, Ogg
const Source& ac3SurroundMkv();      // H.264 + 5.1 AC-3 448 kb/s, Matroska
// MPEG-2 + AC-3 stereo in an MPEG-1 system stream (.mpg).
const Source& ac3Mpeg1SystemStream();
// MPEG-4 ASP + two AAC tracks (languages "eng" and "fre"; the second beeps
// at trackHertz(1)), Matroska.
const Source& mpeg4TwoTracksMkv();

// The source of a row in a table of end-to-end cases: a plain clip, or a
// marked one whose outputs the row also measures for sync
// (`if (source.marks) sync::expectInSync(output, *source.marks);`). As a
// table's field: `std::function<RowSource()> source`, given as
// `plainRow<media::mpeg2ProgramStream>` or `markedRow<marked::mpeg2ProgramStream>`.
struct RowSource {
  std::string path;
  const Source* marks = nullptr;
};

template <std::string (*clip)()>
RowSource plainRow() {
  return {clip(), nullptr};
}

template <const Source& (*clip)()>
RowSource markedRow() {
  return {clip().path, &clip()};
}

}  // namespace velmora::test::sync::marked
