/*
 * Parses the arguments into a checked request, runs the one command it names and returns that
 * command's exit status. A command line that fails to parse ends with the usage status before any
 * command starts. finishOutput is not called by run: the caller makes that call afterwards,
 * passing run's status, so that lost output counts as a failure.
 */
#include "cli/CliApp.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "cli/CliArgumentParser.h"
#include "cli/CliExit.h"
#include "cli/EncodeCommand.h"
#include "cli/IdentifyCommand.h"
#include "cli/ListRunCommand.h"
#include "cli/RepairCommand.h"
#include "core/DeviceProfiles.h"
#include "core/Version.h"
#include "platform/CoresSetting.h"

namespace velmora::cli {
namespace {

// getcwd fails when the directory was removed or its path does not fit the buffer; relative paths
// are then resolved from the root.
std::string currentDirectory() {
  char buffer[PATH_MAX];
  return ::getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string("/");
}

}  // namespace

int CliApp::run(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
  const Result<CliRequest> parsed = CliArgumentParser(currentDirectory()).parse(args);
  if (!parsed) {
    std::fprintf(err, "velmora-cli: %s\n", parsed.error().c_str());
    return kExitUsage;
  }
  const CliRequest& request = *parsed;
  // The run's processes inherit it; the saved setting stays as it is.
  if (request.cores) ::setenv(kCoresVariable, std::to_string(*request.cores).c_str(), 1);
  switch (request.command) {
    case CliCommand::Help:
      std::fputs(CliArgumentParser::usage().c_str(), out);
      return kExitOk;
    case CliCommand::Version:
      std::fprintf(out, "%s\n", versionText().c_str());
      return kExitOk;
    case CliCommand::Devices:
      return listDevices(out);
    case CliCommand::Identify:
      return IdentifyCommand(request).run(out, err);
    case CliCommand::Encode:
      return EncodeCommand(request).run(out, err);
    case CliCommand::Run:
      return ListRunCommand(request).run(out, err);
    case CliCommand::Repair:
      return RepairCommand(request).run(out, err);
  }
  // Every case above returns, so only a command value without a case gets here.
  return kExitUsage;
}

int CliApp::finishOutput(std::FILE* out, std::FILE* err, int status) {
  // A write that failed earlier can leave the stream's error flag set while this flush succeeds.
  // Clearing errno keeps a stale reason out of the message.
  errno = 0;
  if (std::fflush(out) == 0 && !std::ferror(out)) return status;
  const int error = errno;
  std::fprintf(err, "velmora-cli: the output could not be written%s%s\n", error ? ": " : "",
               error ? std::strerror(error) : "");
  // A status that already tells of a failure is kept: 130 stays 130, only 0 becomes 1.
  return status == kExitOk ? kExitFailed : status;
}

// The devices the chooser offers, with their largest picture per resolution
// class, then the older players still understood.
int CliApp::listDevices(std::FILE* out) {
  for (bool offered : {true, false}) {
    if (!offered) std::fprintf(out, "\nAlso understood:\n");
    for (const DeviceProfile& profile : allDeviceProfiles()) {
      if (profile.offered != offered) continue;
      std::string sizes;
      for (const PictureSize& size : profile.maxSize) {
        const std::string text = std::to_string(size.width) + "x" + std::to_string(size.height);
        // Classes that share a size show it once: 320x240, 320x240, 640x480 is printed as
        // "320x240, 640x480".
        if (sizes.find(text) == std::string::npos) sizes += (sizes.empty() ? "" : ", ") + text;
      }
      std::fprintf(out, "  %-30s %s\n", std::string(profile.name).c_str(), sizes.c_str());
    }
  }
  return kExitOk;
}

}  // namespace velmora::cli
