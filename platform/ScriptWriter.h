#pragma once

// The file work of starting one job of the queue: remove what an earlier
// run of it left, save the pending queue, replace the job script and hand the job to the
// step runner. The options are derived beforehand (a task line that cannot
// be parsed never gets this far, so nothing is deleted for it).
//
// The files live in the working directory `TempRep`:
//   velmoraTaches.txt  the queue, this task still first (read back after a crash)
//   temp.bat           the job's script (in the sh dialect: an executable sh script)

#include <string>
#include <vector>

#include "core/Clock.h"
#include "core/EncoderOptions.h"
#include "core/Result.h"
#include "core/ScriptDialect.h"

namespace velmora {

// The queue runner's start operation, reached once the script is written.
class JobStarter {
 public:
  virtual ~JobStarter() = default;
  // Starts the step runner in its script form with `arguments` (one word
  // each: "-e", the percentage field, the output's folder) and drops the
  // task from the queue.
  virtual void CompresserFichier(const std::vector<std::string>& arguments) = 0;
};

// `TempRep` + `name`, adding the separator if `TempRep` lacks it ("/" or
// "\\" both count). Every file of the working directory is named this way.
std::string workFilePath(const std::string& TempRep, const std::string& name);

// Removes the output file of a job about to start. Missing files, folders
// and failures are left alone: the encoder's own error then goes to the logs.
void deleteExistingOutput(const std::string& path);

// Writes the queue to `TempRep`/velmoraTaches.txt, one task line per text
// line, each ended by CR LF. Atomic: a crash mid-write leaves the previous
// queue, never a truncated one.
Status writeQueueFile(const std::string& TempRep, const std::vector<std::string>& taskLines);

// Deletes `TempRep`/temp.bat. While it still exists, deletes it again and
// waits 360 ms, at most 37 times; then fails with "Unable to delete
// temporary file <path>." CR "Encoding stopped.".
Status deleteOldScript(const std::string& TempRep, Clock& clock);

// Writes the script `lines` to `TempRep`/temp.bat in the dialect's bytes.
// The sh dialect's script starts with "#!/bin/sh" and is made executable
// (mode 0700) so it can be run directly. Atomic as above; an interpreter
// still reading the previous script keeps reading its own copy.
Status writeScriptFile(const std::string& TempRep, const std::vector<std::string>& lines,
                       const ScriptDialect& dialect);

struct JobLaunch {
  std::string TempRep;
  const EncoderOptions& options;
  std::string device;              // `Device`
  bool preview = false;            // the preview encode
  std::vector<std::string> queue;  // every pending task line, this one first
  const ScriptDialect& dialect;
  std::vector<std::string> check = {};  // the output check's arguments
};

// The whole start of a job (toutCompresser's file part), in order: delete
// what an earlier run of the job left (its unfinished files, core/JobFiles.h;
// the output itself only when the job writes it directly), write the queue,
// delete the old script (bounded retry), write the new script, hand over to
// `starter`. Any failure stops before
// the hand-over and is returned (the caller shows the message); the task then stays in the queue.
Status writeAndStartJob(const JobLaunch& launch, Clock& clock, JobStarter& starter);

}  // namespace velmora
