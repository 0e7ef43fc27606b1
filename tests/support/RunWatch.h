#pragma once

// Watching a run's processes from an end-to-end test: the run's process
// group (platform/RunGroup.h) and its installed MEncoder, which a test holds
// (SIGSTOP) so that it meets the run at work however fast the machine is.
// Header only: the tests that include it link the platform layer.

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/ProcStat.h"
#include "platform/RunGroup.h"

namespace velmora::test {

// The live (not ended) members of process group `group`: ended members may
// wait a while for a reaper here, so kill(0) would count them.
inline std::vector<ProcStat> liveMembers(pid_t group) {
  return liveGroupMembers(group).value_or(std::vector<ProcStat>{});
}

inline bool groupAlive(pid_t group) { return !liveMembers(group).empty(); }

// The installed MEncoder of the run working in `workDir` (not the encoder
// wrapper, which has the same name), 0 while there is none.
inline pid_t installedEncoderOfTheRun(const std::string& workDir) {
  for (const ProcStat& member : liveMembers(RunGroup::find(workDir).value_or(0))) {
    std::error_code error;
    const auto exe =
        std::filesystem::read_symlink("/proc/" + std::to_string(member.pid) + "/exe", error);
    if (exe == "/usr/bin/mencoder") return member.pid;
  }
  return 0;
}

// Whether any file of `folder` whose name starts with `prefix` holds bytes:
// the encoder has begun writing its output there, whatever its name.
inline bool writtenInto(const std::string& folder, const std::string& prefix) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    if (entry.path().filename().string().rfind(prefix, 0) == 0 && entry.is_regular_file(error) &&
        entry.file_size(error) > 0)
      return true;
  return false;
}

}  // namespace velmora::test
