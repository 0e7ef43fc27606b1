/*
 * Reads the figures out of one MEncoder status line by walking a Cursor through the expected
 * labels and numbers in order. The first mismatch ends the walk and the whole line is rejected, so
 * a caller never gets partly filled figures.
 */
#include "core/MencoderStatusLine.h"

#include <charconv>

namespace velmora {
namespace {

// A forward-only reader over the line; every step fails softly so a garbled
// line simply is not a status line.
class Cursor {
 public:
  explicit Cursor(std::string_view text) : text_(text) {}

  void skipBlanks() {
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
  }
  bool expect(std::string_view word) {
    skipBlanks();
    // pos_ never passes the end of the text, so substr cannot throw; near the end it returns a
    // shorter piece, which fails the comparison.
    if (text_.substr(pos_, word.size()) != word) return false;
    pos_ += word.size();
    return true;
  }
  template <typename Number>
  bool read(Number& out) {
    skipBlanks();
    const char* first = text_.data() + pos_;
    const char* last = text_.data() + text_.size();
    // std::from_chars skips no blanks itself and stops at the first character outside the number,
    // so "296f" yields 296 and leaves "f" for expect.
    auto [end, error] = std::from_chars(first, last, out);
    if (error != std::errc() || end == first) return false;
    pos_ += static_cast<size_t>(end - first);
    return true;
  }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

}  // namespace

std::optional<MencoderStatus> parseMencoderStatusLine(std::string_view line) {
  const size_t start = line.find("Pos:");
  if (start == std::string_view::npos) return std::nullopt;
  Cursor in(line.substr(start + 4));
  MencoderStatus s;
  const bool ok = in.read(s.positionSeconds) && in.expect("s") && in.read(s.frames) &&
                  in.expect("f") && in.expect("(") && in.read(s.percent) && in.expect("%)") &&
                  in.read(s.fps) && in.expect("fps") && in.expect("Trem:") &&
                  in.read(s.remainingMinutes) && in.expect("min") &&
                  in.read(s.projectedMegabytes) && in.expect("mb");
  if (!ok) return std::nullopt;
  return s;
}

}  // namespace velmora
