#pragma once

// Internal to the MainModel sources: coalesces the change notifications of a
// handler and of the handlers it calls into one, sent when the outermost
// handler returns.

#include "app/MainModel.h"

namespace velmora {

class MainModel::Batch {
 public:
  Batch(MainModel& model, unsigned changes) : model_(model) {
    ++model_.batchDepth_;
    model_.pendingChanges_ |= changes;
  }
  ~Batch() {
    if (--model_.batchDepth_ == 0) model_.notifyChanged(0);
  }
  Batch(const Batch&) = delete;
  Batch& operator=(const Batch&) = delete;

 private:
  MainModel& model_;
};

}  // namespace velmora
