#pragma once

// velmora-cli identify FILE: the source chosen as the window's source browse
// chooses it (identification, output size for the device, DVD title set),
// then the media record and the job values printed as name=value lines.

#include <cstdio>

#include "cli/CliRequest.h"

namespace velmora::cli {

class IdentifyCommand {
 public:
  explicit IdentifyCommand(const CliRequest& request) : request_(request) {}

  // Returns the exit status; messages go to `err`, the record to `out`.
  int run(std::FILE* out, std::FILE* err);

 private:
  const CliRequest& request_;
};

}  // namespace velmora::cli
