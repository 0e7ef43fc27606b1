#pragma once

// The files written into the working directory at every start, in the order
// they are written, and access to the data items embedded in the program.
//
// Data items (language files, pictures, font, help sources, change log) are
// embedded resources. Programs are not embedded: the working directory holds
// links named as the scripts expect (`mencoder`, `mplayer`, `cat`,
// `mencodersh`, `VidIzo`, `vstrip`) to the installed programs, so the scripts
// and the process searches find them there under the usual names. No
// libraries are placed beside them: the installed encoder and player bring
// their own.

#include <optional>
#include <string>
#include <vector>

namespace velmora {

struct WorkingFile {
  enum class Kind {
    Data,              // embedded item `resource`
    InstalledProgram,  // link to `program` in the folder of the running program
    SystemProgram,     // link to the absolute path `program`
  };
  Kind kind;
  std::string resource;  // resource name (data items)
  std::string fileName;  // name in the working directory
  std::string program;   // link target (programs)

  // Pictures, help sources and the change log serve the windows only; the
  // command line leaves them out of its start (see WorkingFiles::Engine).
  bool windowsOnly() const;
};

// The 103 files in writing order.
const std::vector<WorkingFile>& workingFiles();

// Bytes of the embedded item `resourceName` (compared without regard to
// case); nullopt when there is no such item.
std::optional<std::string> embeddedData(const std::string& resourceName);

}  // namespace velmora
