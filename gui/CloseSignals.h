#pragma once

// SIGTERM, SIGINT and SIGHUP (the session ending, Ctrl-C in the terminal
// that started the program, `kill`) close the window program the way its
// Quit button does: the close sequence saves the settings and removes the
// working files. The handler only notes the signal and writes to a pipe;
// the event loop reads it (any event loop: a modal dialog's own too) and
// emits requested() on the interface thread. A running job is left alone,
// as any close leaves it.

#include <QObject>
#include <QSocketNotifier>
#include <memory>

namespace velmora {

class CloseSignals final : public QObject {
  Q_OBJECT

 public:
  // Installs the handlers; one object per process.
  explicit CloseSignals(QObject* parent = nullptr);
  ~CloseSignals() override;

  // Whether one of the signals has arrived in this process since the
  // handlers were first installed (even before an event loop saw it).
  static bool received();

 signals:
  void requested();

 private:
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace velmora
