#pragma once

// The source (and destination) chosen as the window's browse buttons choose
// them, shared by the commands that start from source files.

#include <string>

#include "cli/CliRequest.h"
#include "cli/CliSession.h"
#include "core/Result.h"

namespace velmora::cli {

class SourceChoice {
 public:
  SourceChoice(CliSession& session, const CliRequest& request)
      : session_(session), request_(request) {}

  // Source browse with the request's files; then, with --output, the
  // destination browse. Fails with the reasons source selection gave.
  Status choose();

 private:
  Status chooseDestination();

  CliSession& session_;
  const CliRequest& request_;
};

}  // namespace velmora::cli
