#include "preview/SyncRepair.h"

#include <sys/stat.h>

#include "core/JobFiles.h"
#include "core/OutputCheck.h"
#include "core/Sarouk.h"
#include "core/ScriptBuilder.h"
#include "core/Text.h"
#include "platform/JobState.h"
#include "platform/ScriptWriter.h"
#include "platform/SystemUtils.h"

namespace velmora {
namespace {

const char kRedirect[] = " >> 1.txt 2>> 2.txt";
const char kNoPreloadDevice[] = "Archos AV100/AV300 series";

std::string stepLine(const ScriptDialect& d, const std::string& kind, const std::string& label) {
  return d.program("VidIzo") + " 100 " + kind + " " + d.quote(label);
}

}  // namespace

std::string resynchedPath(const std::string& path) {
  const size_t name = path.find_last_of("/\\");
  const size_t from = name == std::string::npos ? 0 : name + 1;
  if (path.size() - from < 4 || !equalsIgnoreCase(path.substr(path.size() - 4), ".avi"))
    return path;
  return path.substr(0, path.size() - 4) + "_resynched.avi";
}

OutputExpectation repairExpectation(const std::string& source) {
  OutputExpectation e;
  e.output = resynchedPath(source);
  e.fourCC = "XVID";  // the copy is marked so; its size is the source's
  e.videoCopy = true;
  e.sources = {source};
  return e;
}

Status checkRepairable(const std::string& source) {
  const std::string repaired = resynchedPath(source);
  if (repaired == source)
    return fail("\"" + source + "\" is not an AVI file: only files ending in .avi are repaired.");
  // Through any link: the copy would be written over what it reads.
  if (isSameFile(repaired, source))
    return fail("the output \"" + repaired + "\" is the source file itself; move it aside first");
  return Status::success();
}

bool repairOutputExists(const std::string& source) {
  struct stat info {};
  return ::lstat(resynchedPath(source).c_str(), &info) == 0;
}

std::vector<std::string> repairScriptLines(const ScriptDialect& d, const std::string& source,
                                           const std::string& device,
                                           const std::vector<std::string>& check) {
  const JobFiles files = jobFiles(resynchedPath(source), false, d);
  const std::string delay = device == kNoPreloadDevice ? "" : " -audio-preload 1.0 -delay 0.2";
  const std::string rule(55, '~');
  const std::string rien = std::string("echo RIEN") + kRedirect;
  std::vector<std::string> lines = {
      stepLine(d, "1", "AVI resynchronization"),
      d.program("mencoder") + " " + d.quote(source) + " -noodml" + delay +
          " -ovc copy -oac copy -ffourcc XVID -o " + d.quote(files.encoded) + kRedirect +
          encoderEndNote(d),
      rien,
      rien,
      "echo " + rule + " >> 1.txt",
      "echo " + rule + " >> 2.txt",
      rien,
      rien,
      // The end of a task carries the task's output path.
      stepLine(d, "5", files.output),
  };
  if (check.empty()) return lines;
  // The check measures the copy and puts it in place.
  std::vector<std::string> words = check;
  if (files.renamedAfterCheck()) words.push_back(partialFileArgument(files.finished));
  lines.insert(lines.begin() + 2, checkLine(d, words));
  return lines;
}

SyncRepair::SyncRepair(ProgressMonitor& monitor, KeyValueStore& store, StepRunnerLauncher& launcher,
                       const ScriptDialect& dialect, std::string workDir)
    : monitor_(monitor),
      store_(store),
      launcher_(launcher),
      dialect_(dialect),
      workDir_(std::move(workDir)) {}

Status SyncRepair::start(const std::string& source, const std::string& device, bool overwrite) {
  if (!monitor_.stopper()) return fail("A run is already in progress");
  if (Status repairable = checkRepairable(source); !repairable) return repairable;
  if (!overwrite && repairOutputExists(source))
    return fail("the output file already exists: " + resynchedPath(source));
  if (Status folder = checkWritableFolder(Sar_ReductionChemin(source)); !folder) return folder;
  // Written as every job script is: whole or not at all, runnable as it is.
  if (Status written = writeScriptFile(
          workDir_,
          repairScriptLines(dialect_, source, device, checkArguments(repairExpectation(source))),
          dialect_);
      !written)
    return written;

  running_ = jobFiles(resynchedPath(source), false, dialect_);
  monitor_.setFichier(Sar_NomFichier(resynchedPath(source)));
  // No task waits behind the repair and it is no DVD, so the remaining time
  // starts with the encoder's first size figure. Nothing is written or
  // started before the store can take it.
  return monitor_.beginWhenStoreFree(
      {1, this, false}, [this, folder = Sar_ReductionChemin(source)] {
        // The old step values go before the step runner can write new ones.
        JobState(store_).startRun();
        return launcher_.startScriptForm(workDir_, {"-e", "100", folder});
      });
}

void SyncRepair::runStopped() {
  // A stopped copy is of no use; the source is untouched.
  if (running_.renamedAfterCheck()) deleteExistingOutput(running_.finished);
}

}  // namespace velmora
