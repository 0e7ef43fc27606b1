#include "jobs/ProcessStepRunnerLauncher.h"

#include "platform/DetachedProcess.h"
#include "platform/ScriptWriter.h"

namespace velmora {
Status ProcessStepRunnerLauncher::startScriptForm(const std::string& workDir,
                                                  const std::vector<std::string>& args) {
  DetachedStart start;
  start.argv.push_back(workFilePath(workDir, kProgram));
  start.argv.insert(start.argv.end(), args.begin(), args.end());
  start.directory = workDir;
  // The runner leads this group itself anyway; making it the leader before
  // it runs means the group exists the moment we name it below.
  start.ownProcessGroup = true;
  Result<pid_t> started = startDetached(start);
  if (!started.ok()) return started.takeError();
  runProcesses_.setGroup(*started);
  return Status::success();
}

}  // namespace velmora
