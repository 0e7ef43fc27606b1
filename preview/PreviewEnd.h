#pragma once

// Which file the end of a preview plays. The preview writes to the task's
// destination, whose name the device profile may have changed, so three
// names are tried in turn.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "jobs/PlayerLauncher.h"
#include "jobs/PreviewSample.h"
#include "jobs/QueueRunner.h"

namespace velmora {

// In order: the destination; the destination whose file name has every
// "_<short>" removed and then "_<short>" before its ".avi"; the container
// step's name for the destination (letter case ignored throughout; folder
// names never change).
std::vector<std::string> previewCandidates(const std::string& destination,
                                           const std::string& shortDevice);

// The first candidate that exists, if any.
std::optional<std::string> choosePreviewFile(const std::string& destination,
                                             const std::string& shortDevice,
                                             const std::function<bool(const std::string&)>& exists);

// Plays the chosen file with the orientation's rotation; plays nothing when
// no candidate exists. Returns the file played.
std::optional<std::string> playPreviewResult(PlayerLauncher& launcher, const std::string& workDir,
                                             const std::string& orientation,
                                             const std::string& destination,
                                             const std::string& shortDevice,
                                             const std::function<bool(const std::string&)>& exists);

// The end of a preview, once its log window has closed: the queue runner
// puts the task list back, then the sample plays. Returns the file played;
// nothing when no preview was pending or no sample exists.
std::optional<std::string> endPreviewAndPlay(QueueRunner& runner, PlayerLauncher& launcher);

}  // namespace velmora
