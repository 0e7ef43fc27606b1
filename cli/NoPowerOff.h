#pragma once

// The command line never switches the machine off: its runs never tick the
// shutdown box, and should one ask, the refusal ends the run the normal way.

#include "platform/PowerOff.h"

namespace velmora::cli {

class NoPowerOff final : public PowerOff {
 public:
  Status powerOff() override { return fail("velmora-cli never switches the computer off"); }
};

}  // namespace velmora::cli
