#pragma once

// The log a libavcodec first pass ("-lavcopts ...:vpass=1") leaves for the
// second: one entry per encoded frame, ended by ";",
//   "in:0 out:0 type:1 q:472 itex:40161 ... hbits:483;"
// where "in" numbers the frames as they were handed to the encoder and "out"
// as they were encoded.
//
// The installed MEncoder hands the encoder a frame that "-vf ...,harddup"
// repeats with the same time stamp as the original. libavcodec refuses such
// a frame ("Invalid pts (1) <= last (1)"), but only after it has used up an
// input number, so the log of any first pass that repeated a frame has a gap
// in its "in" numbers and ends on a number as high as its entry count. The
// second pass files each entry under its "in" number and aborts on the last
// one ("Assertion picture_number < rcc->num_entries failed at
// ratecontrol.c"), whatever the second pass itself does. MPEG program
// streams (.mpg, DVD titles) repeat their second frame in both passes.
//
// Numbering the entries again without gaps gives the log the second pass
// expects: the refused frames were never encoded in either pass, so entry k
// still describes the k-th frame encoded, as in a first pass without them.

#include <optional>
#include <string>
#include <string_view>

#include "core/MencoderCommand.h"

namespace velmora {

// The log file a call reads when it is a later pass of a libavcodec two-pass
// encode ("-ovc lavc" with "vpass=2" or "vpass=3" in "-lavcopts"): the value
// of "-passlogfile", else MEncoder's default "divx2pass.log" in the working
// directory. nullopt for first passes, single passes and other encoders
// (XviD keeps its own log, which has no such gaps).
std::optional<std::string> lavcPassLogToRead(const MencoderCommand& command);

struct RenumberedLog {
  std::string text;    // the log with its "in" numbers 0, 1, 2, ... in their order
  long long gaps = 0;  // numbers that were missing
};

// The log with the gaps in its "in" numbers closed, keeping each entry's
// place, its "out" number and every other field. nullopt when there is
// nothing to close or the text is not a log of this form (an entry that
// does not begin with "in:<number>", a number used twice): such a log is
// left for libavcodec to judge.
std::optional<RenumberedLog> closeInputNumberGaps(std::string_view log);

// The description of the change for the wrapper's notice line.
std::string renumberedLogNote(const std::string& path, long long gaps);

}  // namespace velmora
