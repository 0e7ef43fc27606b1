/*
 * Repairs one .avi file as a run of a single step. The device is settled first because the repair
 * is started with it, then the output path is derived and both files are checked before anything
 * starts. The started run is followed by the same RunCompletion as an encoding run, with one
 * output and no queue.
 */
#include "cli/RepairCommand.h"

#include <ctime>

#include "cli/CliExit.h"
#include "cli/CliSession.h"
#include "cli/EncodeCommand.h"
#include "cli/JobOptionApplier.h"
#include "cli/RunCompletion.h"
#include "cli/StopSignals.h"
#include "core/ScriptDialect.h"
#include "preview/SyncRepair.h"

namespace velmora::cli {

int RepairCommand::run(std::FILE* out, std::FILE* err) {
  auto opened = CliSession::open(SessionPurpose::Run);
  if (!opened) {
    std::fprintf(err, "velmora-cli: %s\n", opened.error().c_str());
    return CliSession::busyError(opened.error()) ? kExitBusy : kExitFailed;
  }
  CliSession& session = **opened;
  if (Status device = JobOptionApplier(session.model(), request_).applyDevice(); !device) {
    std::fprintf(err, "velmora-cli: %s\n", device.error().c_str());
    return kExitUsage;
  }
  const std::string& source = request_.files.front();
  const std::string repaired = resynchedPath(source);
  // resynchedPath hands back a name it cannot convert unchanged, so equality means the wrong file
  // type: clip.avi becomes clip_resynched.avi.
  if (repaired == source) {
    std::fprintf(err, "velmora-cli: %s is not an .avi file\n", source.c_str());
    return kExitUsage;
  }
  // As for encode: the source never, an existing file only when asked.
  for (Status free : {checkRepairable(source),
                      EncodeCommand::refuseExistingOutputs({repaired}, request_.overwrite)})
    if (!free) {
      // Both checks have already run when the loop starts; the first failure, the source's before
      // the output's, is the one printed.
      std::fprintf(err, "velmora-cli: %s\n", free.error().c_str());
      return kExitFailed;
    }
  session.monitorHost().device = session.model().Device();
  SyncRepair repair(session.monitor(), session.userStore(), session.launcher(),
                    ScriptDialect::posix(), session.workDir());
  StopSignals signals;
  if (Status begun = repair.start(source, session.model().Device(), request_.overwrite); !begun) {
    std::fprintf(err, "velmora-cli: %s\n", begun.error().c_str());
    return kExitFailed;
  }
  // Without a queue, a stop prints that nothing was written instead of a command to resume.
  return RunCompletion(session, signals, request_.log).withoutQueue().follow({repaired}, out, err);
}

}  // namespace velmora::cli
