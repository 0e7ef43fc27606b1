#pragma once

// The command line of the player in slave mode, as a list of arguments
// handed to the process as they are (no shell ever reads them), and the few
// text helpers of the slave protocol.
//
// Order of the words: the player, "-quiet", the video outputs, "-slave
// -identify", the embedding window ("-wid N -colorkey 0x101010") when there
// is one, "-nokeepaspect -framedrop -osdlevel 0 -loop 0 -autosync 100", the
// audio part `Params` ("-af volume=V[,volnorm][,extrastereo=3.6]", "-aid N"
// unless the track is "0", then "-nosound" or the audio outputs), the video
// outputs again with "-zoom" (so the picture is stretched to the panel
// whichever output works), "--" (no file name is ever read as an option) and
// the media files.

#include <optional>
#include <string>
#include <vector>

namespace velmora {

// Where the picture and the sound go.
struct PlayerOutputs {
  // Native id of the panel the picture is drawn into; none: the player's own
  // window (or no window at all with the null output).
  std::optional<unsigned long long> windowId;
  // Tried in order; the trailing comma lets the player fall back on any
  // other output it has. xv fails on some X servers, gl or x11 then draws.
  std::string videoOutputs = "xv,gl,x11,";
  std::string audioOutputs = "pulse,alsa,null";
};

// The main window's audio settings the player follows.
struct PlayerSettings {
  int volume = 0;  // volume slider position, 0 to 360; the player gets a quarter
  bool normalize = false;
  bool live = false;
  std::string audioTrack = "0";  // "0": the player's default stream
  bool noSound = false;
};

// The audio part of the command line, rebuilt at each start.
std::vector<std::string> playerParams(const PlayerSettings& settings,
                                      const std::string& audioOutputs);

// The whole argument list; `program` is the player (argv[0]).
std::vector<std::string> playerArguments(const std::string& program, const PlayerOutputs& outputs,
                                         const PlayerSettings& settings,
                                         const std::vector<std::string>& media);

// A slave-command parameter: in double quotes when it holds a space.
std::string EscapeParam(const std::string& param);

// The prefix that keeps a paused player paused, on the same frame, while it
// answers a query (a command without it resumes playback; "pausing_keep"
// alone lets a frame or so go by at each command). A playing player plays on.
inline constexpr const char* kKeepPaused = "pausing_keep_force ";

}  // namespace velmora
