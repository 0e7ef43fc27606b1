#pragma once

// The one way a window watches its model: the bridge turns the model's change
// announcements (core/Observable.h) into a Qt signal, and the model's timer
// states (core/TimerState.h) into QTimers that call the model's tick
// handlers. QtCore only, so it runs and is tested without a display.
//
// A window owns one bridge per model it shows:
//
//   ModelBridge bridge(model);
//   connect(&bridge, &ModelBridge::changed, this, &MainWindow::refresh);
//   bridge.driveTimer([&] { return model.animationTimer(); },
//                     [&] { model.tickAnimations(); });
//
// refresh() reads the model and sets the widgets; the widgets' events call
// the model's handlers. The window holds no rule of its own.

#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

#include "core/Observable.h"
#include "core/TimerState.h"

namespace velmora {

class ModelBridge final : public QObject {
  Q_OBJECT

 public:
  // Watches `model`, which must outlive the bridge.
  explicit ModelBridge(Observable& model, QObject* parent = nullptr);
  ~ModelBridge() override;

  // Drives a real timer from a state of the model: after every change the
  // model announces and after every tick, the timer runs exactly while
  // `state()` says so, with its interval (a running timer keeps its phase
  // unless its interval changed). Each timeout calls `tick`, one of the
  // model's handlers. The timer belongs to the bridge; it is returned so
  // tests can look at it.
  QTimer* driveTimer(std::function<TimerState()> state, std::function<void()> tick);

  // Brings every driven timer in line with its state now (the bridge does
  // it by itself after each change and tick).
  void syncTimers();

 signals:
  // After each outermost edit of the model, with the model's change bits.
  void changed(unsigned changes);

 private:
  struct DrivenTimer {
    std::unique_ptr<QTimer> timer;
    std::function<TimerState()> state;
  };

  Observable& model_;
  int listenerId_ = 0;
  std::vector<DrivenTimer> timers_;
};

}  // namespace velmora
