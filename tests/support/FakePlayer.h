#pragma once

// A player for tests of the preview window: records what it is told and
// reports only what the test makes it report. Like the real controller, a
// stop is not immediate: the player runs until the test calls end().

#include <string>
#include <utility>
#include <vector>

#include "preview/Player.h"

namespace velmora::test {

class FakePlayer final : public Player {
 public:
  void setWindow(PlayerWindow* window) override { this->window = window; }
  void setMediaURL(std::vector<std::string> files) override { media = std::move(files); }
  const std::vector<std::string>& MediaURL() const override { return media; }
  void Start() override {
    if (running || media.empty()) return;
    running = true;
    percent = 0;
    starts.push_back(media);
    if (window) window->SetupStart();
  }
  void ForceStop() override { ++forceStops; }
  bool Running() const override { return running; }
  void SendCommand(const std::string& command) override {
    if (running) commands.push_back(command);
  }
  int PercentPos() const override { return percent; }

  // The player has ended (quit, killed or died).
  void end() {
    running = false;
    if (window) window->SetupStop();
  }
  void reportPercent(int value) {
    percent = value;
    if (window) window->UpdateSeekBar();
  }
  void reportPosition(int seconds) {
    if (window) window->setPosition(seconds);
  }
  // The commands sent since the last call.
  std::vector<std::string> takeCommands() { return std::exchange(commands, {}); }

  PlayerWindow* window = nullptr;
  std::vector<std::string> media;
  bool running = false;
  int percent = 0;
  int forceStops = 0;
  std::vector<std::vector<std::string>> starts;  // the media of each start
  std::vector<std::string> commands;
};

}  // namespace velmora::test
