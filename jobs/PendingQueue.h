#pragma once

// The pending queue: velmoraTaches.txt in the working directory holds the
// tasks of the current run that have not ended, and after a stop or a crash
// the tasks the user has yet to take up. A new run writes its own queue
// there, so a pending queue it did not load is first moved aside, to
// velmoraTaches-N.txt beside it (N from 1, the first free name), where it
// stays until the user runs or deletes it.

#include <string>

#include "core/Result.h"

namespace velmora {

class PendingQueue {
 public:
  explicit PendingQueue(std::string workDir) : workDir_(std::move(workDir)) {}

  // velmoraTaches.txt in the working directory.
  std::string path() const;

  // Whether `list` is the pending queue or one moved aside: a file of that
  // name in the working directory (whatever spelling reaches it).
  bool holds(const std::string& list) const;

  // Moves a pending queue that holds tasks to a free name beside it and
  // returns that name; "" when there was none (an empty one is removed).
  // Never replaces a file: the move fails rather than overwrite one.
  Result<std::string> setAside() const;

 private:
  std::string workDir_;
};

}  // namespace velmora
