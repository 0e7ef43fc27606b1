#pragma once

// The parts of SyncMarks.h's measurement, each on decoded data: reading the
// marked pictures, finding the beeps in the sound, pairing them.

#include <optional>
#include <string>
#include <vector>

#include "tests/support/SyncMarks.h"

namespace velmora::test::sync::reading {

// Decoded pictures, all brought to kSide x kSide grey bytes whatever their
// size and aspect (the layout is read in fractions of the picture).
inline constexpr int kSide = 128;

struct DecodedPicture {
  double seconds = 0;
  std::string grey;  // kSide * kSide bytes
};

// The pictures' codes and flashes; `orientation` receives the quarter turn
// at which the codes read best.
std::vector<Picture> readPictures(const std::vector<DecodedPicture>& decoded, int& orientation);

struct DecodedSound {
  int rate = 0;
  std::vector<int16_t> samples;  // mono
  // Where each decoded frame of samples begins: its first sample's index and
  // its time, so a gap or a late start in the stream is kept.
  struct Frame {
    size_t first = 0;
    double seconds = 0;
  };
  std::vector<Frame> frames;
  double secondsOf(double sample) const;
};

struct Beep {
  double seconds = 0;  // onset
  double hertz = 0;
};

std::vector<Beep> findBeeps(const DecodedSound& sound);

// The marks found: each flash and each beep given to the mark it is, with
// the expected marks of `part` always listed.
struct Pairing {
  std::vector<FoundMark> marks;
  std::vector<double> strayBeeps;
};
Pairing pairMarks(const Source& source, const std::vector<Picture>& pictures,
                  const std::vector<Beep>& beeps, const Part& part);

}  // namespace velmora::test::sync::reading
