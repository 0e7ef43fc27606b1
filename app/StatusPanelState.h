#pragma once

// One panel of the main window's status bar.

#include <string>

namespace velmora {

struct StatusPanelState {
  std::string text{};
  int width = 0;

  bool operator==(const StatusPanelState&) const = default;
};

}  // namespace velmora
