#pragma once

// The listing lines printed for one title set, in the word layout the
// application reads (comma-separated words without blanks around the commas
// that matter):
//   Video: MPEG-2,720x576,PAL,16:9
//   Audio: AC3,48000 Hz,6 ch,128,en        (codec first, player stream id fourth)
//   Subtitle: 0,de                         (position, language)
//   Duration: PGC 1:01:32:07               (hours, minutes, seconds as words 2-4)

#include <string>
#include <vector>

#include "media/tools/vstrip/TitleSetIfo.h"

namespace velmora::vstrip {

std::vector<std::string> listingLines(const TitleSetIfo& ifo);

}  // namespace velmora::vstrip
