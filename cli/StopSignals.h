#pragma once

// Ctrl-C (SIGINT) and SIGTERM while a run is followed: the handler only
// notes the request; the run's loop then presses the progress window's Stop,
// which ends the run's processes and keeps the pending queue. A second
// signal does not kill the front end half-way: the stop sequence is bounded
// by itself.
//
// The run's processes live in a process group of their own, so the
// terminal's Ctrl-C reaches only this front end, never the encoder directly.

#include <csignal>

namespace velmora::cli {

class StopSignals {
 public:
  // Installs the handlers (SIGINT, SIGTERM, SIGHUP); the previous ones come
  // back when the object ends.
  StopSignals();
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  bool requested() const;
  int signalNumber() const;
  // The same, for code that holds no StopSignals (a store's wait).
  static bool arrived();

 private:
  struct sigaction previousInt_ {};
  struct sigaction previousTerm_ {};
  struct sigaction previousHup_ {};
};

}  // namespace velmora::cli
