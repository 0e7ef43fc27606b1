#pragma once

// Starting the player on a file without waiting for it and without watching
// it: if it cannot start, nothing is reported.

#include <string>
#include <vector>

namespace velmora {

class PlayerLauncher {
 public:
  virtual ~PlayerLauncher() = default;
  // `argv[0]` is the player program; the rest go to it unchanged (no shell).
  virtual void start(const std::vector<std::string>& argv) = 0;
};

}  // namespace velmora
