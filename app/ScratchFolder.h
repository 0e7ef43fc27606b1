#pragma once

// A private folder of one process, for the work it does beside a run: the
// identification of sources, the DVD listing, a dry run's scripts. Such work
// writes its own temp.bat, log.txt and Temp.txt; in a folder of its own it
// never rewrites a file that a run (of this process or another) is using,
// and it needs no run lock. Any number of processes may identify at once.
//
// The folder is "<system temp>/velmora-<uid>-XXXXXX/", made fresh (mode 0700,
// a name nobody held before), with links to the programs that work runs: the
// interpreter `mencodersh`, the player `mplayer` and the listing program
// `vstrip`. It is removed, with everything in it, when the object ends.

#include <string>

#include "app/WorkingDirectoryConfig.h"
#include "core/Result.h"

namespace velmora {

class ScratchFolder {
 public:
  // The programs linked into every scratch folder.
  static const char* const kPrograms[3];

  static Result<ScratchFolder> make(const WorkingDirectoryConfig& config);

  ScratchFolder(ScratchFolder&& other) noexcept;
  ScratchFolder& operator=(ScratchFolder&& other) noexcept;
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  ~ScratchFolder();

  // With its final "/"; "" once moved from.
  const std::string& path() const { return path_; }

 private:
  explicit ScratchFolder(std::string path) : path_(std::move(path)) {}
  void remove();

  std::string path_;
};

}  // namespace velmora
