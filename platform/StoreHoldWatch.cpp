/*
 * Merges two views of another process's lock, the probes of check() and the waits reported to
 * duringWait(), into one state through held(). That state climbs from Free to GaveUp as the hold
 * ages. A probe that is not Busy brings it back to Free, except from GaveUp, which lasts until
 * startOver().
 */
#include "platform/StoreHoldWatch.h"

namespace velmora {
namespace {

std::string holderText(const std::optional<StoreWriter>& holder) {
  if (!holder) return "another process";
  return "another process (process " + std::to_string(holder->pid) +
         (holder->name.empty() ? "" : " (" + holder->name + ")") + ")";
}

}  // namespace

StoreHoldWatch::StoreHoldWatch(SqliteStore& store, Clock& clock, std::function<bool()> stopAsked,
                               std::function<void(const std::string&)> say)
    : store_(store), clock_(clock), stopAsked_(std::move(stopAsked)), say_(std::move(say)) {
  // The callback holds `this`, so the destructor has to take it out again, and the store must
  // outlive the watch.
  store_.setWaitWatch([this](int waitedMs) { return duringWait(waitedMs); });
}

StoreHoldWatch::~StoreHoldWatch() { store_.setWaitWatch(nullptr); }

StoreHoldWatch::State StoreHoldWatch::check() {
  const int64_t now = clock_.nowMs();
  if (state_ == State::GaveUp || (lastProbeMs_ >= 0 && now - lastProbeMs_ < kProbeMs))
    return state_;
  lastProbeMs_ = now;
  if (store_.probeWrite() != SqliteStore::WriteAccess::Busy) {
    busySinceMs_.reset();
    state_ = State::Free;
    return state_;
  }
  // Age counts from the first busy probe: Busy at 1000 ms and still at 1500 gives 500, hence
  // Waiting.
  if (!busySinceMs_) busySinceMs_ = now;
  held(now - *busySinceMs_);
  return state_;
}

void StoreHoldWatch::startOver() {
  state_ = State::Free;
  lastProbeMs_ = -1;
  busySinceMs_.reset();
  holder_.reset();
}

bool StoreHoldWatch::duringWait(int waitedMs) {
  if (state_ == State::GaveUp) return false;
  // Stopping: a store known to be held is tried once, another waited for a
  // little.
  if (stopAsked_ && stopAsked_() && (state_ == State::Waiting || waitedMs >= kStoppingWaitMs))
    return false;
  held(waitedMs);
  // A shorter limit fails the write without GaveUp: at 200 ms a hold first seen here is still
  // Taken.
  return state_ != State::GaveUp && waitedMs < waitLimitMs_;
}

// Each new wait counts from near 0 again, so a low `heldMs` never lowers the state.
void StoreHoldWatch::held(int64_t heldMs) {
  const State was = state_;
  if (heldMs >= kGiveUpMs)
    state_ = State::GaveUp;
  else if (heldMs >= kNoticeMs)
    state_ = was == State::GaveUp ? was : State::Waiting;
  else if (was == State::Free)
    state_ = State::Taken;
  const bool longHeld = state_ == State::Waiting || state_ == State::GaveUp;
  // The holder is looked up only on leaving Free or Taken, which keeps the message to one per
  // hold; a jump straight to GaveUp says nothing.
  if (!longHeld || (was != State::Free && was != State::Taken)) return;
  holder_ = storeWriter(store_.path());
  if (state_ == State::Waiting && say_) say_(waitingMessage());
}

std::string StoreHoldWatch::waitingMessage() const {
  return "waiting for the settings store " + store_.path() + ": " + holderText(holder_) +
         " is writing to it";
}

std::string StoreHoldWatch::gaveUpMessage() const {
  return "the settings store " + store_.path() + " has been locked by " + holderText(holder_) +
         " for " + std::to_string(kGiveUpMs / 1000) +
         " s: a run cannot report its progress through it. End that process, or let it "
         "finish its write, then run again";
}

}  // namespace velmora
