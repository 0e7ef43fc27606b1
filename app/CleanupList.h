#pragma once

// The files deleted from the working directory at close.

#include <string>
#include <vector>

namespace velmora {

// Work files of the encoder, the player and the scripts; every file of
// workingFiles(); the help page and its screenshots. The pending task list
// velmoraTaches.txt and the test language file test.ini are not in it: the
// next start offers to reload the one, and the other is the user's.
//
// Names are meant to be matched without regard to letter case (the close
// removes log.txt and Log.txt alike).
const std::vector<std::string>& cleanupNames();

// The names of cleanupNames() that a job still running after the close needs:
// its script, its logs and two-pass files, and the program links the script
// calls. Deleting them would break that job here, where a file in use can be
// deleted.
const std::vector<std::string>& runFileNames();

}  // namespace velmora
