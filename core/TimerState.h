#pragma once

// What a model wants of one of its window's timers: whether it runs and its
// period. The model changes it in its handlers; whoever drives the model (the
// window through the model bridge, the command line through a driver) starts,
// stops or re-times a real timer to match after every change and every tick.

namespace velmora {

struct TimerState {
  bool running = false;
  int intervalMs = 0;

  bool operator==(const TimerState&) const = default;
};

}  // namespace velmora
