#pragma once

// Audio/video synchronisation repair of an encoded file: a one-step job that
// copies the file's streams into "<name>_resynched.avi" with the audio
// preloaded and delayed and without an OpenDML index, run through the step
// runner and followed by the progress window like an encoding run.
//
// The repair is a run of its own: it leaves the task list, its view and
// velmoraTaches.txt alone, and when it ends the run ends (log report, or
// power-off when asked) instead of starting tasks that wait in the list;
// those stay for the next "Encode all".

#include <string>
#include <vector>

#include "core/OutputCheck.h"
#include "core/Result.h"
#include "core/ScriptDialect.h"
#include "jobs/ProgressMonitor.h"
#include "jobs/QueueHandOver.h"
#include "jobs/StepRunnerLauncher.h"
#include "platform/KeyValueStore.h"

namespace velmora {

// The repaired file: `path` with its file name's ".avi" ending, any letter
// case, replaced by "_resynched.avi". Folder names are left alone: the copy
// of "a.avi.files/clip.avi" stays in "a.avi.files". A name without that
// ending is returned unchanged (it is no file to repair).
std::string resynchedPath(const std::string& path);

// What the repair must give: a copy of the source, same length and audio,
// marked XVID.
OutputExpectation repairExpectation(const std::string& source);

// The repair script for `source` in `dialect`: the copy, its output check
// when `check` holds the check's arguments, the end lines. The Archos
// AV100/AV300 gets no audio preload and no delay.
std::vector<std::string> repairScriptLines(const ScriptDialect& dialect, const std::string& source,
                                           const std::string& device,
                                           const std::vector<std::string>& check = {});

class SyncRepair final : private QueueHandOver {
 public:
  SyncRepair(ProgressMonitor& monitor, KeyValueStore& store, StepRunnerLauncher& launcher,
             const ScriptDialect& dialect, std::string workDir);

  // Repairs `source` (the file the user chose) for `device`. Fails, starting
  // nothing, while another run is monitored (it would overwrite that run's
  // script) or when temp.bat cannot be written or the step runner not started.
  Status start(const std::string& source, const std::string& device);

 private:
  bool tasksWaiting() const override { return false; }
  bool sourceIsDvd() const override { return false; }
  void taskEnded() override { monitor_.finishRun(); }

  ProgressMonitor& monitor_;
  KeyValueStore& store_;
  StepRunnerLauncher& launcher_;
  const ScriptDialect& dialect_;
  std::string workDir_;
};

}  // namespace velmora
