#include "preview/SyncRepair.h"

#include "core/Sarouk.h"
#include "core/Text.h"
#include "platform/JobState.h"
#include "platform/ScriptWriter.h"

namespace velmora {
namespace {

const char kRedirect[] = " >> 1.txt 2>> 2.txt";
const char kNoPreloadDevice[] = "Archos AV100/AV300 series";

std::string stepLine(const ScriptDialect& d, const std::string& kind, const std::string& label) {
  return d.program("VidIzo") + " 100 " + kind + " " + d.quote(label);
}

}  // namespace

std::string resynchedPath(const std::string& path) {
  return replaceAllIgnoreCase(path, ".avi", "_resynched.avi");
}

std::vector<std::string> repairScriptLines(const ScriptDialect& d, const std::string& source,
                                           const std::string& device) {
  const std::string repaired = resynchedPath(source);
  const std::string delay = device == kNoPreloadDevice ? "" : " -audio-preload 1.0 -delay 0.2";
  const std::string rule(55, '~');
  const std::string rien = std::string("echo RIEN") + kRedirect;
  return {
      stepLine(d, "1", "AVI resynchronization"),
      d.program("mencoder") + " " + d.quote(source) + " -noodml" + delay +
          " -ovc copy -oac copy -ffourcc XVID -o " + d.quote(repaired) + kRedirect,
      rien,
      rien,
      "echo " + rule + " >> 1.txt",
      "echo " + rule + " >> 2.txt",
      rien,
      rien,
      // The end of a task carries the task's output path.
      stepLine(d, "5", repaired),
  };
}

SyncRepair::SyncRepair(ProgressMonitor& monitor, KeyValueStore& store, StepRunnerLauncher& launcher,
                       const ScriptDialect& dialect, std::string workDir)
    : monitor_(monitor),
      store_(store),
      launcher_(launcher),
      dialect_(dialect),
      workDir_(std::move(workDir)) {}

Status SyncRepair::start(const std::string& source, const std::string& device) {
  if (!monitor_.stopper()) return fail("A run is already in progress");
  // Written as every job script is: whole or not at all, runnable as it is.
  if (Status written =
          writeScriptFile(workDir_, repairScriptLines(dialect_, source, device), dialect_);
      !written)
    return written;

  // The old step values go before the step runner can write new ones.
  JobState(store_).startRun();
  Status launched = launcher_.startScriptForm(workDir_, {"-e", "100", Sar_ReductionChemin(source)});
  if (!launched.ok()) return launched;

  monitor_.setFichier(Sar_NomFichier(resynchedPath(source)));
  // No task waits behind the repair and it is no DVD, so the remaining time
  // starts with the encoder's first size figure.
  monitor_.reset({1, this, false});
  monitor_.startMonitoring();
  return Status::success();
}

}  // namespace velmora
