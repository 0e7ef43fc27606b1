#pragma once

// A label of the main window: text, visibility, enabled state, hint and the
// position coordinates the rules move (pixels, as the window lays them out).

#include <string>

namespace velmora {

struct LabelState {
  std::string text{};
  bool visible = true;
  bool enabled = true;
  std::string hint{};
  int left = 0;
  int top = 0;

  bool operator==(const LabelState&) const = default;
};

}  // namespace velmora
