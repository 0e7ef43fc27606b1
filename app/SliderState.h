#pragma once

// What the window shows of one slider: its range, position, enabled state and
// hint. The model keeps the position inside the range.

#include <string>

namespace velmora {

struct SliderState {
  int min = 0;
  int max = 100;
  int position = 0;
  bool enabled = true;
  std::string hint{};

  bool operator==(const SliderState&) const = default;
};

}  // namespace velmora
