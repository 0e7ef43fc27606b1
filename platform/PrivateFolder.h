#pragma once

// Folders that programs are run from and scripts are written into: the
// working directory and the scratch folders. Anyone who can put a file or a
// link into such a folder can make us run their program, or make a log we
// write overwrite a file of ours elsewhere; so a folder is used only when
// nobody else can have had a hand in it.
//
// A folder is adopted when, under its real path (links among its parents,
// "." and ".." resolved),
//   - it is not a system folder (isSystemFolder below);
//   - it is a real folder, not a link, and belongs to the user;
//   - nobody else can write to it (no group or other write permission): a
//     shared folder (a 1777 temporary folder, a 2775 group folder) is
//     refused as it is. Its mode is never changed: a folder the program did
//     not make is not the program's to close, and a folder it makes is made
//     with mode 0700 in the first place;
//   - it holds nothing that belongs to someone else, at any depth (a link or
//     file planted while the folder was open, or by the superuser);
//   - and, when others may enter it (any group or other permission bit),
//     holds nothing that others could write to (a file, or a folder in which
//     they could plant more). Entries of a folder closed to others could not
//     be reached by anyone else, whatever their own modes.
//
// The folder itself is opened with O_NOFOLLOW, so a link at the folder's
// name is refused rather than followed. The folder's parents are not
// examined beyond resolving them.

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
  // The real path that was examined (no trailing "/"); "" when the path
  // could not be resolved.
  std::string path;

  bool adopted() const { return outcome == Outcome::Adopted; }
};

// The real path of the folder `path` names, without a trailing "/": links
// among its parents and "." and ".." resolved, its last part kept as it is
// (a link there is refused, not followed). The folder itself need not exist;
// its parent must.
Result<std::string> realFolderPath(const std::string& path);

// Folders of the system that are nobody's working directory, whoever asks
// (the superuser owns them all): the root, the top folders of the root
// (/tmp, /var, /home, /root, /etc ...), and the shared temporary folders
// below them (/var/tmp, /usr/tmp, /dev/shm). `realPath` as realFolderPath()
// gives it.
bool isSystemFolder(const std::string& realPath);

// Makes `path` (one level, mode 0700) when it is missing, then checks it as
// described above. `path` may end with "/".
FolderAdoption adoptPrivateFolder(const std::string& path, uid_t uid);

// The checks that need no change, for a folder adopted earlier by another
// process of the run (the step runner): a real folder of `uid` that no one
// else can write to.
Status checkPrivateFolder(const std::string& path, uid_t uid);

// A new, empty folder "<parent>/<prefix>XXXXXX" (mkdtemp: mode 0700, ours,
// never an existing name). Returned without a trailing "/".
Result<std::string> makeFreshPrivateFolder(const std::string& parent, const std::string& prefix);

}  // namespace velmora
