#pragma once

// The preview's sample is named on the command line, not played: a script
// must not open a player window, and the user can play the file themselves.

#include <optional>
#include <string>
#include <vector>

#include "jobs/PlayerLauncher.h"

namespace velmora::cli {

class CliPlayerLauncher final : public PlayerLauncher {
 public:
  void start(const std::vector<std::string>& argv) override {
    if (!argv.empty()) sample = argv.back();
  }

  std::optional<std::string> sample;  // the file the player would have shown
};

}  // namespace velmora::cli
