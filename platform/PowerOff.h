#pragma once

// Switching the computer off when the last task of a run has ended. The
// progress window only sees this interface; tests give it a fake, so no test
// can ever switch a machine off.

#include "core/Result.h"

namespace velmora {

class PowerOff {
 public:
  virtual ~PowerOff() = default;
  // Asks the system to power off now. Failure (no right, no service) comes
  // back as an error; nothing else happens then.
  virtual Status powerOff() = 0;
};

// The real request: runs "systemctl poweroff" (logind decides whether the
// user may), without a shell, and waits for systemctl's answer.
class SystemPowerOff final : public PowerOff {
 public:
  Status powerOff() override;
};

}  // namespace velmora
