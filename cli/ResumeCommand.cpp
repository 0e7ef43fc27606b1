/*
 * Builds a shell command line from the model's current device settings and a queue path, adding
 * options only where they apply.
 */
#include "cli/ResumeCommand.h"

#include "core/DeviceProfiles.h"
#include "core/ScriptDialect.h"

namespace velmora::cli {

std::string resumeCommand(const MainModel& model, const std::string& queueFile) {
  const ScriptDialect& sh = ScriptDialect::posix();
  const std::string& device = model.Device();
  std::string command = "velmora-cli run --device " + sh.quote(device);
  if (isArchosType(device)) command += " --class " + std::to_string(model.ArchosScreen());
  if (isPdaType(device)) command += " --orientation " + sh.quote(model.Orientation());
  // An option left out here means the later run uses its stored character set.
  if (model.encodingChosen) command += " --sub-encoding " + sh.quote(model.encoding);
  return command + " " + sh.quote(queueFile);
}

}  // namespace velmora::cli
