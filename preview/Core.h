#pragma once

// The player controller: runs the player (the working directory's `mplayer`)
// in slave mode as a child process, at most one at a time, sends it slave
// commands and turns its answers into positions for the preview window.
//
// Lives on the interface thread and needs its event loop: the process is a
// QProcess whose output, end and start failure arrive as events; nothing here
// waits for the player. Standard error is read with standard output.
//
// A stop is asynchronous: ForceStop() sends "quit" and arms a one-second
// timer that kills the player if it is still there; the end is reported by
// SetupStop() in every case (quit, kill, crash, a player that ends by
// itself, a program that could not start).

#include <QObject>
#include <QTimer>
#include <string>
#include <string_view>
#include <vector>

#include "core/LineSplitter.h"
#include "preview/Player.h"
#include "preview/PlayerCommandLine.h"

class QProcess;

namespace velmora {

class Core final : public Player {
 public:
  // `workDir`: the working directory `TempRep`, holding the player link
  // `mplayer`; the player runs there.
  explicit Core(std::string workDir);
  ~Core() override;  // ends a running player (and waits for it briefly)

  Core(const Core&) = delete;
  Core& operator=(const Core&) = delete;

  // Where the picture and the sound go (read at each start). The window sets
  // its video panel's native id; tests use the null outputs.
  void setOutputs(PlayerOutputs outputs) { outputs_ = std::move(outputs); }
  const PlayerOutputs& outputs() const { return outputs_; }

  // ---- Player ------------------------------------------------------------
  void setWindow(PlayerWindow* window) override { window_ = window; }
  void setMediaURL(std::vector<std::string> files) override { MediaURL_ = std::move(files); }
  const std::vector<std::string>& MediaURL() const override { return MediaURL_; }
  void Start() override;
  void ForceStop() override;
  bool Running() const override { return process_ != nullptr; }
  // A command holding a line break is refused: it would reach the player as
  // several commands.
  void SendCommand(const std::string& command) override;
  int PercentPos() const override { return PercentPos_; }

  // Kills a running player at once.
  void Terminate();

  // The arguments of the last start (empty before the first), for the logs.
  const std::vector<std::string>& commandLine() const { return commandLine_; }
  // The running player's process id; 0 when none runs (or it has not started yet).
  long long processId() const;
  // The last player was killed or crashed rather than ending by itself
  // (after "quit", say) or failing to start.
  bool lastEndWasKill() const { return lastEndWasKill_; }

  // "hh:mm:ss", each part at least two digits.
  static std::string SecondsToString(long long seconds);

  // The hand-over of the player's output: splits it into lines (a line cut
  // by the chunk boundary waits for the rest) and handles each. Called for
  // every chunk read from the player.
  void handleOutput(std::string_view chunk);

 private:
  void readOutput();
  void handleLine(std::string_view line);
  void playerEnded(QProcess* process);

  std::string workDir_;
  PlayerOutputs outputs_;
  PlayerWindow* window_ = nullptr;
  std::vector<std::string> MediaURL_;
  std::vector<std::string> commandLine_;
  int PercentPos_ = 0;
  bool FirstChance_ = false;
  bool lastEndWasKill_ = false;
  // Parent of every player process, so that ended ones still waiting for
  // their deletion (and any event queued for them) go with this object.
  QObject processes_;
  QProcess* process_ = nullptr;  // the running player
  LineSplitter Data_;            // the output not yet split into lines
  QTimer quitTimer_;             // the grace period of a polite stop
};

}  // namespace velmora
