/*
 * Keeps the latest stop signal in one process-wide number, shared by every StopSignals object and
 * polled through the accessors.
 */
#include "cli/StopSignals.h"

namespace velmora::cli {
namespace {

volatile std::sig_atomic_t gStopSignal = 0;

extern "C" void noteStopSignal(int signal) { gStopSignal = signal; }

void install(int signal, struct sigaction& previous) {
  struct sigaction action {};
  action.sa_handler = noteStopSignal;
  sigemptyset(&action.sa_mask);
  // Many system calls interrupted by the handler resume instead of failing with EINTR.
  action.sa_flags = SA_RESTART;
  sigaction(signal, &action, &previous);
}

}  // namespace

StopSignals::StopSignals() {
  // Cleared before the handlers go in, so a signal arriving during their installation is kept.
  gStopSignal = 0;
  install(SIGINT, previousInt_);
  install(SIGTERM, previousTerm_);
  install(SIGHUP, previousHup_);
}

StopSignals::~StopSignals() {
  sigaction(SIGINT, &previousInt_, nullptr);
  sigaction(SIGTERM, &previousTerm_, nullptr);
  sigaction(SIGHUP, &previousHup_, nullptr);
}

bool StopSignals::requested() const { return arrived(); }

bool StopSignals::arrived() { return gStopSignal != 0; }

int StopSignals::signalNumber() const { return gStopSignal; }

}  // namespace velmora::cli
