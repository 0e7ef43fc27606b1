#pragma once

// One way to watch any model: listeners hear which parts of it changed, and
// every change is made inside an edit scope, so it cannot go unannounced.
//
// A model derives from Observable and defines its own change bits (what a
// window redraws: its controls, a list, an animation ...). Each handler of
// the model opens a ChangeScope naming what it changes; a caller outside the
// model changes the model's fields only through the model's own edit scope
// (see MainModel::Edit), which holds a ChangeScope. Scopes nest: the
// listeners are called once, with every bit, when the outermost scope ends,
// so the window redraws once per user action, never half-way.
//
// Single-threaded: a model and its listeners live on one thread (the
// interface thread); a scope must end on the thread that opened it.

#include <functional>
#include <utility>
#include <vector>

namespace velmora {

class Observable {
 public:
  using Listener = std::function<void(unsigned changes)>;

  Observable() = default;
  Observable(const Observable&) = delete;
  Observable& operator=(const Observable&) = delete;

  // `listener` is called after each outermost edit that changed something,
  // with the model's change bits. Returns an id for removeListener(). A
  // listener may add or remove listeners (itself too) while it is called.
  int addListener(Listener listener);
  void removeListener(int id);

 protected:
  ~Observable() = default;

  // Notes `changes` as made. Listeners hear of them when the outermost open
  // scope ends, or at once when no scope is open.
  void changed(unsigned changes);

 private:
  friend class ChangeScope;
  void deliver();

  std::vector<std::pair<int, Listener>> listeners_;
  int nextId_ = 1;
  int depth_ = 0;
  unsigned pending_ = 0;
};

// An open edit of an observable model: what is changed while it lives is
// announced once, when the outermost scope ends (even when an exception or an
// early return leaves it). Bits given here are announced whatever the edit
// did, so a caller names what it is about to change.
class ChangeScope {
 public:
  ChangeScope(Observable& model, unsigned changes) : model_(model) {
    ++model_.depth_;
    model_.pending_ |= changes;
  }
  ~ChangeScope() {
    if (--model_.depth_ == 0) model_.deliver();
  }
  ChangeScope(const ChangeScope&) = delete;
  ChangeScope& operator=(const ChangeScope&) = delete;

  // More bits for this edit.
  void add(unsigned changes) { model_.pending_ |= changes; }

 private:
  Observable& model_;
};

}  // namespace velmora
