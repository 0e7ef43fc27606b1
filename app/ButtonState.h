#pragma once

// A push button or picture button of the main window. Pictures are file names
// of the working directory ("" keeps the one shown before).

#include <string>

namespace velmora {

struct ButtonState {
  bool visible = true;
  bool enabled = true;
  std::string picture{};
  std::string pictureOver{};  // shown while the pointer is over the button
  bool hintShown = true;
  std::string hint{};  // the pop-up hint text ("" = none of its own)

  bool operator==(const ButtonState&) const = default;
};

}  // namespace velmora
