#pragma once

// The player in slave mode as the preview window sees it, and what the
// player needs from that window. Core (Core.h) runs the real player; tests
// of the window's model use a fake.
//
// Everything runs on the interface thread: the player's answers and its end
// reach the window through PlayerWindow calls made from the event loop,
// never from inside a Player call (except a failed start, which is
// reported from the event loop as well).

#include <string>
#include <vector>

#include "preview/PlayerCommandLine.h"

namespace velmora {

class PlayerWindow {
 public:
  virtual ~PlayerWindow() = default;

  // Read at each start: the audio part of the command line.
  virtual PlayerSettings playerSettings() = 0;
  // Read for each answer: the main window's source path and the source's
  // duration in seconds (of the media record).
  virtual std::string sourceFile() = 0;
  virtual int mediaDuration() = 0;
  // The media record's time shift (dsMediaTimeShift, -1 until known), which
  // the first time answer after an identification sets.
  virtual int mediaTimeShift() = 0;
  virtual void setMediaTimeShift(int seconds) = 0;

  virtual void SetupStart() = 0;     // a player was started
  virtual void SetupPlay() = 0;      // it has begun to play
  virtual void SetupStop() = 0;      // it has ended (or could not start)
  virtual void UpdateSeekBar() = 0;  // a new percent position
  // A new position in seconds from the start of the media.
  virtual void setPosition(int seconds) = 0;
};

class Player {
 public:
  virtual ~Player() = default;

  // The window that receives the player's news (nullptr: none).
  virtual void setWindow(PlayerWindow* window) = 0;

  // The files to play, in order (several play as one stream of parts).
  virtual void setMediaURL(std::vector<std::string> files) = 0;
  virtual const std::vector<std::string>& MediaURL() const = 0;

  // Starts the player on MediaURL; nothing when one runs or there is no file.
  virtual void Start() = 0;
  // Asks the player to quit (once per start) and ends it for good if it has
  // not quit within a second; at a second call, or after the polite request
  // was used, ends it at once. Returns at once: the end arrives as SetupStop.
  virtual void ForceStop() = 0;
  // True from Start until the end has been reported.
  virtual bool Running() const = 0;
  // Writes one slave command and a line feed to a running player.
  virtual void SendCommand(const std::string& command) = 0;
  // The last percent position the player reported (0 after each start).
  virtual int PercentPos() const = 0;
};

}  // namespace velmora
