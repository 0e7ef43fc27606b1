#pragma once

// The progress window's model: follows a run through the job-state values,
// draws the overall bar, estimates the remaining time, applies the chosen
// encoder priority, hands finished tasks to the queue, and stops or closes
// the run with bounded process ending.
//
// Plain C++ driven from outside: a window drives its two timers through the
// model bridge (app/ModelBridge.h) from pollTimer() / timeTimer() to
// pollTick() / timeTick(); the command line does the same with RunDriver.
//
// A run reports through the settings store. Given a StoreHold (the window),
// the store's write lock is tried without waiting every kStorePollMs while a
// run is followed (storeTimer() / storeTick(), whatever the polling's pace)
// and before every polling tick; while another process holds it no tick
// touches the store, the window says after half a second what the run waits
// for and who holds the store, and after the store's busy limit the run
// gives up: it is stopped as by "Stop this task" and the report's summary
// says why. A run is begun
// the same way (beginWhenStoreFree): nothing of it is written or started
// before the store can take it. The command line watches the store itself
// and gives no StoreHold.
// Listeners (core/Observable.h) hear kProgressChanged after every change of
// the view or the timers; the progress window and the notification icon
// both listen. Time, the
// store, the run's processes, the power-off and the rest of the application
// come in through interfaces so tests drive all of it.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Clock.h"
#include "core/Observable.h"
#include "core/Result.h"
#include "core/TimerState.h"
#include "jobs/LogReport.h"
#include "jobs/MonitorHost.h"
#include "jobs/QueueHandOver.h"
#include "platform/JobState.h"
#include "platform/KeyValueStore.h"
#include "platform/PowerOff.h"
#include "platform/ProcessControl.h"
#include "platform/StoreHold.h"

namespace velmora {

// What a change announcement of the progress monitor covers.
enum MonitorChange : unsigned {
  kProgressChanged = 1,  // the view, a figure or a timer state
};

// Everything the window shows.
struct ProgressView {
  bool visible = false;
  bool iconified = false;             // `Iconify`: shown as a notification icon instead
  std::string caption;                // window caption
  std::string timeText;               // top line: remaining time
  int bar = 0;                        // overall bar, 0..100
  std::string fileText;               // "Currently encoding : <Fichier>"
  std::string fileHint;               // same without the space
  std::array<std::string, 4> panels;  // step, speed, size, total
  std::string tip;                    // notification icon tip, at most 63 characters
  std::vector<std::string> priorityEntries;
  int selectedPriority = 0;
};

struct RunStart {
  int tasks = 0;                        // `nbTaches`, shown in the summary
  QueueHandOver* handOver = nullptr;    // receives each ended task
  bool startRemainingTimeTimer = true;  // else the encoder's size figure starts it
};

class ProgressMonitor final : public Observable {
 public:
  // The round limits of the stop and close sequences: processes that survive
  // them are left alone rather than blocking the interface.
  static constexpr int kStopRounds = 36;
  static constexpr int kCloseRounds = 37;
  static constexpr int kLogRetryWaitMs = 600;

  // `workDir`: the working directory holding temp.bat, 1.txt and 2.txt;
  // `storeHold`: whether another process holds the store's write lock
  // (nullptr: never asked).
  ProgressMonitor(KeyValueStore& store, Clock& clock, ProcessControl& processes, PowerOff& powerOff,
                  MonitorHost& host, std::string workDir, StoreHold* storeHold = nullptr);

  // --- start of a run (queue runner, sync repair) ---
  // Clears the figures and texts, shows the window, fills the priority list
  // (first entry selected, applied at the next tick), notes the start time
  // and starts the remaining-time timer when asked.
  void reset(const RunStart& start);
  // Marks the run as monitored and starts the polling timer.
  void startMonitoring();
  // reset(start), then `begin` (the run's first writes to the store and its
  // first process) once the store can be written, then the run is followed
  // (startMonitoring). When the store is free now (or no hold is watched)
  // `begin` runs at once and its failure is returned, the window closed
  // again and nothing followed. Otherwise the window shows and the polling
  // ticks wait for the store (see above); `begin` runs at the tick that
  // finds it free, and its failure then ends the run with the error as the
  // report's summary.
  Status beginWhenStoreFree(const RunStart& start, std::function<Status()> begin);
  // The run waits for the store before it begins.
  bool beginPending() const { return static_cast<bool>(pendingBegin_); }
  void setFichier(std::string fileName);
  // `modeogg`; the queue runner sets 0 after starting the next task.
  void setLastStepKind(int kind) { modeogg_ = kind; }
  // End of the run: power-off when asked (the window stays and polls on),
  // otherwise clears the bar and the stopped mark and closes with the report.
  // A refused power-off ends the run the normal way, so it is never silent.
  void finishRun();

