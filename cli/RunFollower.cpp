#include "cli/RunFollower.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "core/Text.h"
#include "jobs/RunDriver.h"
#include "platform/ProcStat.h"
#include "platform/RunGroup.h"
#include "platform/SqliteStore.h"

namespace velmora::cli {

std::string damagedStoreMessage(const std::string& path, const std::string& damage) {
  return "the settings store " + path + " is damaged (" + damage +
         "): a run cannot report its progress through it. Move it aside (a new one, with the "
         "default settings, is made at the next start) and run again";
}

// Scans /proc rather than asking kill(): a member that has ended but waits
// for a reaper (a zombie) runs nothing any more and must not hold the front
// end back.
bool RunFollower::groupAlive(pid_t group) {
  if (group <= 1) return false;
  const auto members = liveGroupMembers(group);
  if (!members) return ::killpg(group, 0) == 0;
  return !members->empty();
}

RunEnd RunFollower::follow() {
  RunEnd end;
  lastAliveMs_ = clock_.nowMs();
  // The progress line ends before the store's message shows.
  if (storeWatch_)
    storeWatch_->setSay([this](const std::string& message) {
      printer_.finish();
      std::fprintf(stderr, "velmora-cli: %s\n", message.c_str());
    });
  RunDriver driver(monitor_, clock_);
  // Every 10 ms: the end of a task is noticed by its record's going (one
  // access() per slice), and a short job's end should not wait long for it.
  driver.runToEnd([&] { between(end); }, -1, 10);
  // The window closes at the end of a run, taking its bar with it; the last
  // line says the run went all the way.
  if (!stopPressed_)
    printer_.finishWith({100, "", "", ""});
  else
    printer_.finish();
  const pid_t group = processes_.group();
  // A run that cannot report through the store any more has its processes
  // waiting on it, and is not waited for.
  if (storeFailed_) processes_.askRunToClose();
  if (!waitForGroupEnd(group, storeFailed_ ? kStoreGraceMs : kGraceMs)) {
    // The stop sequence is bounded and may leave a stubborn process behind;
    // the command line must not.
    ::killpg(group, SIGKILL);
    end.processesLeft = !waitForGroupEnd(group, 2'000);
  }
  // A stopped run's group ended without removing its record.
  if (!end.processesLeft) RunGroup::forgetStale(workDir_);
  if (storeWatch_)
    storeWatch_->setSay([](const std::string& message) {
      std::fprintf(stderr, "velmora-cli: %s\n", message.c_str());
    });
  return end;
}

void RunFollower::between(RunEnd& end) {
  if (stopPressed_) return;
  if (signals_.requested()) {
    end.stoppedBySignal = true;
    end.signal = signals_.signalNumber();
    printer_.finish();
    std::fprintf(stderr, "velmora-cli: stopping the run...\n");
    stop(end);
    return;
  }
  if (std::string why = storeHeld(); !why.empty()) {
    end.failure = why;
    stop(end);
    return;
  }
  if (std::string why = whyStuck(); !why.empty()) {
    end.failure = why;
    stop(end);
    return;
  }
  if (taskJustEnded()) monitor_.pollTick();
  if (!monitor_.view().visible) return;
  const ProgressView& view = monitor_.view();
  printer_.update({view.bar, view.panels[0], view.panels[1], view.timeText});
}

std::string RunFollower::whyStuck() {
  if (std::string failure = taskFailure_ ? taskFailure_() : ""; !failure.empty()) return failure;
  const int64_t now = clock_.nowMs();
  // Scanning /proc on every slice would cost more than the run's own polling.
  if (lastCheckMs_ >= 0 && now - lastCheckMs_ < 500) return "";
  lastCheckMs_ = now;
  if (groupAlive(processes_.group())) {
    lastAliveMs_ = now;
    return "";
  }
  if (now - lastAliveMs_ < kDeadRunMs) return "";
  // The runner reports through the store: a damaged one silences it.
  auto store = SqliteStore::openUserStore();
  if (std::string damage = store->damage(); !damage.empty())
    return damagedStoreMessage(store->path(), damage);
  return "the step runner ended without reporting the end of its task";
}

std::string RunFollower::storeHeld() {
  if (!storeWatch_ || storeWatch_->check() != StoreHoldWatch::State::GaveUp) return "";
  printer_.finish();
  storeFailed_ = true;
  return storeWatch_->gaveUpMessage();
}

bool RunFollower::taskJustEnded() {
  const bool recorded = ::access(RunGroup::recordPath(workDir_).c_str(), F_OK) == 0;
  const bool ended = sawRecord_ && !recorded;
  sawRecord_ = recorded;
  return ended;
}

void RunFollower::stop(RunEnd&) {
  stopPressed_ = true;
  monitor_.stop();
}

bool RunFollower::waitForGroupEnd(pid_t group, int limitMs) {
  const int64_t deadline = clock_.nowMs() + limitMs;
  while (groupAlive(group)) {
    if (clock_.nowMs() >= deadline) return false;
    clock_.sleepMs(20);
  }
  return true;
}

}  // namespace velmora::cli
