#pragma once

// Folders that programs are run from and scripts are written into: the
// working directory and the scratch folders. Anyone who can put a file or a
// link into such a folder can make us run their program, or make a log we
// write overwrite a file of ours elsewhere; so a folder is used only when
// nobody else can have had a hand in it.
//
// A folder is adopted when it
//   - is a real folder, not a link, and belongs to the user;
//   - is closed to everyone else: its mode is brought to 0700 (its owner may
//     always do that) before anything below it is looked at, so that nothing
//     new can be planted while we look;
//   - holds nothing that belongs to someone else, at any depth (a link or
//     file planted while the folder was open, or by the superuser);
//   - and, when it was found open to others (any group or other permission
//     bit), holds nothing that others could write to (a file, or a folder in
//     which they could plant more). Entries of a folder that was closed all
//     along could not be reached by anyone else, whatever their own modes.
//
// Paths are tested with lstat and the folder itself is opened with
// O_NOFOLLOW, so a link at the folder's name is refused rather than
// followed. The folder's parents are not examined.

#include <sys/types.h>

#include <string>

#include "core/Result.h"

namespace velmora {

struct FolderAdoption {
  enum class Outcome {
    Adopted,   // ready to use
    Unusable,  // missing and cannot be made, or cannot be examined
    Refused,   // exists but fails a check above: another user may control it
  };
  Outcome outcome = Outcome::Adopted;
  std::string problem;  // for the user: the folder and the reason; "" when adopted

  bool adopted() const { return outcome == Outcome::Adopted; }
};

// Makes `path` (one level, mode 0700) when it is missing, then checks and
// closes it as described above. `path` may end with "/".
FolderAdoption adoptPrivateFolder(const std::string& path, uid_t uid);

// The checks that need no change, for a folder adopted earlier by another
// process of the run (the step runner): a real folder of `uid` that no one
// else can write to.
Status checkPrivateFolder(const std::string& path, uid_t uid);

// A new, empty folder "<parent>/<prefix>XXXXXX" (mkdtemp: mode 0700, ours,
// never an existing name). Returned without a trailing "/".
Result<std::string> makeFreshPrivateFolder(const std::string& parent, const std::string& prefix);

}  // namespace velmora
