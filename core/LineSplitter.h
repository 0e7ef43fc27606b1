#pragma once

// Cuts a byte stream that arrives in arbitrary chunks into lines. MEncoder
// ends its status lines with a carriage return (so a terminal shows them in
// place) and its other messages with a line feed; both end a line here, and
// the empty lines between "\r\n" pairs are skipped.

#include <functional>
#include <string>
#include <string_view>

namespace velmora {

class LineSplitter {
 public:
  using LineHandler = std::function<void(std::string_view line)>;

  // Calls `onLine` for every line completed by `chunk`, without its ending.
  // A line cut by the chunk boundary is kept until its end arrives.
  void feed(std::string_view chunk, const LineHandler& onLine);
  // Hands over the unfinished last line, if any (the stream has ended).
  void finish(const LineHandler& onLine);

  // A "line" longer than this (binary output, a runaway message) is dropped
  // rather than held in memory without bound.
  static constexpr size_t kMaxLineLength = 64 * 1024;

 private:
  std::string pending_;
  bool discarding_ = false;  // inside an overlong line, until its end
};

}  // namespace velmora
