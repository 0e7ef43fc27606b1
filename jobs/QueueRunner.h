#pragma once

// The queue runner: works through the main window's task list one task at a
// time. It gives every task its share of the run's progress, starts the first
// task, starts each next one when the progress window reports that the
// previous one has ended, and ends the run. "Encode all", "Encode Now" and
// "Preview" start runs.
//
// The task list (MainModel::ListBox1) holds the tasks still to start: a task
// leaves it when its step runner is launched, while velmoraTaches.txt in the
// working directory still holds it until the next task is built or the run
// ends normally. A stopped run leaves that file; a later run that did not
// load it moves it aside (PendingQueue) and says where, so it is never lost.
//
// The task's script temp.bat is replaced by a write to a new file renamed over
// the old name: an interpreter still ending the previous script keeps reading
// its own, unchanged file, so the next script can be written as soon as the
// previous task has reported its end.
//
// A preview is a run of one ten-second task with the preview flag set (kept
// in the progress window's shutdown box state): the task list is saved and
// emptied, the DVD mark saved and cleared, and endPreview() puts both back
// and says which sample to play (preview/PreviewEnd.h plays it).
//
// Single-threaded: every call comes from the interface thread (button
// handlers and the progress window's polling tick).

#include <optional>
#include <string>
#include <vector>

#include "app/MainModel.h"
#include "core/Clock.h"
#include "core/Dialogs.h"
#include "core/JobFiles.h"
#include "core/OutputCheck.h"
#include "core/ScriptDialect.h"
#include "jobs/PendingQueue.h"
#include "jobs/PreviewSample.h"
#include "jobs/ProgressMonitor.h"
#include "jobs/QueueHandOver.h"
#include "jobs/QueueRunnerHost.h"
#include "jobs/RandomSource.h"
#include "jobs/StepRunnerLauncher.h"
#include "platform/KeyValueStore.h"
#include "platform/ScriptWriter.h"

namespace velmora {

struct QueueRunnerParts {
  MainModel& model;              // task list, settings, device state
  ProgressMonitor& monitor;      // the progress window
  KeyValueStore& store;          // job-state values
  Clock& clock;                  // bounded waits when the old script resists
  RandomSource& random;          // the preview's start
  StepRunnerLauncher& launcher;  // starts VidIzo's script form, detached
  QueueRunnerHost& host;         // main window enabling
  Dialogs& dialogs;              // messages
  std::string workDir;           // `TempRep`, with or without its final "/"
};

class QueueRunner final : public QueueHandOver, private JobStarter {
 public:
  explicit QueueRunner(const QueueRunnerParts& parts);

  // "Encode all": starts a run over the task list. With an empty list it only
  // empties 1.txt and 2.txt. Refused, with a message and nothing started, when
  // a task line cannot be read (hand-edited list files): the run would
  // otherwise stop at that task with the progress window waiting forever;
  // when a task's output folder does not exist or cannot be written
  // ("Task N: cannot write to <folder>"), which no encoding could mend; or
  // when two tasks write one file, or one writes what another reads
  // (core/QueueCollisions.h).
  // Does nothing while a run is monitored. True when a run was started.
  bool dxButton4Click();

  // "Encode Now": with the source and destination boxes filled, replaces the
  // task list by the current settings (as "Add to the list" does) and starts
  // a run. An empty box: the empty-field message and nothing else.
  bool dxButton1Click();

  // "Preview": a run of ten seconds of the current settings, starting at a
  // random point between 10 % and about 72 % of the source (60 % for a DVD
  // title set), written to the task's destination. The task list is restored
  // by endPreview(). True when the preview's run was started.
  bool dxButton16Click();

  // Builds and starts the first task of the list: options, removal of an
  // earlier attempt's unfinished files (the output itself stays until a
  // checked file replaces it), queue file, script, then CompresserFichier. The task's source files
  // are named in the script as they are on disk (any letter case); a DVD part or subtitle IFO file
  // that is missing fails the task. False, after a message, when the task could not be started; the
  // progress window then waits at its start values until the user stops the run.
  bool toutCompresser();

  // Starts the step runner's script form with `arguments` and drops the first
  // task from the list (and from its view, unless a preview runs). A runner
  // that cannot be started is reported and the task stays in the list.
  void CompresserFichier(const std::vector<std::string>& arguments) override;

  // The task list about to run was loaded from `list`. When that file is a
  // pending queue (PendingQueue::holds), the next run takes it up: once the
  // run's own queue holds its tasks, a set-aside copy is removed. Every run
  // moves the pending queue aside first, unless it is the list it runs.
  void takeUp(const std::string& list);

  // --- the progress window's side (QueueHandOver) ---
  bool tasksWaiting() const override;
  bool sourceIsDvd() const override;
  void taskEnded() override;
  // Removes the stopped task's unfinished files (core/JobFiles.h).
  void runStopped() override;

  // The end of a preview, once its log window has closed (normal end or
  // stop): clears the preview flag, restores the DVD mark and the saved task
  // list, enables the main window and returns the sample to play. Nothing
  // (and no change) when no preview is pending.
  std::optional<PreviewSample> endPreview();

  // A preview's run has been started and its end not yet handled.
  bool previewPending() const { return previewPending_; }

  // `nbTaches`: the number of tasks of the current (or last) run.
  int nbTaches() const { return nbTaches_; }
  bool previewRunning() const { return monitor_.previewRunning(); }

  // The start of a preview of a source of `durationSeconds` (D): D div 10 +
  // Random(D) x 10 div 16, or D div 10 + Random(D) div 2 for a DVD title set,
  // but never past D - 10, so the sample keeps its ten seconds (a sample of
  // a source shorter than that starts at 0).
  static long long previewStart(long long durationSeconds, bool dvd, RandomSource& random);

 private:
  std::string workFile(const std::string& name) const;
  bool runActive() const;
  bool startRun();
  bool checkTaskLines();
  struct PreparedTask {
    EncoderOptions options;
    OutputExpectation expectation;
  };
  Result<PreparedTask> prepareTask(const std::string& taskLine, bool preview) const;
  std::string subtitleEncodingOf(const std::string& path) const;
  bool setAsidePendingQueue();
  void dropTakenUpList(const std::string& takenUp);
  void restorePreviewState();

  MainModel& model_;
  ProgressMonitor& monitor_;
  KeyValueStore& store_;
  Clock& clock_;
  RandomSource& random_;
  StepRunnerLauncher& launcher_;
  QueueRunnerHost& host_;
  Dialogs& dialogs_;
  std::string workDir_;
  PendingQueue pending_;
  std::string takenUp_;  // the pending queue this run was loaded from
  const ScriptDialect& dialect_ = ScriptDialect::posix();
  JobFiles runningFiles_;  // the files of the task last started

  int nbTaches_ = 0;
  bool runningTaskIsDvd_ = false;
  bool launchFailed_ = false;
  bool previewPending_ = false;
  std::string previewDestination_;
};

}  // namespace velmora
