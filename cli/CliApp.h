#pragma once

// velmora-cli: reads the command line and hands it to the command; prints
// errors as "velmora-cli: <message>" and returns the exit status (CliExit.h).

#include <cstdio>
#include <string>
#include <vector>

namespace velmora::cli {

class CliApp {
 public:
  // `args` without the program name.
  static int run(const std::vector<std::string>& args, std::FILE* out, std::FILE* err);

  // Flushes `out`. An output that could not be written whole (a full disk,
  // /dev/full, a closed pipe) is said on `err` and turns a success `status`
  // into a failure: a report that was lost is no success.
  static int finishOutput(std::FILE* out, std::FILE* err, int status);

 private:
  static int listDevices(std::FILE* out);
};

}  // namespace velmora::cli
