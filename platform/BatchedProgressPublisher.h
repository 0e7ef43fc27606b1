#pragma once

// Publishes the progress values of one encoder run (see core/EncoderProgress.h
// for the values and their update rule) at a limited rate. MEncoder prints a
// status line per frame, hundreds a second, while the progress window polls
// every 200 ms at best; writing each line to the shared store would cost the
// encode time for nothing. The writes of the lines in between are merged, so
// the store ends up exactly as if every line had been written, only later
// (by at most one interval, and flush() closes the gap at the end).

#include <chrono>
#include <cstdint>

#include "core/Clock.h"
#include "core/EncoderProgress.h"
#include "platform/KeyValueStore.h"

namespace velmora {

class BatchedProgressPublisher {
 public:
  BatchedProgressPublisher(KeyValueStore& store, std::chrono::milliseconds interval,
                           Clock& clock = Clock::system())
      : store_(store), interval_(interval), clock_(clock) {}

  // Start of an encoder run: all four values 0, written at once.
  void start();
  // One status line of the run.
  void onStatus(const MencoderStatus& status);
  // Writes what is pending if the interval has passed since the last write.
  void flushIfDue();
  // Writes what is pending now.
  void flush();

 private:
  void write(const EncoderProgressWrites& writes);

  KeyValueStore& store_;
  std::chrono::milliseconds interval_;
  Clock& clock_;
  EncoderProgressRule rule_;
  EncoderProgressWrites pending_;
  EncoderProgressWrites stored_;  // what this run last wrote
  int64_t lastWriteMs_ = 0;
};

}  // namespace velmora
