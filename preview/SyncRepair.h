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

#include "core/JobFiles.h"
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

// Refuses a repair of `source` that cannot be made: a name without ".avi",
// or a copy that would be the source itself (the same file through any
// link, hard or symbolic: writing it would destroy what it reads).
Status checkRepairable(const std::string& source);

// Whether something (a file, a link) already has the repaired file's name.
bool repairOutputExists(const std::string& source);

// What the repair must give: a copy of the source, same length and audio,
// marked XVID.
OutputExpectation repairExpectation(const std::string& source);

// The repair script for `source` in `dialect`: the copy, its output check
// when `check` holds the check's arguments, the end lines. The Archos
// AV100/AV300 gets no audio preload and no delay. In sh the copy is written
// under its unfinished name and the check puts it in place (core/JobFiles.h).
std::vector<std::string> repairScriptLines(const ScriptDialect& dialect, const std::string& source,
                                           const std::string& device,
                                           const std::vector<std::string>& check = {});

class SyncRepair final : private QueueHandOver {
 public:
  SyncRepair(ProgressMonitor& monitor, KeyValueStore& store, StepRunnerLauncher& launcher,
             const ScriptDialect& dialect, std::string workDir);

  // Repairs `source` (the file the user chose) for `device`. Fails, starting
  // nothing, while another run is monitored (it would overwrite that run's
  // script), when checkRepairable() refuses, when the repaired file's name
  // is taken and `overwrite` is false, or when temp.bat cannot be written or
  // the step runner not started. An existing repaired file is replaced only
  // once the new copy has passed its check.
  Status start(const std::string& source, const std::string& device, bool overwrite);

 private:
  bool tasksWaiting() const override { return false; }
  bool sourceIsDvd() const override { return false; }
  void taskEnded() override { monitor_.finishRun(); }
  void runStopped() override;

  ProgressMonitor& monitor_;
  KeyValueStore& store_;
  StepRunnerLauncher& launcher_;
  const ScriptDialect& dialect_;
  std::string workDir_;
  JobFiles running_;  // the files of the repair under way
};

}  // namespace velmora
