#include "platform/BatchedProgressPublisher.h"

#include "platform/JobState.h"

namespace velmora {

void BatchedProgressPublisher::start() {
  rule_ = EncoderProgressRule();
  pending_ = {};
  stored_ = {};
  write(EncoderProgressRule::reset());
}

void BatchedProgressPublisher::onStatus(const MencoderStatus& status) {
  pending_.merge(rule_.onStatus(status));
  flushIfDue();
}

void BatchedProgressPublisher::flushIfDue() {
  if (!pending_.empty() && clock_.nowMs() - lastWriteMs_ >= interval_.count()) flush();
}

void BatchedProgressPublisher::flush() {
  if (pending_.empty()) return;
  write(pending_);
  pending_ = {};
}

void BatchedProgressPublisher::write(const EncoderProgressWrites& writes) {
  // A value the store already holds is not written again (the remaining
  // minutes and the projected size seldom move). The position goes last, so a
  // reader never sees a new position with the previous pass's time and size.
  auto put = [this](const std::optional<int32_t>& value, std::optional<int32_t>& stored,
                    const std::string& name) {
    if (!value || value == stored) return;
    if (store_.writeInt(kEncoderKey, name, *value)) stored = value;
  };
  put(writes.trem, stored_.trem, kMencoderTrem);
  put(writes.size, stored_.size, kMencoderSize);
  put(writes.speed, stored_.speed, kMencoderSpeed);
  put(writes.pos, stored_.pos, kMencoderPos);
  lastWriteMs_ = clock_.nowMs();
}

}  // namespace velmora
