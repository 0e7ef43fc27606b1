#pragma once

// Exit status of velmora-cli, as the usage text lists them.

namespace velmora::cli {

enum CliExit : int {
  kExitOk = 0,        // every task ended and its output exists
  kExitFailed = 1,    // the run or the source failed; the message says why
  kExitUsage = 2,     // bad command line or value: nothing ran
  kExitBusy = 3,      // another run is active for this user
  kExitStopped = 130  // Ctrl-C / SIGTERM pressed Stop
};

}  // namespace velmora::cli
