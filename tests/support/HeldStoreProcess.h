#pragma once

// The user's settings store held by another process, as a user leaves it:
// an `sqlite3` shell in a write transaction (BEGIN IMMEDIATE), until the
// object ends or release() is called. For tests of the program's own
// process (window tests), where a lock taken in the test process would be
// the program's own.

#include <sys/types.h>

namespace velmora::test {

class HeldStoreProcess {
 public:
  // Starts the shell on SqliteStore::userStorePath() (made first, in WAL
  // mode, as the program makes it) and returns once the store's write lock
  // is taken (held() tells whether it was, within ten seconds).
  HeldStoreProcess();
  ~HeldStoreProcess();
  HeldStoreProcess(const HeldStoreProcess&) = delete;
  HeldStoreProcess& operator=(const HeldStoreProcess&) = delete;

  bool held() const { return held_; }
  pid_t pid() const { return pid_; }
  // Ends the transaction and the shell.
  void release();

 private:
  pid_t pid_ = -1;
  int input_ = -1;  // the shell's standard input
  bool held_ = false;
};

}  // namespace velmora::test
