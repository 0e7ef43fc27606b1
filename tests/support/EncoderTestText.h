#pragma once

// Small builders shared by the tests of the encoder wrapper's pieces.

#include <string>
#include <vector>

#include "core/MencoderStatusLine.h"
#include "core/Text.h"

namespace velmora::test {

// The words of a command line as the script's shell passes them (no quoted
// blanks in these test lines).
inline std::vector<std::string> words(const std::string& line) {
  std::vector<std::string> out;
  for (const auto& w : split(line, ' '))
    if (!w.empty()) out.push_back(w);
  return out;
}

// The words of a call joined by single blanks, to compare with a line.
inline std::string joined(const std::vector<std::string>& args) {
  std::string out;
  for (const auto& a : args) out += (out.empty() ? "" : " ") + a;
  return out;
}

// A parsed status line with the figures the progress rule reads.
inline MencoderStatus status(int percent, double fps, int minutes, int megabytes) {
  MencoderStatus s;
  s.percent = percent;
  s.fps = fps;
  s.remainingMinutes = minutes;
  s.projectedMegabytes = megabytes;
  return s;
}

}  // namespace velmora::test
