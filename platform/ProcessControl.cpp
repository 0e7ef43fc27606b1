/*
 * Turns a position in the priority list into a choice and a choice into a nice value, both falling
 * back to the lowest priority.
 */
#include "platform/ProcessControl.h"

namespace velmora {

int niceValue(EncoderPriority priority) {
  switch (priority) {
    case EncoderPriority::Idle:
      return 19;
    case EncoderPriority::Normal:
      return 0;
    case EncoderPriority::High:
      return -10;
  }
  return 19;
}

EncoderPriority priorityAt(int index) {
  if (index == 1) return EncoderPriority::Normal;
  if (index == 2) return EncoderPriority::High;
  return EncoderPriority::Idle;
}

}  // namespace velmora
