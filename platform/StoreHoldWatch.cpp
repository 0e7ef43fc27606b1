#include "platform/StoreHoldWatch.h"

#include <fcntl.h>
#include <unistd.h>

#include "platform/ProcStat.h"

namespace velmora {
namespace {

// The byte of the WAL index ("<db>-shm") that a writer locks, after SQLite's
// file format: the first of the lock bytes at offset 120 (WAL_WRITE_LOCK).
constexpr off_t kWalWriterByte = 120;

std::string holderText(const std::string& holder) {
  return holder.empty() ? "another process" : "another process (" + holder + ")";
}

}  // namespace

std::string storeWriterDescription(const std::string& path) {
  const int fd = ::open((path + "-shm").c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return "";
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = kWalWriterByte;
  lock.l_len = 1;
  const bool asked = ::fcntl(fd, F_GETLK, &lock) == 0;
  ::close(fd);
  if (!asked || lock.l_type == F_UNLCK || lock.l_pid <= 0) return "";
  const auto process = readProcStat(lock.l_pid);
  return "process " + std::to_string(lock.l_pid) + (process ? " (" + process->name + ")" : "");
}

StoreHoldWatch::StoreHoldWatch(SqliteStore& store, Clock& clock, std::function<bool()> stopAsked,
                               std::function<void(const std::string&)> say)
    : store_(store), clock_(clock), stopAsked_(std::move(stopAsked)), say_(std::move(say)) {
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
  if (!busySinceMs_) busySinceMs_ = now;
  held(now - *busySinceMs_);
  return state_;
}

bool StoreHoldWatch::duringWait(int waitedMs) {
  if (state_ == State::GaveUp) return false;
  // Stopping: a store known to be held is tried once, another waited for a
  // little.
  if (stopAsked_ && stopAsked_() && (state_ == State::Waiting || waitedMs >= kStoppingWaitMs))
    return false;
  held(waitedMs);
  return state_ != State::GaveUp;
}

void StoreHoldWatch::held(int64_t heldMs) {
  const State was = state_;
  if (heldMs >= kGiveUpMs)
    state_ = State::GaveUp;
  else if (heldMs >= kNoticeMs)
    state_ = was == State::GaveUp ? was : State::Waiting;
  else if (was == State::Free)
    state_ = State::Taken;
  const bool longHeld = state_ == State::Waiting || state_ == State::GaveUp;
  if (!longHeld || (was != State::Free && was != State::Taken)) return;
  holder_ = storeWriterDescription(store_.path());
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
