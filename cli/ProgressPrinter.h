#pragma once

// The run's progress on the command line. On a terminal: one line redrawn in
// place, a bar with the overall percentage, the current step, the encoder's
// speed and the remaining time. Otherwise (a log file, a pipe): plain lines,
// at most one a second and only when something changed, so a log of a long
// run stays readable.

#include <cstdint>
#include <cstdio>
#include <string>

#include "core/Clock.h"

namespace velmora::cli {

// What one progress line shows.
struct ProgressFigures {
  int percent = 0;        // overall, 0..100
  std::string step;       // "Encoding PASS 1 (42.00%)"
  std::string speed;      // "Speed: 120 fps"
  std::string remaining;  // remaining-time text
};

class ProgressPrinter {
 public:
  static constexpr int kPlainIntervalMs = 1000;
  static constexpr int kTerminalIntervalMs = 100;
  static constexpr int kBarWidth = 24;

  ProgressPrinter(std::FILE* out, bool terminal, Clock& clock)
      : out_(out), terminal_(terminal), clock_(clock) {}

  // Shows `figures` unless the same line is shown, or the last line is more
  // recent than the interval of the output kind.
  void update(const ProgressFigures& figures);
  // Shows `figures` whatever the interval (the run's last state), then finish().
  void finishWith(const ProgressFigures& figures);
  // Ends the redrawn line (terminal) so that what follows starts on its own;
  // on plain output, shows the last figures if the interval held them back.
  void finish();

  // The text of one line (without the bar on plain output).
  static std::string lineText(const ProgressFigures& figures, bool withBar);

 private:
  std::FILE* out_;
  bool terminal_;
  Clock& clock_;
  void draw(const std::string& line);

  std::string shown_;
  std::string pending_;  // held back by the interval
  int64_t lastMs_ = -1;
  size_t drawnWidth_ = 0;
};

}  // namespace velmora::cli
