#pragma once

// A settings store's write lock as a test holds it: take() and release()
// say when another process holds it, and check() answers on the test's
// clock as platform/StoreHoldWatch does (Taken, Waiting after kNoticeMs,
// GaveUp after the busy limit, which stays until startOver()).

#include <cstdint>
#include <optional>
#include <string>

#include "core/Clock.h"
#include "platform/StoreHold.h"

namespace velmora::test {

class FakeStoreHold final : public StoreHold {
 public:
  explicit FakeStoreHold(Clock& clock) : clock_(clock) {}

  // `holder`: nullopt when who holds it cannot be told.
  void take(std::optional<StoreWriter> holder = StoreWriter{4242, "sqlite3"}) {
    heldSince_ = clock_.nowMs();
    writer_ = std::move(holder);
  }
  void release() { heldSince_.reset(); }

  State check() override {
    ++checks;
    if (state_ == State::GaveUp) return state_;
    if (!heldSince_) return state_ = State::Free;
    const int64_t held = clock_.nowMs() - *heldSince_;
    state_ = held >= kGiveUpMs ? State::GaveUp : held >= kNoticeMs ? State::Waiting : State::Taken;
    return state_;
  }
  std::optional<StoreWriter> holder() const override {
    if (state_ == State::Waiting || state_ == State::GaveUp) return writer_;
    return std::nullopt;
  }
  const std::string& storePath() const override { return path_; }
  void startOver() override {
    ++startOvers;
    state_ = State::Free;
    if (heldSince_) heldSince_ = clock_.nowMs();
  }

  int checks = 0;
  int startOvers = 0;

 private:
  Clock& clock_;
  std::optional<int64_t> heldSince_;
  std::optional<StoreWriter> writer_;
  State state_ = State::Free;
  std::string path_ = "/home/user/.config/velmora/registry.sqlite";
};

}  // namespace velmora::test
