/*
 * Turns progress figures into lines and decides when they are written. update() drops repeats and
 * holds back what comes too soon, finishWith() ignores the interval, and both write through
 * draw(), which remembers the line shown; finish() closes the output.
 */
#include "cli/ProgressPrinter.h"

#include <algorithm>

namespace velmora::cli {

std::string ProgressPrinter::lineText(const ProgressFigures& figures, bool withBar) {
  const int percent = std::clamp(figures.percent, 0, 100);
  std::string line;
  if (withBar) {
    // Division rounds down, so the bar is full only at 100: 50 gives 50 * 24 / 100 = 12 marks, 99
    // gives 23.
    const int filled = percent * kBarWidth / 100;
    line = "[" + std::string(static_cast<size_t>(filled), '#') +
           std::string(static_cast<size_t>(kBarWidth - filled), '-') + "] ";
  }
  std::string number = std::to_string(percent) + "%";
  if (number.size() < 4) number.insert(0, 4 - number.size(), ' ');
  line += number;
  for (const std::string* part : {&figures.step, &figures.speed, &figures.remaining})
    if (!part->empty()) line += "  " + *part;
  return line;
}

void ProgressPrinter::update(const ProgressFigures& figures) {
  const std::string line = lineText(figures, terminal_);
  if (line == shown_) return;
  const int64_t now = clock_.nowMs();
  const int interval = terminal_ ? kTerminalIntervalMs : kPlainIntervalMs;
  // A held-back line leaves lastMs_ alone; moving it would let a fast stream of updates postpone
  // drawing for ever. The initial -1 lets the first line through.
  if (lastMs_ >= 0 && now - lastMs_ < interval) {
    pending_ = line;
    return;
  }
  lastMs_ = now;
  draw(line);
}

void ProgressPrinter::finishWith(const ProgressFigures& figures) {
  const std::string line = lineText(figures, terminal_);
  if (line != shown_) draw(line);
  pending_.clear();
  finish();
}

void ProgressPrinter::draw(const std::string& line) {
  shown_ = line;
  pending_.clear();
  if (terminal_) {
    // Pad over the rest of a longer previous line.
    std::string drawn = line;
    if (drawn.size() < drawnWidth_) drawn.append(drawnWidth_ - drawn.size(), ' ');
    drawnWidth_ = line.size();
    std::fprintf(out_, "\r%s", drawn.c_str());
  } else {
    std::fprintf(out_, "%s\n", line.c_str());
  }
  std::fflush(out_);
}

void ProgressPrinter::finish() {
  // The last figures of a plain log may have come within the interval.
  if (!terminal_ && !pending_.empty() && pending_ != shown_)
    std::fprintf(out_, "%s\n", pending_.c_str());
  pending_.clear();
  // A zero width means no line is open, so a second finish() adds no blank line.
  if (terminal_ && drawnWidth_ > 0) std::fprintf(out_, "\n");
  drawnWidth_ = 0;
  std::fflush(out_);
}

}  // namespace velmora::cli
