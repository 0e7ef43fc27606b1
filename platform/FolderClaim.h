#pragma once

// Which of our scratch folders are still in use. A process that makes a
// scratch folder claims it: the file ".velmora-claim" in the folder, held
// with an advisory flock() for as long as the process lives. The kernel
// gives the lock up when the last process holding it ends, however it ends
// (kill -9 included), so a folder whose claim can be taken is one nobody
// uses any more, and a later process removes it.
//
// No process id is recorded or compared: a pid can be taken up by another
// program once its owner has gone, and a lock cannot. The descriptor is
// inherited by the programs the owner starts (the player of an
// identification, a script's shell): they work in the folder, so it stays
// in use until the last of them has ended too.
//
// A claim is made under a temporary name and renamed into place once it is
// locked, so a folder being made never shows an unheld claim.

#include <sys/types.h>

#include <string>

#include "core/Result.h"

namespace velmora {

class FolderClaim {
 public:
  static constexpr const char* kFileName = ".velmora-claim";

  // Claims `folder`, a fresh folder of this process (no claim in it yet).
  static Result<FolderClaim> claim(const std::string& folder);

  // Removes every folder "<parent>/<prefix>XXXXXX" (six letters or digits,
  // as mkdtemp makes them) that belongs to `uid`, is closed to others and
  // holds a claim nobody holds any more. Folders without a claim (a working
  // directory of that name, an older program's folder), another user's
  // folders and anything else are left alone. Returns how many were removed.
  static int removeAbandoned(const std::string& parent, const std::string& prefix, uid_t uid);

  FolderClaim(FolderClaim&& other) noexcept;
  FolderClaim& operator=(FolderClaim&& other) noexcept;
  FolderClaim(const FolderClaim&) = delete;
  FolderClaim& operator=(const FolderClaim&) = delete;
  ~FolderClaim();

  // Gives the claim up; call after the folder has been removed.
  void release();

 private:
  explicit FolderClaim(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace velmora
