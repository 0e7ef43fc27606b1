#pragma once

// The real player start: the program named by argv[0], started detached with
// its arguments word for word (no shell), in a process group of its own so
// that it outlives a stopped run and a terminal's interrupt key. It is not
// watched: a player that cannot start is not reported.

#include <string>

#include "jobs/PlayerLauncher.h"

namespace velmora {

class ProcessPlayerLauncher final : public PlayerLauncher {
 public:
  // `directory`: the player's current directory ("" = the caller's).
  explicit ProcessPlayerLauncher(std::string directory = "") : directory_(std::move(directory)) {}

  void start(const std::vector<std::string>& argv) override;

 private:
  std::string directory_;
};

}  // namespace velmora
