#pragma once

// Reading the DVD title-set listing (the vstrip program's "Video: ",
// "Audio: ", "Duration: " and "Subtitle: " lines, saved as Temp.txt) into the
// media record, the audio-stream items and the DVD subtitle list.
//
// Word layout the reader relies on (words cut with Sar_ExtraitMot, so blanks
// next to a separator stay part of the word):
//   Video: <compressor>,...                    -> dsMediaVideoComp
//   Audio: <codec>,<rate>,<channels>,<id>,...  -> " (<codec>)" appended to the
//                                                 audio item "Stream <id>";
//                                                 lines naming DTS are skipped
//   Duration: <label>:<hours>:<minutes>:<seconds>  (several lines add up)
//   Subtitle: <anything>                        -> one DVD subtitle item
// The first pattern a line holds decides (Audio, Duration, Video, Subtitle).

#include <string>
#include <string_view>
#include <vector>

#include "core/MediaInfo.h"
#include "core/Result.h"

namespace velmora {

// Starts from a duration of 0 and an empty DVD subtitle list, then applies
// every line. Each "Duration: " line sets Vidsize to the running total in
// milliseconds; without one Vidsize keeps its value. A duration word that is
// not a whole number is an error naming the line (fields already applied keep
// their values, as when the handling stops there).
Status applyVstripListing(std::string_view listingText, EnumVid& VidInfo,
                          std::vector<std::string>& audioStreams,
                          std::vector<std::string>& dvdSubtitles, long long& Vidsize);

}  // namespace velmora