  // --- timers ---
  void pollTick();  // the polling tick
  void timeTick();  // the remaining-time tick
  // An output file still held by a dying encoder when the report is built:
  // three ticks, kLogRetryWaitMs apart, each ending the encoders again and
  // asking the run to close; the third reads the files again and shows the
  // report. Nothing waits on the interface thread meanwhile.
  void retryTick();
  // The store's looks while a run is followed, given a StoreHold.
  void storeTick();
  TimerState storeTimer() const { return {storeHold_ != nullptr && !stopper_, kStorePollMs}; }
  const TimerState& pollTimer() const { return pollTimer_; }
  const TimerState& timeTimer() const { return timeTimer_; }
  const TimerState& retryTimer() const { return retryTimer_; }
  // The interval of the store's looks.
  static constexpr int kStorePollMs = StoreHold::kProbeMs;

  // --- user actions ---
  void stop();                     // "Stop this task"
  void close();                    // window closing, for whatever reason
  void selectPriority(int index);  // applied at the next tick
  void reduceToIcon();
  void restoreFromIcon();  // click on the notification icon

  // The shutdown box and the preview flag kept in it (disabled = preview).
  void setShutdownWhenFinished(bool on) { shutdownWhenFinished_ = on; }
  bool shutdownWhenFinished() const { return shutdownWhenFinished_; }
  void setPreviewRunning(bool on) { previewRunning_ = on; }
  bool previewRunning() const { return previewRunning_; }
  // The source's DVD mark saved while a preview runs.
  void setPreviewDvdMark(bool on) { previewDvdMark_ = on; }
  bool previewDvdMark() const { return previewDvdMark_; }

  // --- state (the French names are the run's own vocabulary) ---
  const ProgressView& view() const { return view_; }
  int jeune() const { return jeune_; }        // "young": overall % at which the current step ends
  int vieux() const { return vieux_; }        // "old": overall % at which the current step began
  int progress() const { return progress_; }  // encoder's position, 1/100 %
  int progresTotale() const { return progresTotale_; }  // the whole run's progress, 1/100 %
  int modeogg() const { return modeogg_; }  // last step kind: 0 none, 1 running, 5 task ended
  bool mettreEnIdle() const { return mettreEnIdle_; }  // "set idle": apply the priority next tick
  bool stopper() const { return stopper_; }  // "stop": monitoring has ended, ticks do nothing
  const std::string& fichier() const { return fichier_; }  // "file": output name of the task
  const std::string& etapeEnCours() const { return etapeEnCours_; }  // "step in progress": label
  int64_t tempsRestant() const { return tempsRestant_; }   // "time left", smoothed, in seconds
  bool stopAvantLaFin() const { return stopAvantLaFin_; }  // "stop before the end": user stopped
  int tasks() const { return tasks_; }
  // The output check's verdict on each task of the run that ended, in
  // order. A task that ended without one (its check never ran) has a failed
  // verdict saying so: only a checked output counts as made.
  const std::vector<TaskVerdict>& verdicts() const { return verdicts_; }
  // Why the last run could not go on, as its summary says; "" when it ended
  // or was stopped.
  const std::string& runFailure() const { return failure_.summary; }

  // The tip for the notification icon: "<file label> --> P%", or shorter
  // forms when that passes 62 characters.
  static std::string tipText(const std::string& fileLabel, int bar);
  // The top line for a remaining time in seconds.
  static std::string remainingTimeText(int64_t seconds);

 private:
  void chooseIntervals();
  void readEncoder();
  void applyPriority();
  void readStepValues(int& state, int& kind);
  void collectVerdict();
  bool storeWritable();
  bool storeKnownHeld();
  void showStoreNotice();
  void clearStoreNotice();
  void beginNow();
  void failRun(std::string summary, std::string detail);
  void requestStopUnlessHeld();
  void refreshTexts();
  bool endRunProcesses(int rounds);
  void showReport();
  void deliverReport();
  std::string workPath(const std::string& name) const;
  void notify();

  KeyValueStore& store_;
  JobState state_;
  Clock& clock_;
  ProcessControl& processes_;
  PowerOff& powerOff_;
  MonitorHost& host_;
  std::string workDir_;
  StoreHold* storeHold_;

  ProgressView view_;
  TimerState pollTimer_{false, 1200};
  TimerState timeTimer_{false, 3600};
  TimerState retryTimer_{false, kLogRetryWaitMs};
  int retryRounds_ = 0;
  LogReportInput pendingReport_;
  QueueHandOver* handOver_ = nullptr;

  int jeune_ = 0;
  int vieux_ = 0;
  int progress_ = 0;
  int progresTotale_ = 0;
  int modeogg_ = 0;
  bool mettreEnIdle_ = false;
  bool stopper_ = true;  // nothing is monitored before the first run
  int64_t debutMs_ = 0;
  std::string fichier_;
  std::string etapeEnCours_;
  int64_t tempsRestant_ = 0;  // carried from run to run, faded by the smoothing
  bool stopAvantLaFin_ = false;
  int tasks_ = 0;
  std::vector<TaskVerdict> verdicts_;
  std::function<Status()> pendingBegin_;  // the run's begin, waiting for the store
  bool runBegan_ = true;                  // its begin ran (or none was asked for)
  bool storeNoticeShown_ = false;         // the top line says what is waited for
  struct {
    std::string summary, detail;
  } failure_;
  bool shutdownWhenFinished_ = false;
  bool previewRunning_ = false;
  bool previewDvdMark_ = false;
};

}  // namespace velmora
