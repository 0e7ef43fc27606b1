#pragma once

// Questions the encoder wrapper asks the player about a source before it
// runs MEncoder: where a cut asked at some time really starts (a reader
// seeks to a keyframe), and a copy of one audio track as its reader reads it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// Where the player's reader (`readerOptions`, e.g. {"-demuxer", "lavf"})
// starts when asked to seek to `seconds` ("-ss"), in seconds after the
// file's first frame; nullopt when the player cannot tell.
class SeekProbe {
 public:
  SeekProbe(std::string player, std::string path, std::vector<std::string> readerOptions)
      : player_(std::move(player)), path_(std::move(path)), reader_(std::move(readerOptions)) {}

  std::optional<double> landing(double seconds);

  struct Start {
    double ask = 0;    // the "-ss" to give (0: none)
    double lands = 0;  // where the cut then starts
  };
  // The latest start at or before `seconds` the reader can seek to, when a
  // seek to `seconds` itself lands later; nullopt when it lands where asked
  // (or the player cannot tell). At most a handful of player runs.
  std::optional<Start> keyframeAtOrBefore(double seconds);

 private:
  std::optional<double> frameTime(const std::vector<std::string>& seek);

  std::string player_;
  std::string path_;
  std::vector<std::string> reader_;
  std::optional<double> origin_;
};

// Writes the audio track (`aid`, "" for the default one) of `path` as the
// player's own reader reads it into a new private temporary file
// ("$TMPDIR/velmora-audio-<pid>-XXXXXX") and returns its name ("" when that
// failed). The caller removes it; the dumps of processes that are gone are
// removed first.
inline constexpr std::string_view kAudioDumpPrefix = "velmora-audio-";
std::string dumpAudioTrack(const std::string& player, const std::string& path,
                           const std::string& aid);

// Runs the player with `args` (the sound of a part decoded into a WAV file,
// core/ExactCut.h) as a child that a signal to us ends too; its output is
// dropped. Returns whether it ended well and wrote `wav`.
bool decodeSoundWithPlayer(const std::string& player, const std::vector<std::string>& args,
                           const std::string& wav);

}  // namespace velmora
