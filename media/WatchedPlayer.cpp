#include "media/WatchedPlayer.h"

#include "platform/DetachedProcess.h"
#include "platform/ProcStat.h"

namespace velmora {

bool ProcessWatchedPlayer::start(const std::vector<std::string>& argv) {
  auto pid = startDetached({.argv = argv, .directory = directory_, .ownProcessGroup = true});
  group_ = pid ? static_cast<int>(*pid) : 0;
  return group_ > 1;
}

bool ProcessWatchedPlayer::running() {
  if (group_ <= 1) return false;
  const auto members = liveGroupMembers(group_);
  // /proc unreadable: nothing can be followed; the player counts as ended.
  if (!members || members->empty()) {
    group_ = 0;
    return false;
  }
  return true;
}

}  // namespace velmora
