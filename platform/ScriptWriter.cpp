#include "platform/ScriptWriter.h"

#include <sys/stat.h>
#include <unistd.h>

#include "core/JobFiles.h"
#include "core/ScriptBuilder.h"
#include "platform/AtomicFile.h"

namespace velmora {
namespace {

// Together with the wait below this bounds the retries at 37 × 360 ms, about 13.3 seconds.
constexpr int kDeleteAttempts = 37;
constexpr int kDeleteWaitMs = 360;

bool exists(const std::string& path) {
  struct stat info {};
  // lstat() looks at the name itself, so a link whose target is gone still counts as existing.
  return ::lstat(path.c_str(), &info) == 0;
}

std::string queueText(const std::vector<std::string>& taskLines) {
  std::string text;
  for (const auto& line : taskLines) text += line + "\r\n";
  return text;
}

}  // namespace

std::string workFilePath(const std::string& TempRep, const std::string& name) {
  // An empty folder gives the bare name, which is relative to the current directory.
  if (TempRep.empty() || TempRep.back() == '/' || TempRep.back() == '\\') return TempRep + name;
  return TempRep + "/" + name;
}

void deleteExistingOutput(const std::string& path) {
  struct stat info {};
  // Because of lstat(), a link is judged and removed as a link, even one to a folder; its target
  // stays.
  if (path.empty() || ::lstat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return;
  ::unlink(path.c_str());
}

Status writeQueueFile(const std::string& TempRep, const std::vector<std::string>& taskLines) {
  return writeFileAtomically(workFilePath(TempRep, "velmoraTaches.txt"), queueText(taskLines));
}

// A script still held by an ending interpreter may resist for a moment;
// the wait is bounded so that a file that never goes stops the job instead.
Status deleteOldScript(const std::string& TempRep, Clock& clock) {
  const std::string path = workFilePath(TempRep, "temp.bat");
  ::unlink(path.c_str());
  // When the first unlink works, the loop is skipped and nothing is waited for.
  for (int attempts = 0; exists(path) && attempts < kDeleteAttempts; ++attempts) {
    ::unlink(path.c_str());
    clock.sleepMs(kDeleteWaitMs);
  }
  if (exists(path)) return fail("Unable to delete temporary file " + path + ".\rEncoding stopped.");
  return Status::success();
}

Status writeScriptFile(const std::string& TempRep, const std::vector<std::string>& lines,
                       const ScriptDialect& dialect) {
  const std::string path = workFilePath(TempRep, dialect.scriptFileName());
  if (!dialect.isPosix()) return writeFileAtomically(path, dialect.scriptText(lines), 0644);
  // The kernel reads the interpreter from the file's first bytes, so this line must come before
  // the job's own lines.
  std::vector<std::string> script{"#!/bin/sh"};
  script.insert(script.end(), lines.begin(), lines.end());
  return writeFileAtomically(path, dialect.scriptText(script), 0700);
}

Status writeAndStartJob(const JobLaunch& launch, Clock& clock, JobStarter& starter) {
  // What an earlier run of the job left must not pass for this run's work.
  // The output itself stays until a checked file replaces it, when the job
  // writes through its unfinished file.
  const JobFiles files = jobFiles(launch.options.fich,
                                  usesContainerStep(launch.device, launch.preview), launch.dialect);
  for (const std::string& file : files.written())
    if (file != files.output || !files.renamedAfterCheck()) deleteExistingOutput(file);
  if (Status queued = writeQueueFile(launch.TempRep, launch.queue); !queued) return queued;
  if (Status deleted = deleteOldScript(launch.TempRep, clock); !deleted) return deleted;
  const auto lines = buildJobScript({.options = launch.options,
                                     .device = launch.device,
                                     .preview = launch.preview,
                                     .dialect = launch.dialect,
                                     .check = launch.check});
  if (Status written = writeScriptFile(launch.TempRep, lines, launch.dialect); !written)
    return written;
  starter.CompresserFichier(stepRunnerArguments(launch.options));
  return Status::success();
}

}  // namespace velmora
