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
//
// A process killed before that (kill -9) leaves its folder behind: each
// folder is claimed by its process (platform/FolderClaim.h), and make()
// first removes the user's scratch folders whose claim nobody holds any
// more, i.e. whose process and the programs it started have all ended.

#include <string>

#include "app/WorkingDirectoryConfig.h"
#include "core/Result.h"
#include "platform/FolderClaim.h"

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
  ScratchFolder(std::string path, FolderClaim claim)
      : path_(std::move(path)), claim_(std::move(claim)) {}
  void remove();

  std::string path_;
  FolderClaim claim_;
};

}  // namespace velmora
