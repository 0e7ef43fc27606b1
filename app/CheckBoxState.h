#pragma once

// What the window shows of one option check box besides its tick. The tick
// itself lives in JobSettings::switches, because the task line reads it from
// there; keeping it once avoids two copies drifting apart.

#include <string>

namespace velmora {

struct CheckBoxState {
  bool enabled = true;
  std::string caption{};  // as the interface language shows it

  bool operator==(const CheckBoxState&) const = default;
};

}  // namespace velmora
