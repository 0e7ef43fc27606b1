#pragma once

// The step runner (program VidIzo): how a job script reports its steps and
// how the interface runs that script. One call does one thing, chosen by the
// first argument (compared exactly, letter case significant):
//
//   VidIzo -e [n] [dir]        script form: runs "temp.bat" of the working
//                              directory with the interpreter "mencodersh" of
//                              that directory and waits for it. n and dir are
//                              not used. The runner first becomes the leader
//                              of a process group of its own (if its starter
//                              has not made it one), which the interpreter and
//                              everything the script starts join; the group is
//                              recorded while the script runs (RunGroup.h).
//   VidIzo VDub <file>         delete form: deletes <file>.
//   VidIzo check <file> <expectation>...
//                              check form: checks the task's output against
//                              what the task asked (core/OutputCheck.h),
//                              prints the verdict line (on standard error
//                              too when it failed, so both logs hold it) and
//                              publishes it as the Verdict value. A failed
//                              encoder run of the task (the EncoderEnd
//                              value) fails the check whatever the file
//                              shows, and comes first in the line. With
//                              "partial=F" it measures F, the job's
//                              unfinished file, renames it to <file> only
//                              when it passes and then takes the task off
//                              the pending queue; a failed F is kept when
//                              it holds anything, and the verdict says so.
//   VidIzo ended <status>      the script's note that an encoder line ended
//                              with <status> other than 0 (128 + N: killed by
//                              signal N): recorded as the task's EncoderEnd
//                              unless the wrapper recorded why already.
//   VidIzo <etat> <kind> <label>
//                              step form (any other first argument): publishes
//                              Etat, NumEtape, EtapeEnCours verbatim; with kind
//                              "5" and an absolute output path as label, also
//                              deletes the task's temporary files.
//
// Apart from the check's verdict and the encoder's end nothing is ever reported: every failure is
// skipped and the program always ends with status 0. The working directory is the store value
// TempRep of the settings key.

#include <string>
#include <vector>

#include "core/OutputCheck.h"
#include "platform/JobState.h"
#include "platform/KeyValueStore.h"

namespace velmora {

class StepRunner {
 public:
  explicit StepRunner(KeyValueStore& store) : store_(store) {}

  // Runs the call with the arguments after the program name.
  void run(const std::vector<std::string>& args);

  // Changes this process's group and current directory: call it in the
  // runner's own process (tests fork first).
  void runScript();
  void deleteFile(const std::string& path);
  void publishStep(const std::string& etat, const std::string& kind, const std::string& label);
  // The check form, with the words after "check". Returns the verdict it
  // published.
  TaskVerdict checkOutput(const std::vector<std::string>& words);
  // The "ended" form: `status` as the shell gave it.
  void recordEncoderEnd(const std::string& status);

  // TempRep with a trailing "/", or "" when it is unset, empty, not a folder
  // or not private to this user (checkPrivateFolder). Opens the settings key
  // creating it, as every reader of it does.
  std::string workingDirectory();

  // The files removed at the end of a task, in order of deletion, for an
  // absolute output path `outputFile` and working directory `workDir` ("/"
  // ended; "" leaves out the working directory's files).
  static std::vector<std::string> taskTemporaryFiles(const std::string& outputFile,
                                                     const std::string& workDir);

  static constexpr const char* kInterpreter = "mencodersh";
  static constexpr const char* kScript = "temp.bat";
  static constexpr const char* kTempRepValue = "TempRep";

 private:
  // Makes `dir` current when it is set; otherwise stays where the call began.
  static void enter(const std::string& dir);
  // With a "partial=" file: renames it to the output when `judged` passed
  // and takes the task off the pending queue (platform/TaskEnd.h); a
  // failed one is kept (and said to be) when it holds anything.
  void finishPartialFile(const OutputExpectation& expectation, OutputVerdict& judged);

  KeyValueStore& store_;
};

}  // namespace velmora
