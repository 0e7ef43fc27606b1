#pragma once

// Identifies a source file the way MEncoder will read it, by asking the
// player in its identify mode (it shares MEncoder's demuxers and decoders):
//   mplayer -noconfig all -really-quiet -identify -frames 0 -vo null -ao null -- <path>
// The answer is cached per file (absolute path, size, modification and
// change times, inode)
// under the user's cache folder, so the two passes of a job and its
// container step pay for it once. The cache entry also keeps what a run
// learned the hard way (see SourceDescription), so later runs on the same
// file get it right the first time.
//
// MPEG program streams are completed beyond what the player says: their
// length from their time stamps when the player gives none (it reports 0
// for many), and, when MEncoder's own reader finds no audio in one, the
// answer of the libavformat reader, which does find the AC-3 audio of MPEG-1
// system streams ("ffmpeg -i x -c:a ac3 out.mpg"): such a file is then read
// through libavformat (needsLavfDemuxer).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/SourceDescription.h"

namespace velmora {

class SourceIdentifier {
 public:
  // `player`: the player program (absolute path); `cacheDir`: the folder for
  // the cached descriptions (created when needed).
  SourceIdentifier(std::string player, std::string cacheDir)
      : player_(std::move(player)), cacheDir_(std::move(cacheDir)) {}

  // The description of `path`; an empty (unidentified) one when it is not a
  // regular file or the player cannot tell.
  SourceDescription identify(const std::string& path);

  // Stores `description` as what is known of `path` (same file only).
  void remember(const std::string& path, const SourceDescription& description);

  // Takes what another run of the player's identify mode printed about
  // `path` (its "ID_" lines; other lines are ignored), so that the wrapper
  // need not start the player again for the same file. An entry already
  // cached for the file is kept: it may hold what runs learned. Returns
  // whether the cache now describes the file.
  bool seed(const std::string& path, std::string_view identifyOutput);

  // The whole answer the front end's identification got for `path` (its
  // log.txt), kept so that choosing the same unchanged file again starts no
  // player; nullopt when the file changed since or was never identified.
  // None over 1 MiB is kept, and an answer already kept is not written
  // again. The caller remembers only answers that identified a video.
  std::optional<std::string> knownLog(const std::string& path) const;

  // What the cache holds for `path` as it is now; nullopt when nothing.
  std::optional<SourceDescription> known(const std::string& path) const;
  void rememberLog(const std::string& path, std::string_view log);

 private:
  struct FileKey {
    std::string absolutePath;
    std::string identity;  // first line of the cache file
    std::string cacheFile;
  };
  std::optional<FileKey> keyOf(const std::string& path) const;
  std::optional<SourceDescription> cached(const FileKey& key) const;
  SourceDescription askPlayer(const std::string& absolutePath,
                              const std::vector<std::string>& options = {}) const;
  // Completes an MPEG program stream's description; true when it changed.
  bool completeProgramStream(const std::string& absolutePath, SourceDescription& description) const;

  std::string player_;
  std::string cacheDir_;
};

// The folder of the cached descriptions: "sources" in the user's cache folder.
std::string sourceCacheDir();

// The player program: VELMORA_MPLAYER when it is an absolute path (tests
// point it at other builds), else /usr/bin/mplayer.
std::string playerProgram();

}  // namespace velmora
