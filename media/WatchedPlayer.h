#pragma once

// The player started for the user to watch a file, followed until it ends
// without waiting for it: the window that started it polls running().

#include <string>
#include <vector>

namespace velmora {

class WatchedPlayer {
 public:
  virtual ~WatchedPlayer() = default;
  // Starts `argv` (argv[0] the program; no shell). False when it could not
  // be started.
  virtual bool start(const std::vector<std::string>& argv) = 0;
  // True while the player last started still runs.
  virtual bool running() = 0;
};

// The real one: the player runs detached in a process group of its own (it
// outlives nothing it should not, and becomes no zombie of the interface);
// it runs while a member of that group is alive.
class ProcessWatchedPlayer final : public WatchedPlayer {
 public:
  // `directory`: the player's current directory ("" = the caller's).
  explicit ProcessWatchedPlayer(std::string directory = "") : directory_(std::move(directory)) {}

  bool start(const std::vector<std::string>& argv) override;
  bool running() override;

 private:
  std::string directory_;
  int group_ = 0;
};

}  // namespace velmora
