#pragma once

// velmora-cli run LIST.vlm: a saved task list loaded as the window's open
// button loads it, every line checked first (a list that holds a line the
// system would not write is refused whole, with the line and field named),
// then run as "Encode all" runs it. The device settings outside the task
// lines come from the saved settings, or from --settings / --device.

#include <cstdio>

#include "cli/CliRequest.h"

namespace velmora::cli {

class ListRunCommand {
 public:
  explicit ListRunCommand(const CliRequest& request) : request_(request) {}

  int run(std::FILE* out, std::FILE* err);

 private:
  const CliRequest& request_;
};

}  // namespace velmora::cli
