#include "jobs/ProgressMonitor.h"

#include <algorithm>

#include "core/LangTexts.h"
#include "jobs/StoreHoldTexts.h"
#include "platform/ScriptWriter.h"

namespace velmora {
namespace {

constexpr size_t kTipLimit = 62;  // the icon tip holds 63 characters with its end mark
constexpr int kTaskEnded = 5;

// Characters, not bytes: file names are UTF-8.
size_t characterCount(const std::string& text) {
  // UTF-8 continuation bytes have the form 10xxxxxx and are not counted, so a two-byte "é" counts
  // once.
  return static_cast<size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// Takes a value that is not negative: 1205 gives "12.05" and 1234 gives "12.34". The padding zero
// keeps 5 hundredths from reading as 5 tenths.
std::string twoDecimals(int hundredths) {
  const int cents = hundredths % 100;
  return std::to_string(hundredths / 100) + (cents < 10 ? ".0" : ".") + std::to_string(cents);
}

bool isPercentage(int value) { return value >= 0 && value <= 100; }

}  // namespace

ProgressMonitor::ProgressMonitor(KeyValueStore& store, Clock& clock, ProcessControl& processes,
                                 PowerOff& powerOff, MonitorHost& host, std::string workDir,
                                 StoreHold* storeHold)
    : store_(store),
      state_(store),
      clock_(clock),
      processes_(processes),
      powerOff_(powerOff),
      host_(host),
      workDir_(std::move(workDir)),
      storeHold_(storeHold) {}

void ProgressMonitor::notify() { changed(kProgressChanged); }

std::string ProgressMonitor::workPath(const std::string& name) const {
  return workFilePath(workDir_, name);
}

// ---------------------------------------------------------------- start

void ProgressMonitor::reset(const RunStart& start) {
  jeune_ = vieux_ = progress_ = progresTotale_ = modeogg_ = 0;
  etapeEnCours_.clear();
  stopAvantLaFin_ = false;
  tasks_ = start.tasks;
  verdicts_.clear();
  pendingBegin_ = nullptr;
  runBegan_ = true;
  storeNoticeShown_ = false;
  failure_ = {};
  handOver_ = start.handOver;
  view_.panels = {};
  view_.caption.clear();
  view_.fileText.clear();
  view_.fileHint.clear();
  view_.timeText.clear();
  view_.tip.clear();
  view_.bar = 0;
  view_.visible = true;
  view_.priorityEntries = {Lang("Lang_NormalPriority"), Lang("Lang_HighPriority"),
                           Lang("Lang_HighestPriority")};
  view_.selectedPriority = 0;
  mettreEnIdle_ = true;
  debutMs_ = clock_.nowMs();
  timeTimer_.running = start.startRemainingTimeTimer;
  notify();
}

void ProgressMonitor::startMonitoring() {
  // Must be false before the first tick, or pollTick would not re-arm its timer.
  stopper_ = false;
  pollTimer_.running = true;
  notify();
}

Status ProgressMonitor::beginWhenStoreFree(const RunStart& start, std::function<Status()> begin) {
  reset(start);
  if (storeHold_) storeHold_->startOver();
  if (storeHold_ && storeHold_->check() != StoreHold::State::Free) {
    pendingBegin_ = std::move(begin);
    runBegan_ = false;
    startMonitoring();
    return Status::success();
  }
  if (Status begun = begin(); !begun) {
    view_.visible = false;
    timeTimer_.running = false;
    notify();
    return begun;
  }
  startMonitoring();
  return Status::success();
}

void ProgressMonitor::beginNow() {
  std::function<Status()> begin = std::move(pendingBegin_);
  pendingBegin_ = nullptr;
  runBegan_ = true;
  debutMs_ = clock_.nowMs();  // the remaining time counts from here
  if (Status begun = begin(); !begun) failRun(begun.error(), "");
}

void ProgressMonitor::setFichier(std::string fileName) {
  fichier_ = std::move(fileName);
  notify();
}

void ProgressMonitor::finishRun() {
  pollTimer_.running = false;
  timeTimer_.running = false;
  // The power-off is tried only when it was chosen, and if it fails the run ends in the ordinary
  // way below.
  if (shutdownWhenFinished_ && powerOff_.powerOff().ok()) {
    notify();  // the window stays; the tick that called us polls on
    return;
  }
  view_.bar = 0;
  stopAvantLaFin_ = false;
  // Raised before close(), which would otherwise mark this finished run as stopped early. It also
  // keeps the calling pollTick from re-arming.
  stopper_ = true;
  close();
}

// ---------------------------------------------------------------- polling tick

// Short intervals while the bar is near 0 so the first percent shows at
// once; long ones later, when a tick more or less changes nothing.
void ProgressMonitor::chooseIntervals() {
  // This is the bar of the previous tick, as the new one is worked out later in pollTick.
  const int p = view_.bar;
  if (p > 20) {
    pollTimer_.intervalMs = 1600;
    timeTimer_.intervalMs = 600;
  } else if (p >= 9) {
    pollTimer_.intervalMs = 1000;
    timeTimer_.intervalMs = 400;
  } else if (p >= 4) {
    pollTimer_.intervalMs = 600;
    timeTimer_.intervalMs = 400;
  } else if (p >= 1) {
    pollTimer_.intervalMs = 360;
  } else {
    pollTimer_.intervalMs = 200;
  }
}

void ProgressMonitor::readEncoder() {
  const EncoderReading encoder = state_.readEncoder();
  if (encoder.pos) progress_ = *encoder.pos;
  if (encoder.speed)
    view_.panels[1] = Lang("Lang_Speed") + ": " + std::to_string(*encoder.speed) + " fps";
  // The projected size is only the run's size while the last task runs.
  bool lastTask = handOver_ == nullptr || !handOver_->tasksWaiting();
  bool dvd = handOver_ != nullptr && handOver_->sourceIsDvd();
  if (encoder.size && !dvd && lastTask) {
    view_.panels[2] = Lang("Lang_Size") + ": " + std::to_string(*encoder.size) + " Mo";
    // A size reading starts the remaining-time timer even when reset() left it off.
    timeTimer_.running = true;
  }
}

// Stays raised until every encoder process of the run got the priority, so
// a refusal, or an encoder not started yet, is retried at the next tick.
void ProgressMonitor::applyPriority() {
  auto outcome = processes_.setEncoderPriority(priorityAt(view_.selectedPriority));
  mettreEnIdle_ = outcome != PriorityOutcome::Applied;
}

// A value that is absent, or not a whole number, or an `Etat` outside
// 0..100, means "nothing new": the last figures stay.
void ProgressMonitor::readStepValues(int& state, int& kind) {
  state_.openForPoll();
  if (auto etat = state_.readEtat(); etat && isPercentage(*etat)) state = *etat;
  if (auto num = state_.readNumEtape()) kind = *num;
  if (auto label = state_.takeEtapeEnCours()) {
    etapeEnCours_ = *label;
    view_.fileText = Lang("Lang_WhichFileIsEncoded") + " " + fichier_;
    view_.fileHint = Lang("Lang_WhichFileIsEncoded") + fichier_;
  }
}

void ProgressMonitor::refreshTexts() {
  const std::string percent = std::to_string(view_.bar) + "%";
  view_.caption = percent + " - " + Lang("Lang_EncodingInProgress") + " - " + fichier_;
  view_.panels[3] = "Total : " + percent;
  view_.panels[0] = etapeEnCours_ + " (" + twoDecimals(progress_) + "%)";
  view_.tip = tipText(view_.fileText, view_.bar);
}

void ProgressMonitor::pollTick() {
  if (!pollTimer_.running || !storeWritable()) return;
  if (pendingBegin_) {
    beginNow();
    notify();
    return;
  }
  pollTimer_.running = false;
  if (!isPercentage(jeune_)) jeune_ = 0;
  if (!isPercentage(vieux_)) vieux_ = 0;
  chooseIntervals();
  readEncoder();
  if (mettreEnIdle_) applyPriority();

  int state = jeune_;
  int kind = modeogg_;
  readStepValues(state, kind);

  progress_ = std::clamp(progress_, 0, 10000);
  progresTotale_ = (vieux_ * 10000 + (jeune_ - vieux_) * progress_) / 100;
  view_.bar = progresTotale_ / 100;

  if (state != jeune_) {  // a new step has begun
    mettreEnIdle_ = true;
    vieux_ = jeune_;
    jeune_ = state;
    progress_ = 0;
    view_.bar = vieux_;
  }
  if (kind != modeogg_) {
    mettreEnIdle_ = true;
    modeogg_ = kind;
    if (kind == kTaskEnded) {
      collectVerdict();
      state_.endTask();
      if (handOver_ != nullptr)
        handOver_->taskEnded();
      else
        finishRun();
    }
  }
  if (!stopper_) {
    refreshTexts();
    pollTimer_.running = true;
  }
  notify();
}

// Adds exactly one verdict for each ended task, since the report counts ended tasks by the number
// of verdicts. A task without one is recorded as failed, numbered by its place: after two verdicts
// it is task 3.
void ProgressMonitor::collectVerdict() {
  if (auto verdict = state_.takeVerdict()) {
    verdicts_.push_back(std::move(*verdict));
    return;
  }
  verdicts_.push_back({false, "Output check: task " + std::to_string(verdicts_.size() + 1) + " (" +
                                  fichier_ + "): FAILED: its output was not checked"});
}

// ---------------------------------------------------------------- a held store

// True when the store can be used. Otherwise nothing of it is touched (each
// access would wait), what is waited for is said once the hold is long, and
// the run gives up once the store has been held for its busy limit.
bool ProgressMonitor::storeWritable() {
  if (!storeHold_) return true;
  switch (storeHold_->check()) {
    case StoreHold::State::Free:
      clearStoreNotice();
      return true;
    case StoreHold::State::GaveUp:
      failRun(storeGaveUpSummary(*storeHold_), storeGaveUpDetail(*storeHold_));
      return false;
    case StoreHold::State::Waiting:
      showStoreNotice();
      break;
    case StoreHold::State::Taken:
      break;
  }
  notify();
  return false;
}

void ProgressMonitor::storeTick() {
  if (!storeTimer().running || !storeWritable() || !pendingBegin_) return;
  beginNow();
  notify();
}

// Held, as the last look tells (or a new one, when that is old).
bool ProgressMonitor::storeKnownHeld() {
  return storeHold_ && storeHold_->check() != StoreHold::State::Free;
}

void ProgressMonitor::showStoreNotice() {
  storeNoticeShown_ = true;
  view_.timeText = storeWaitingText(*storeHold_);
  view_.caption = view_.timeText;
}

// The next figures and the next remaining time fill the lines again.
void ProgressMonitor::clearStoreNotice() {
  if (!storeNoticeShown_) return;
  storeNoticeShown_ = false;
  view_.timeText.clear();
  view_.caption.clear();
  notify();
}

// The run cannot go on: stopped as by "Stop this task", its processes asked
// to close as well (they wait on the store), the report's summary saying
// why. The next writes wait again: the hold may be over by then.
void ProgressMonitor::failRun(std::string summary, std::string detail) {
  failure_ = {std::move(summary), std::move(detail)};
  stop();
  if (storeHold_) storeHold_->startOver();
}

// Nobody waits on the stop mark: it is not worth a wait on a held store.
void ProgressMonitor::requestStopUnlessHeld() {
  if (!storeKnownHeld()) state_.requestStop();
}

// ---------------------------------------------------------------- remaining time

void ProgressMonitor::timeTick() {
  if (!timeTimer_.running || storeNoticeShown_) return;
  progresTotale_ = view_.bar * 100;
  if (progresTotale_ == 0) return;
  const int64_t elapsed = (clock_.nowMs() - debutMs_) / 1000;
  const int64_t estimate = elapsed * (10000 - progresTotale_) / progresTotale_;
  // Early estimates swing widely; later ones lean on the previous value.
  if (elapsed > 36)
    tempsRestant_ = (estimate + 2 * tempsRestant_) / 3;
  else if (elapsed > 12)
    tempsRestant_ = (estimate + tempsRestant_) / 2;
  else
    tempsRestant_ = estimate;
  view_.timeText = remainingTimeText(tempsRestant_);
  notify();
}

std::string ProgressMonitor::remainingTimeText(int64_t seconds) {
  const std::string head = Lang("Lang_RemainingTime") + " --> ";
  // Exactly 60 still shows as "60 s", while 61 shows as "0 h 1 m" and 3725 as "1 h 2 m".
  if (seconds > 60)
    return head + std::to_string(seconds / 3600) + " h " + std::to_string(seconds % 3600 / 60) +
           " m";
  return head + std::to_string(seconds) + " s";
}

std::string ProgressMonitor::tipText(const std::string& fileLabel, int bar) {
  const std::string percent = std::to_string(bar) + "%";
  std::string tip = fileLabel + " --> " + percent;
  // Each shorter form is used only when the one before is too long, so the percentage survives a
  // long file name.
  if (characterCount(tip) > kTipLimit) tip = Lang("Lang_EncodingInProgress") + "  |  " + percent;
  if (characterCount(tip) > kTipLimit) tip = "Velmora  |  " + percent;
  return tip;
}

// ---------------------------------------------------------------- user actions

void ProgressMonitor::selectPriority(int index) {
  view_.selectedPriority = index;
  // Only marks the priority as pending; the next pollTick applies it.
  mettreEnIdle_ = true;
  notify();
}

void ProgressMonitor::reduceToIcon() {
  view_.tip = tipText(view_.fileText, view_.bar);
  view_.iconified = true;
  notify();
}

void ProgressMonitor::restoreFromIcon() {
  view_.iconified = false;
  notify();
}

// Ends the run's encoders, then, while one is still alive, asks the whole
// run to close and forces it, at most `rounds` times. Returns whether an
// encoder survived.
bool ProgressMonitor::endRunProcesses(int rounds) {
  // These three attempts are made even when no encoder is alive. The rounds below run only while
  // one survives, and force is used only after the request to close has not helped.
  for (int i = 0; i < 3; ++i) processes_.endEncoders();
  bool alive = processes_.encoderAlive();
  for (int round = 0; round < rounds && alive; ++round) {
    processes_.endEncoders();
    processes_.askRunToClose();
    alive = processes_.encoderAlive();
    if (alive) processes_.forceRunToQuit();
    alive = processes_.encoderAlive();
  }
  return alive;
}

void ProgressMonitor::stop() {
  stopAvantLaFin_ = true;
  requestStopUnlessHeld();
  pollTimer_.running = false;
  timeTimer_.running = false;
  // A run that never began has no process yet (the group known is an
  // earlier run's).
  if (runBegan_) endRunProcesses(kStopRounds);
  view_.bar = 0;
  close();
}

void ProgressMonitor::close() {
  if (!view_.visible) return;
  view_.iconified = false;
  view_.visible = false;
  // A run still waiting for the store has nothing running: it ends here
  // whoever closes the window.
  if (pendingBegin_) {
    pendingBegin_ = nullptr;
    stopAvantLaFin_ = true;
    stopper_ = true;
    pollTimer_.running = false;
    timeTimer_.running = false;
  }
  if (host_.applicationClosing()) {
    notify();
    return;
  }
  // Closing the window while a run is monitored stops that run; the report
  // must then say so rather than present the run as finished.
  if (!stopper_) stopAvantLaFin_ = true;
  stopper_ = true;
  pollTimer_.running = false;
  timeTimer_.running = false;
  requestStopUnlessHeld();
  if (runBegan_) {
    endRunProcesses(kCloseRounds);
    // Processes waiting on a held store would go on waiting for its busy
    // limit at each of their writes.
    if (storeKnownHeld()) processes_.askRunToClose();
  }
  if (stopAvantLaFin_ && handOver_ != nullptr) handOver_->runStopped();
  // A preview that failed says why, as a run does.
  if (previewRunning_ && failure_.summary.empty())
    host_.showLogWindowForPreview();
  else
    showReport();
  notify();
}

void ProgressMonitor::showReport() {
  LogReportInput& input = pendingReport_;
  input = LogReportInput{};
  input.mainTitle = host_.mainWindowTitle();
  input.deviceName = host_.deviceName();
  input.scriptPath = workPath("temp.bat");
  input.outputPath = workPath("1.txt");
  input.errorsPath = workPath("2.txt");
  input.script = loadLogFile(input.scriptPath);
  input.output = loadLogFile(input.outputPath);
  input.errors = loadLogFile(input.errorsPath);
  input.stoppedBeforeEnd = stopAvantLaFin_;
  input.verdicts = verdicts_;
  input.failure = failure_.summary;
  input.failureDetail = failure_.detail;
  input.scriptRan = runBegan_;
  if (input.output.existsButUnreadable() || input.errors.existsButUnreadable()) {
    retryRounds_ = 0;
    retryTimer_.running = true;
    return;
  }
  deliverReport();
}

void ProgressMonitor::retryTick() {
  if (!retryTimer_.running) return;
  processes_.endEncoders();
  if (processes_.encoderAlive()) processes_.askRunToClose();
  // Each of the three ticks tries to end the encoders, and only the third reloads the files. A
  // file still unreadable then is reported with a warning line, so the report is not held back for
  // good.
  if (++retryRounds_ < 3) return;
  retryTimer_.running = false;
  LogReportInput& input = pendingReport_;
  if (input.output.existsButUnreadable()) input.output = loadLogFile(input.outputPath);
  if (input.errors.existsButUnreadable()) input.errors = loadLogFile(input.errorsPath);
  deliverReport();
  notify();
}

void ProgressMonitor::deliverReport() {
  host_.showLogReport(buildLogReport(pendingReport_, tasks_));
}

}  // namespace velmora
