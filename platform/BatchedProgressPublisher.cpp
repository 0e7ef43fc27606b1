#include "platform/BatchedProgressPublisher.h"

#include "platform/JobState.h"

namespace velmora {

void BatchedProgressPublisher::start() {
  rule_ = EncoderProgressRule();
  pending_ = {};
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
  // The position last, so a reader never sees a new position with the
  // previous pass's time and size.
  if (writes.trem) store_.writeInt(kEncoderKey, kMencoderTrem, *writes.trem);
  if (writes.size) store_.writeInt(kEncoderKey, kMencoderSize, *writes.size);
  if (writes.speed) store_.writeInt(kEncoderKey, kMencoderSpeed, *writes.speed);
  if (writes.pos) store_.writeInt(kEncoderKey, kMencoderPos, *writes.pos);
  lastWriteMs_ = clock_.nowMs();
}

}  // namespace velmora
