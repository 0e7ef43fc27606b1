#pragma once

// What the player's answer lines mean for the preview: a position in percent,
// a position in seconds counted from the source's first time stamp, and the
// start of playback. Pure: the controller (Core.h) feeds it the lines it
// reads and passes on what comes out.
//
//   ANS_PERCENT_POSITION=N   N (at most 4 characters) from 0 to 100 becomes
//                            the percent position; other values are ignored.
//                            For a .vob source under 600 s the position in
//                            seconds is taken from it (the player's clock is
//                            unreliable across the parts of a title set).
//   ANS_TIME_POSITION=S.s    whole seconds S; the first answer after an
//                            identification becomes the source's time shift
//                            (position 0), later ones give S - shift. A
//                            negative S counts as 0. Ignored for such a .vob.
//   Starting playback...     playback runs.
//
// Lines are trimmed of blanks and control characters at both ends first;
// everything else is ignored.

#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// What the answers need to know about the source being played.
struct AnswerSource {
  std::string sourceFile;  // the main window's source path
  int duration = 0;        // whole seconds
};

// A .vob source shorter than 600 s: its position comes from the percentage.
bool positionFromPercent(const AnswerSource& source);

struct AnswerEffects {
  bool percentChanged = false;   // a valid percentage arrived: redraw the seek bar
  std::optional<int> position;   // the new position in seconds
  bool playbackStarted = false;  // "Starting playback..."
};

// Handles one line. `percentPos` and `timeShift` (-1: not known yet) are
// updated in place.
AnswerEffects handleAnswerLine(std::string_view line, const AnswerSource& source, int& percentPos,
                               int& timeShift);

}  // namespace velmora
