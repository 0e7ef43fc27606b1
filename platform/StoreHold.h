#pragma once

// Whether another process holds the settings store's write lock, as a model
// that follows a run asks it: platform/StoreHoldWatch answers for the real
// store, tests give a fake. A run reports its progress through the store,
// so while another process sits in a write transaction the run can do
// nothing but wait, say so, and give up after the store's busy limit.

#include <optional>
#include <string>

#include "platform/SqliteStore.h"
#include "platform/StoreWriter.h"

namespace velmora {

class StoreHold {
 public:
  // How often the lock is tried, without waiting.
  static constexpr int kProbeMs = 100;
  // A hold this long is another process's: the run's own processes write a
  // handful of rows and hold the lock for a few milliseconds.
  static constexpr int kNoticeMs = 500;
  // The store's busy limit: a write that waited this long has failed.
  static constexpr int kGiveUpMs = SqliteStore::kBusyTimeoutMs;

  enum class State {
    Free,     // the write lock could be taken at the last look
    Taken,    // taken by another process for less than kNoticeMs
    Waiting,  // taken for kNoticeMs or more
    GaveUp,   // taken for the store's busy limit; stays so until startOver()
  };

  virtual ~StoreHold() = default;

  // Looks again, at most every kProbeMs (the last answer in between).
  virtual State check() = 0;
  // Who holds the lock, once Waiting; nullopt when it cannot be told.
  virtual std::optional<StoreWriter> holder() const = 0;
  virtual const std::string& storePath() const = 0;
  // A new run: Free, the limits counted from the next hold seen.
  virtual void startOver() = 0;
};

}  // namespace velmora
