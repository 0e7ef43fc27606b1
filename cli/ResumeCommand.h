#pragma once

// The command that takes up a stopped run's pending queue with the settings
// the run had. A task line does not name the device nor the other settings
// that apply to every task of a queue (the Archos resolution class, the PDA
// orientation, a chosen subtitle character set); a `run` without them would
// take the stored ones and make other files than the stopped run would have.

#include <string>

#include "app/MainModel.h"

namespace velmora::cli {

// "velmora-cli run --device 'NAME' [--class N] [--orientation O]
// [--sub-encoding E] 'QUEUE'", each value quoted for a POSIX shell. The
// class is named for Archos-type devices, the orientation for PDA-type
// ones, the character set only when one was chosen.
std::string resumeCommand(const MainModel& model, const std::string& queueFile);

}  // namespace velmora::cli
