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
// its last writes. Writes of the
// run's own processes take the lock for a few milliseconds only and never
// make the watch Waiting.

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/Clock.h"
#include "platform/SqliteStore.h"

namespace velmora {

// The process that holds the write lock of the SQLite store at `path` (in
// WAL mode, a POSIX lock on the WAL index's writer byte), as "process 1234
// (sqlite3)"; "" when none is found or it cannot be told.
std::string storeWriterDescription(const std::string& path);

class StoreHoldWatch {
 public:
  static constexpr int kProbeMs = 100;
  static constexpr int kNoticeMs = 500;
  static constexpr int kGiveUpMs = SqliteStore::kBusyTimeoutMs;
  static constexpr int kStoppingWaitMs = 200;

  enum class State {
    Free,     // the write lock could be taken at the last look
    Taken,    // taken by another process for less than kNoticeMs
    Waiting,  // taken for kNoticeMs or more
    GaveUp,   // taken for the store's busy limit; stays so
  };

  // Installs itself as `store`'s wait watch; `stopAsked` tells whether a
  // stop has been asked for; `say` shows the Waiting message (once per
  // hold).
  StoreHoldWatch(SqliteStore& store, Clock& clock, std::function<bool()> stopAsked,
                 std::function<void(const std::string&)> say);
  ~StoreHoldWatch();
  StoreHoldWatch(const StoreHoldWatch&) = delete;
  StoreHoldWatch& operator=(const StoreHoldWatch&) = delete;

  State check();
  State state() const { return state_; }
  void setSay(std::function<void(const std::string&)> say) { say_ = std::move(say); }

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
  std::string holder_;  // as storeWriterDescription() told when the hold was first seen long
};

}  // namespace velmora
