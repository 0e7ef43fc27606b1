#include "platform/StepRunner.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "core/Sarouk.h"
#include "core/Text.h"
#include "platform/EncoderEnd.h"
#include "platform/JobState.h"
#include "platform/OutputChecker.h"
#include "platform/PrivateFolder.h"
#include "platform/RunGroup.h"
#include "platform/TaskEnd.h"

extern char** environ;

namespace velmora {
namespace {

// Starts `program` with `args` in the caller's process group, standard input
// from /dev/null (the script is never interactive) and the usual signal
// dispositions, whatever the caller had set. 0 when it could not start.
pid_t spawnInterpreter(const std::string& program, const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

  posix_spawnattr_t attributes;
  posix_spawn_file_actions_t actions;
  posix_spawnattr_init(&attributes);
  posix_spawn_file_actions_init(&actions);
  sigset_t defaults, empty;
  sigemptyset(&defaults);
  for (int sig : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGPIPE, SIGCHLD}) sigaddset(&defaults, sig);
  sigemptyset(&empty);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setsigmask(&attributes, &empty);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);

  pid_t child = 0;
  const int error =
      posix_spawn(&child, program.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  return error == 0 ? child : 0;
}

// Makes this process the leader of a process group of its own, unless its
// starter already did. False when it could not, so that the group it is in
// (the interface's, say) is never taken for the run's.
bool leadOwnGroup() {
  if (::getpgrp() != ::getpid()) (void)::setpgid(0, 0);
  return ::getpgrp() == ::getpid();
}

void waitFor(pid_t child) {
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace

void StepRunner::run(const std::vector<std::string>& args) {
  if (args.empty()) return;
  const auto arg = [&](size_t i) { return i < args.size() ? args[i] : std::string(); };
  if (args[0] == "-e")
    runScript();
  else if (args[0] == "VDub")
    deleteFile(arg(1));
  else if (args[0] == "check")
    checkOutput({args.begin() + 1, args.end()});
  else if (args[0] == "ended")
    recordEncoderEnd(arg(1));
  else
    publishStep(arg(0), arg(1), arg(2));
}

void StepRunner::enter(const std::string& dir) {
  if (!dir.empty()) (void)::chdir(dir.c_str());
}

std::string StepRunner::workingDirectory() {
  store_.createKey(kVelmoraKey);
  auto dir = store_.readString(kVelmoraKey, kTempRepValue).value_or("");
  if (dir.empty()) return "";
  if (!endsWith(dir, "/")) dir += '/';
  // The interpreter is run from there: only from a folder no one else can
  // have put a program into.
  return checkPrivateFolder(dir, ::getuid()) ? dir : "";
}

void StepRunner::runScript() {
  // Without a usable TempRep the interpreter is looked for where the caller
  // started us, which is the working directory in every normal start.
  const std::string dir = workingDirectory();
  enter(dir);
  const std::string base = dir.empty() ? "./" : dir;
  // The runner, the interpreter and everything the script starts share one
  // process group that nothing else is in, so a stop can end exactly this run.
  const bool ownGroup = leadOwnGroup();
  // The interpreter keeps its own name ("mencodersh"), so searches for
  // processes named like "mencoder" find it as well as the encoder.
  const pid_t interpreter = spawnInterpreter(base + kInterpreter, {kInterpreter, kScript});
  if (interpreter > 0) {
    const pid_t group = ::getpgrp();
    if (ownGroup) RunGroup::record(base, group);
    waitFor(interpreter);
    if (ownGroup) RunGroup::forget(base, group);
  }
  enter(dir);
}

void StepRunner::deleteFile(const std::string& path) {
  enter(workingDirectory());
  if (!path.empty()) (void)::unlink(path.c_str());
}

void StepRunner::publishStep(const std::string& etat, const std::string& kind,
                             const std::string& label) {
  JobState(store_).publishStep(etat, kind, label);
  // A task without a check step leaves no failure to the next one.
  if (kind == kStepKindTaskEnded) (void)JobState(store_).takeEncoderFailure();
  // The end of a task names its output by an absolute path; a bare name
  // cleans nothing, as there is no folder to clean.
  if (kind != kStepKindTaskEnded || label.size() < 2 || label[0] != '/') return;
  const std::string dir = workingDirectory();
  enter(dir);
  for (const auto& file : taskTemporaryFiles(label, dir)) (void)::unlink(file.c_str());
}

void StepRunner::recordEncoderEnd(const std::string& status) {
  const auto number = parseWholeNumber(status);
  const int code = number && *number > 0 && *number < 256 ? static_cast<int>(*number) : 1;
  JobState(store_).publishEncoderFailure(encoderEndProblem(code, fileSizeLimit()));
}

// A checked file goes to its place; one that failed stays where the verdict
// says, unless there is nothing in it.
void StepRunner::finishPartialFile(const OutputExpectation& expectation, OutputVerdict& judged) {
  const std::string& partial = expectation.partial;
  if (judged.ok) {
    if (Status placed = putOutputInPlace(partial, expectation.output); !placed) {
      judged.ok = false;
      judged.problems.push_back(placed.error());
    } else {
      dropEndedTask(workingDirectory(), expectation.output);
      return;
    }
  }
  struct stat info {};
  if (::lstat(partial.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return;
  if (info.st_size == 0) {
    ::unlink(partial.c_str());
    return;
  }
  judged.problems.push_back(
      "the unfinished file is kept beside it, named with \".velmora-part\" "
      "added");
}

TaskVerdict StepRunner::checkOutput(const std::vector<std::string>& words) {
  TaskVerdict verdict;
  const auto encoderFailure = JobState(store_).takeEncoderFailure();
  auto expectation = parseCheckArguments(words);
  if (!expectation) {
    verdict.line = "Output check: " + expectation.error();
    if (encoderFailure) verdict.line += "; " + *encoderFailure;
  } else {
    OutputVerdict judged = velmora::checkOutput(*expectation, OutputCheckConfig::fromEnvironment());
    // What was written may look whole (the encoder was ended as it closed
    // the file, say), but a task whose encoder failed has not succeeded.
    if (encoderFailure) {
      judged.ok = false;
      judged.problems.insert(judged.problems.begin(), *encoderFailure);
    }
    if (!expectation->partial.empty()) finishPartialFile(*expectation, judged);
    verdict = {judged.ok, judged.line(expectation->output)};
  }
  std::printf("%s\n", verdict.line.c_str());
  std::fflush(stdout);
  if (!verdict.ok) std::fprintf(stderr, "%s\n", verdict.line.c_str());
  JobState(store_).publishVerdict(verdict);
  return verdict;
}

std::vector<std::string> StepRunner::taskTemporaryFiles(const std::string& outputFile,
                                                        const std::string& workDir) {
  const std::string outDir = Sar_ReductionChemin(outputFile) + "/";
  std::vector<std::string> files;
  for (const char* name : {"Temp.wav", "Temp.avi", "Demux.mp3", "Temp.ogg"})
    files.push_back(outDir + name);
  if (!workDir.empty())
    for (const char* name : {"temppos.txt", "divx2pass.log"}) files.push_back(workDir + name);
  for (int i = 1; i <= 9; ++i) files.push_back(outDir + "Temp_vts_" + std::to_string(i) + ".avi");
  files.push_back(outDir + "Temp_final.avi");
  if (!workDir.empty())
    for (int i = 1; i <= 9; ++i)
      files.push_back(workDir + "Script_vts_" + std::to_string(i) + ".vcf");
  return files;
}

}  // namespace velmora
