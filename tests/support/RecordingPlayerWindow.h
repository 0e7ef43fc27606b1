#pragma once

// A window for tests of the player controller: supplies the source and the
// settings, and writes down every piece of news as a short line
// ("start", "play", "percent 15", "position 3", "stop").

#include <string>
#include <vector>

#include "core/MediaInfo.h"
#include "preview/Player.h"

namespace velmora::test {

class RecordingPlayerWindow final : public PlayerWindow {
 public:
  explicit RecordingPlayerWindow(Player& player) : player_(player) { player_.setWindow(this); }
  ~RecordingPlayerWindow() override { player_.setWindow(nullptr); }

  PlayerSettings playerSettings() override { return settings; }
  std::string sourceFile() override { return source; }
  int mediaDuration() override { return media.dsMediaDuration; }
  int mediaTimeShift() override { return media.dsMediaTimeShift; }
  void setMediaTimeShift(int seconds) override { media.dsMediaTimeShift = seconds; }
  void SetupStart() override { news.push_back("start"); }
  void SetupPlay() override { news.push_back("play"); }
  void SetupStop() override { news.push_back("stop"); }
  void UpdateSeekBar() override {
    news.push_back("percent " + std::to_string(player_.PercentPos()));
  }
  void setPosition(int seconds) override {
    lastPosition = seconds;
    news.push_back("position " + std::to_string(seconds));
  }

  bool heard(const std::string& line) const {
    for (const auto& item : news)
      if (item == line) return true;
    return false;
  }
  // The news heard so far whose text starts with `prefix`.
  int count(const std::string& prefix) const {
    int n = 0;
    for (const auto& item : news) n += item.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
  }

  PlayerSettings settings;
  std::string source = "/films/clip.mpg";
  EnumVid media;
  std::vector<std::string> news;
  int lastPosition = -1;

 private:
  Player& player_;
};

}  // namespace velmora::test
