#pragma once

// Identification of a source by the player (mplayer_VidInfo): writes the
// one-line identify script into the working directory, runs it, reads the
// player's log.txt into an Identification and measures the file.
//
// The working directory is the application's `TempRep` (with or without the
// final "/"); it must hold the interpreter link `mencodersh` and normally the
// player link `mplayer` (without it the player is taken from PATH). log.txt
// stays there afterwards, and what it says is also handed to the encoder
// wrapper's source cache (platform/SourceIdentifier.h); Temp.txt (an older
// DVD listing) is removed, so a listing of an earlier source is never read
// for this one. A file the cache already knows, unchanged, is not asked
// again: its remembered log.txt is written in place and no script runs, so
// choosing it again starts no process at all.

#include <functional>
#include <optional>
#include <string>

#include "core/MediaInfo.h"
#include "core/Result.h"
#include "media/IdentifyScriptRunner.h"

namespace velmora {

class MediaIdentifier {
 public:
  MediaIdentifier(std::string workDir, IdentifyScriptRunner& runner);
  // Without a runner: prepare() and finish() only.
  explicit MediaIdentifier(std::string workDir);

  // Identifies `Fichier` (full path). Errors, each with a message for the
  // user: the source is missing, not a file, or holds nothing but zero bytes
  // (media/SourceFileCheck.h, before any player starts); the player cannot
  // be found; the player's answer stopped short (no "ID_EXIT" line) on a
  // working folder whose disk is full (the folder and its free space are
  // named: the log the player writes there lost its end);
  // the script could not run or did not end in time; a conversion error in
  // the player's output; the player found no video stream (not a video, or
  // too damaged to open); the player found no length and could not decode a
  // frame (a file cut short before its index). A damaged file the player can
  // still open gives a record with what it learnt.
  Result<Identification> mplayer_VidInfo(const std::string& Fichier) const;

  // The same in two halves, for a caller that runs the script itself without
  // waiting (ScriptLauncher): prepare() checks the source and writes the
  // script, returning its name; once it has run, finish() reads the answer.
  // An empty name means there is nothing to run (the cache answered): call
  // finish() at once.
  Result<std::string> prepare(const std::string& Fichier) const;
  Result<Identification> finish(const std::string& Fichier) const;

  // The free space (bytes) on the file system holding a path; the system's
  // measure unless a test puts a fake here.
  using FreeSpaceProbe = std::function<std::optional<unsigned long long>(const std::string&)>;
  void setFreeSpaceProbe(FreeSpaceProbe probe) { freeSpace_ = std::move(probe); }

 private:
  Result<std::string> playerWord() const;
  Status checkAnswerWritten(const std::string& log) const;

  std::string workDir_;
  FreeSpaceProbe freeSpace_;
  IdentifyScriptRunner* runner_ = nullptr;  // for the one-call form only
};

// The size of `path` in MiB, rounded down; 0 when it cannot be measured.
int fileSizeMiB(const std::string& path);

}  // namespace velmora
