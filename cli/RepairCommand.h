#pragma once

// velmora-cli repair FILE.avi: the A/V synchronisation repair, a one-step run
// through the step runner followed like an encoding run; the repaired copy is
// "<name>_resynched.avi" beside the file. The Archos AV100/AV300 gets its own
// form of the repair, so --device matters. The copy is never the file itself
// (through any link), and an existing copy is replaced only with --overwrite,
// once the new one has passed its check.

#include <cstdio>

#include "cli/CliRequest.h"

namespace velmora::cli {

class RepairCommand {
 public:
  explicit RepairCommand(const CliRequest& request) : request_(request) {}

  int run(std::FILE* out, std::FILE* err);

 private:
  const CliRequest& request_;
};

}  // namespace velmora::cli
