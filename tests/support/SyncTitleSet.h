#pragma once

// A marked DVD title set (tests/support/SyncMarks.h: a flash and a beep at
// the same instants, the source frame number in every picture) for the rows
// that encode a title set as the scripts read it, its parts through cat
// into one encoder: MPEG-2 352x288 at 25 fps with AC-3 stereo 48000 Hz,
// 3 s, authored by dvdauthor like media::dvdTitleSet() and cut into three
// parts. Made on first use, cached, read only.

#include "tests/support/MediaFixtures.h"
#include "tests/support/SyncMarks.h"

namespace velmora::test::sync::marked {

struct TitleSet {
  Source marks;              // what the outputs are measured against
  media::DvdTitleSet parts;  // the VIDEO_TS folder, its IFO and its three VOB parts
};

const TitleSet& dvdTitleSet();

}  // namespace velmora::test::sync::marked
