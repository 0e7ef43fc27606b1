#pragma once

// MEncoder's periodic status line, printed once per encoded frame on
// standard output and ended by a carriage return, for example
//   "Pos:  12.3s    296f (41%) 98.54fps Trem:   0min   2mb  A-V:0.012 [298:128]"
// Its figures are the encoder's own: the percentage is the share of the
// input's media data already read, the speed is frames decoded per second
// since the main loop began (0 during the first second), and the remaining
// minutes and projected megabytes are extrapolated from that share (0 while
// it is 0.1 % or less).

#include <optional>
#include <string_view>

namespace velmora {

struct MencoderStatus {
  double positionSeconds = 0;  // output position
  long long frames = 0;        // frames decoded so far
  int percent = 0;             // input read, whole percent (may pass 100 slightly)
  double fps = 0;
  int remainingMinutes = 0;
  int projectedMegabytes = 0;  // MiB
};

// The figures of a status line; nullopt for any other line. Text before
// "Pos:" is ignored; everything after the megabytes is not needed.
std::optional<MencoderStatus> parseMencoderStatusLine(std::string_view line);

}  // namespace velmora
