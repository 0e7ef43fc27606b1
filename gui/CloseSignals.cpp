/*
 * Turns an asynchronous signal into an ordinary event: the handler sets a flag and writes one byte
 * to a non-blocking pipe, and a notifier on the read end emits requested() from the event loop.
 */
#include "gui/CloseSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>

namespace velmora {
namespace {

int gPipe[2] = {-1, -1};
volatile std::sig_atomic_t gReceived = 0;

extern "C" void noteCloseSignal(int) {
  gReceived = 1;
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = ::write(gPipe[1], &byte, 1);
}

}  // namespace

CloseSignals::CloseSignals(QObject* parent) : QObject(parent) {
  if (::pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  notifier_ = std::make_unique<QSocketNotifier>(gPipe[0], QSocketNotifier::Read);
  connect(notifier_.get(), &QSocketNotifier::activated, this, [this] {
    char bytes[16];
    // Draining the pipe folds several signals into one requested() and keeps the notifier from
    // firing again.
    while (::read(gPipe[0], bytes, sizeof bytes) > 0) {
    }
    emit requested();
  });
  struct sigaction action {};
  action.sa_handler = noteCloseSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

bool CloseSignals::received() { return gReceived != 0; }

CloseSignals::~CloseSignals() {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  // The default actions return before the pipe closes, so no later signal writes to it.
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
  notifier_.reset();
  for (int& end : gPipe) {
    if (end >= 0) ::close(end);
    end = -1;
  }
}

}  // namespace velmora
