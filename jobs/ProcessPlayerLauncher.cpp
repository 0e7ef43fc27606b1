/*
 * Starts the player through the detached start and deliberately drops the result.
 */
#include "jobs/ProcessPlayerLauncher.h"

#include "platform/DetachedProcess.h"

namespace velmora {

void ProcessPlayerLauncher::start(const std::vector<std::string>& argv) {
  (void)startDetached({.argv = argv, .directory = directory_, .ownProcessGroup = true});
}

}  // namespace velmora
