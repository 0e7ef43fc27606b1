/*
 * Keeps a list of timers paired with state functions and compares them afresh on every model
 * change, timeout and registration. The listener captures this bridge, so the destructor must
 * unregister it.
 */
#include "app/ModelBridge.h"

namespace velmora {

ModelBridge::ModelBridge(Observable& model, QObject* parent) : QObject(parent), model_(model) {
  listenerId_ = model_.addListener([this](unsigned changes) {
    // Runs before the signal, so receivers find the timers already in line with the model.
    syncTimers();
    emit changed(changes);
  });
}

ModelBridge::~ModelBridge() { model_.removeListener(listenerId_); }

QTimer* ModelBridge::driveTimer(std::function<TimerState()> state, std::function<void()> tick) {
  auto timer = std::make_unique<QTimer>();
  QTimer* raw = timer.get();
  connect(raw, &QTimer::timeout, this, [this, tick = std::move(tick)] {
    tick();
    syncTimers();
  });
  // Moving the owner leaves the QTimer itself in place, so the connection made through raw stays
  // valid.
  timers_.push_back({std::move(timer), std::move(state)});
  syncTimers();
  return raw;
}

void ModelBridge::syncTimers() {
  for (DrivenTimer& driven : timers_) {
    const TimerState wanted = driven.state();
    QTimer& timer = *driven.timer;
    if (!wanted.running) {
      timer.stop();
    } else if (!timer.isActive() || timer.interval() != wanted.intervalMs) {
      timer.start(wanted.intervalMs);
    }
  }
}

}  // namespace velmora
