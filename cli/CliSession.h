#pragma once

// The engine as the command line drives it: the per-user store, the working
// directory, the main window's model, source selection, the progress
// window's model, the queue runner and the real step-runner launcher, wired
// as the window wires them, with hosts and dialogs that answer without a
// user. Each part has dialogs of its own, so a command reports the messages
// of the step that failed and no other.
//
// Settings: the model works on a private copy of the stored settings (the
// user's saved device and options are the starting point), so what a command
// line chooses never changes what the window restores next time. The job
// state values, TempRep and FontFile stay in the shared per-user store: the
// step runner and the encoder wrapper, other processes, read them there.
//
// Folders: every session works out its sources (identification, DVD
// listing) in a scratch folder of its own (app/ScratchFolder.h), removed when
// it ends. A session for a run also resolves the shared working directory
// (TempRep), takes its run lock (platform/RunLock.h; refused while another
// run holds it) before it writes anything there, and holds it until it ends;
// the run's scripts, logs and queue file live there. A session that only
// looks (identify, dry run) never takes the lock and never touches the
// working directory or the stored TempRep: its scratch folder is all it has.

#include <memory>
#include <optional>
#include <string>

#include "app/MainModel.h"
#include "app/ScratchFolder.h"
#include "app/SilentMainModelHost.h"
#include "app/WorkingDirectory.h"
#include "cli/CliMonitorHost.h"
#include "cli/CliPlayerLauncher.h"
#include "cli/CliQueueRunnerHost.h"
#include "cli/CliSourceSelectionHost.h"
#include "cli/HeadlessDialogs.h"
#include "cli/NoPowerOff.h"
#include "core/Result.h"
#include "core/Version.h"
#include "jobs/ProcessStepRunnerLauncher.h"
#include "jobs/ProgressMonitor.h"
#include "jobs/QueueRunner.h"
#include "media/ScriptLauncher.h"
#include "media/ShellScriptRunner.h"
#include "media/SourceSelection.h"
#include "platform/MemoryStore.h"
#include "platform/RunLock.h"
#include "platform/RunProcesses.h"
#include "platform/SqliteStore.h"
#include "platform/StoreHoldWatch.h"

namespace velmora::cli {

enum class SessionPurpose {
  Run,   // starts a run: the run lock is required
  Look,  // identifies or prints: no lock, its scratch folder only
};

class CliSession {
 public:
  // Fails with a message for the user: another run is active (busyError()
  // tells), the working directory is refused, its files could not be written.
  // A working directory refused and replaced is noted on standard error.
  static Result<std::unique_ptr<CliSession>> open(SessionPurpose purpose);
  ~CliSession();
  CliSession(const CliSession&) = delete;
  CliSession& operator=(const CliSession&) = delete;

  // Whether the last open() failed because another run is active.
  static bool busyError(const std::string& message);

  // The run's working directory; for a session that only looks, its
  // scratch folder.
  const std::string& workDir() const { return workDir_; }

  KeyValueStore& userStore() { return *userStore_; }
  // Whether another process holds the store's write lock (a session for a
  // run waits for it at its start, saying so, and gives up after the
  // store's busy limit); the run's follower keeps watching.
  StoreHoldWatch& storeWatch() { return *storeWatch_; }
  MainModel& model() { return *model_; }
  SourceSelection& selection() { return *selection_; }
  HeadlessDialogs& selectionDialogs() { return selectionDialogs_; }
  HeadlessDialogs& modelDialogs() { return modelDialogs_; }
  ProgressMonitor& monitor() { return *monitor_; }
  QueueRunner& runner() { return *runner_; }
  RunProcesses& processes() { return processes_; }
  StepRunnerLauncher& launcher() { return launcher_; }
  CliMonitorHost& monitorHost() { return monitorHost_; }
  HeadlessDialogs& runnerDialogs() { return runnerDialogs_; }
  CliPlayerLauncher& player() { return player_; }

 private:
  CliSession() = default;
  Status prepare(SessionPurpose purpose);
  Status waitForStore();
  Status prepareRunFolder(const WorkingDirectoryConfig& config);
  void copyStoredSettings();
  void buildEngine();

  std::unique_ptr<SqliteStore> userStore_;
  std::unique_ptr<StoreHoldWatch> storeWatch_;
  MemoryStore settingsCopy_;
  std::optional<ScratchFolder> scratch_;
  std::optional<RunLock> lock_;
  std::unique_ptr<WorkingDirectory> workingDirectory_;
  std::string workDir_;

  SilentMainModelHost modelHost_;
  HeadlessDialogs modelDialogs_;
  std::unique_ptr<MainModel> model_;
  ShellScriptRunner scriptRunner_;
  SynchronousScriptLauncher scriptLauncher_{scriptRunner_};  // no event loop here
  CliSourceSelectionHost selectionHost_;
  HeadlessDialogs selectionDialogs_;
  std::unique_ptr<SourceSelection> selection_;

  RunProcesses processes_;
  ProcessStepRunnerLauncher launcher_{processes_};
  NoPowerOff powerOff_;
  CliMonitorHost monitorHost_{versionText()};
  std::unique_ptr<ProgressMonitor> monitor_;
  CliPlayerLauncher player_;
  CliQueueRunnerHost runnerHost_;
  HeadlessDialogs runnerDialogs_;
  std::unique_ptr<QueueRunner> runner_;
};

}  // namespace velmora::cli
