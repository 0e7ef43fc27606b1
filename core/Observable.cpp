#include "core/Observable.h"

#include <algorithm>

namespace velmora {

int Observable::addListener(Listener listener) {
  listeners_.emplace_back(nextId_, std::move(listener));
  return nextId_++;
}

void Observable::removeListener(int id) {
  std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

void Observable::changed(unsigned changes) {
  pending_ |= changes;
  if (depth_ == 0) deliver();
}

void Observable::deliver() {
  if (pending_ == 0) return;
  const unsigned sent = pending_;
  pending_ = 0;
  // Listeners may add or remove listeners while they are called: call a copy.
  const auto listeners = listeners_;
  for (const auto& [id, listener] : listeners) listener(sent);
}

}  // namespace velmora
