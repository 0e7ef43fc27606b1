#pragma once

// Where the working directory's defaults come from: the system temporary
// directory, the user, the folder of the installed helper programs, the font
// folders and the home folder. fromSystem() reads the running system; tests
// fill the fields themselves.

#include <sys/types.h>
#include <string>
#include <vector>

namespace velmora {

struct WorkingDirectoryConfig {
  std::string systemTempDir;  // $TMPDIR when absolute, else /tmp
  uid_t uid = 0;              // the user the private folder belongs to
  // Folder of the installed helpers (velmora-mencoder, VidIzo, vstrip): the
  // folder of the running program.
  std::string programDir;
  std::vector<std::string> fontFolders;  // user's first, then the system's
  std::string homeDir;                   // where the source package goes
  // What the user should know of the choices made: a TMPDIR that is set but
  // not absolute is not used, and is named here. Empty when nothing was odd.
  std::string notice;

  static WorkingDirectoryConfig fromSystem();
};

}  // namespace velmora
