#pragma once

// SIGTERM, SIGINT and SIGHUP (the session ending, Ctrl-C in the terminal
// that started the program, `kill`) close the window program the way its
// Quit button does: the close sequence saves the settings and removes the
// working files. The handler only writes to a pipe; the event loop reads it
// and emits requested() on the interface thread. A running job is left
// alone, as any close leaves it.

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

 signals:
  void requested();

 private:
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace velmora
