#pragma once

// Whether another process holds the settings store's write lock, as a front
// end that needs the store sees it. A run reports its progress through the
// store (the step runner, the encoder wrapper and the front end all write
// there); while another process sits in a write transaction (a stuck
// program, an `sqlite3` shell left in BEGIN IMMEDIATE, a process stopped
// with Ctrl-Z in a write) every write waits, and a run would sit at 0 %
// without a word.
//
// The watch sees a held lock two ways: check() tries the lock without
// waiting (at most every kProbeMs), for a front end that is not writing
// itself; and, installed as the store's wait watch, it follows every wait
// of this process's own writes. Either way, after kNoticeMs of a held lock
// it is Waiting and says once what is waited for; after the store's busy
// limit it is GaveUp (a write fails by now), and from then on this
// process's writes try once and never wait. Once a stop has been asked
// for, a wait ends after kStoppingWaitMs, at once when the lock is known to
// be held, so a front end that stops never spends the busy limit on each of
// its last writes. A program whose writes are made on its interface thread
// bounds every wait (limitWaits): the interface must go on while another
// process holds the store. Writes of the run's own processes take the lock
// for a few milliseconds only and never make the watch Waiting.
//
// Single-threaded: check() and the store's writes come from one thread.

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/Clock.h"
#include "platform/SqliteStore.h"
#include "platform/StoreHold.h"
#include "platform/StoreWriter.h"

namespace velmora {

class StoreHoldWatch final : public StoreHold {
 public:
  static constexpr int kStoppingWaitMs = 200;
  // The longest wait of a write made on a window's interface thread: far
  // beyond the run's own writes, short enough not to freeze the window.
  static constexpr int kInterfaceWaitMs = 200;

  // Installs itself as `store`'s wait watch; `stopAsked` tells whether a
  // stop has been asked for; `say` shows the Waiting message (once per
  // hold). Either may be empty.
  StoreHoldWatch(SqliteStore& store, Clock& clock, std::function<bool()> stopAsked,
                 std::function<void(const std::string&)> say);
  ~StoreHoldWatch() override;
  StoreHoldWatch(const StoreHoldWatch&) = delete;
  StoreHoldWatch& operator=(const StoreHoldWatch&) = delete;

  State check() override;
  State state() const { return state_; }
  std::optional<StoreWriter> holder() const override { return holder_; }
  const std::string& storePath() const override { return store_.path(); }
  void startOver() override;
  void setSay(std::function<void(const std::string&)> say) { say_ = std::move(say); }
  // Every wait of this process's own writes ends after `ms` at most (the
  // write then fails, as after the busy limit).
  void limitWaits(int ms) { waitLimitMs_ = ms; }

  // For the user, once Waiting: "waiting for the settings store PATH:
  // another process (process 1234, sqlite3) is writing to it".
  std::string waitingMessage() const;
  // Once GaveUp: the store, the holder, the time and what to do.
  std::string gaveUpMessage() const;

 private:
  // The store's wait watch: false ends the wait.
  bool duringWait(int waitedMs);
  // The lock has been held for `heldMs`.
  void held(int64_t heldMs);

  SqliteStore& store_;
  Clock& clock_;
  std::function<bool()> stopAsked_;
  std::function<void(const std::string&)> say_;
  State state_ = State::Free;
  int64_t lastProbeMs_ = -1;
  std::optional<int64_t> busySinceMs_;
  int waitLimitMs_ = kGiveUpMs;
  std::optional<StoreWriter> holder_;  // as told when the hold was first seen long
};

}  // namespace velmora
