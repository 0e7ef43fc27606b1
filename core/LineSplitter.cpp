/*
 * Cuts the stream at each CR or LF; pending_ carries a cut line and discarding_ an overlong one
 * from call to call, until finish() resets both.
 */
#include "core/LineSplitter.h"

namespace velmora {

void LineSplitter::feed(std::string_view chunk, const LineHandler& onLine) {
  size_t start = 0;
  for (size_t i = 0; i < chunk.size(); ++i) {
    if (chunk[i] != '\r' && chunk[i] != '\n') continue;
    const std::string_view tail = chunk.substr(start, i - start);
    start = i + 1;
    // The limit counts the kept part plus the new tail. The ending that closes an overlong line
    // also stops the discarding, so the next line is reported.
    if (discarding_ || pending_.size() + tail.size() > kMaxLineLength) {
      discarding_ = false;
      pending_.clear();
    } else if (pending_.empty()) {
      if (!tail.empty()) onLine(tail);  // the common case: no copy
    } else {
      pending_.append(tail);
      onLine(pending_);
      pending_.clear();
    }
  }
  if (discarding_) return;
  pending_.append(chunk.substr(start));
  if (pending_.size() > kMaxLineLength) {
    pending_.clear();
    discarding_ = true;
  }
}

void LineSplitter::finish(const LineHandler& onLine) {
  if (!pending_.empty() && !discarding_) onLine(pending_);
  pending_.clear();
  discarding_ = false;
}

}  // namespace velmora
