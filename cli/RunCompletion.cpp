#include "cli/RunCompletion.h"

#include <sys/stat.h>
#include <unistd.h>

#include "cli/CliExit.h"
#include "cli/ProgressPrinter.h"
#include "cli/RunFollower.h"
#include "core/Clock.h"
#include "core/Text.h"
#include "jobs/LogReport.h"

namespace velmora::cli {

int RunCompletion::follow(const std::vector<std::string>& outputs, std::FILE* out, std::FILE* err) {
  ProgressPrinter printer(err, ::isatty(::fileno(err)) == 1, Clock::system());
  HeadlessDialogs& runnerDialogs = session_.runnerDialogs();
  RunFollower follower(
      session_.monitor(), session_.processes(), Clock::system(), printer, signals_,
      [&runnerDialogs] { return runnerDialogs.lastMessage(); }, session_.workDir());
  const RunEnd end = follower.follow();
  if (end.processesLeft)
    std::fprintf(err, "velmora-cli: some processes of the run could not be ended (group %d)\n",
                 static_cast<int>(session_.processes().group()));
  printReport(out);
  if (end.stoppedBySignal) {
    const std::string pending = session_.workDir() + "velmoraTaches.txt";
    std::fprintf(err,
                 "velmora-cli: stopped. The tasks that had not ended are kept in %s\n"
                 "(velmora-cli run '%s' takes them up again)\n",
                 pending.c_str(), pending.c_str());
    return kExitStopped;
  }
  bool allMade = true;
  for (const std::string& path : outputs) {
    if (madeByThisRun(path)) {
      std::fprintf(out, "Output: %s\n", path.c_str());
    } else {
      allMade = false;
      std::fprintf(err, "velmora-cli: the output was not made: %s\n", path.c_str());
    }
  }
  if (!end.failure.empty()) std::fprintf(err, "velmora-cli: %s\n", end.failure.c_str());
  if (allMade && end.failure.empty()) return kExitOk;
  const auto lines = encoderErrorLines(session_.workDir(), kErrorLines);
  if (!lines.empty()) {
    std::fprintf(err, "The encoder's last lines:\n");
    for (const std::string& line : lines) std::fprintf(err, "  %s\n", line.c_str());
  }
  return kExitFailed;
}

void RunCompletion::printReport(std::FILE* out) {
  const auto& report = session_.monitorHost().report;
  if (!report) return;
  if (wholeLog_)
    for (const std::string& line : report->lines) std::fprintf(out, "%s\n", line.c_str());
  std::fprintf(out, "%s\n", report->summary.c_str());
}

bool RunCompletion::madeByThisRun(const std::string& path) const {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size == 0) return false;
  // File times have whole-second granularity on some file systems.
  return info.st_mtime >= startedAt_ - 1;
}

std::vector<std::string> RunCompletion::encoderErrorLines(const std::string& workDir, int count) {
  const LogFile errors = loadLogFile(workDir + "2.txt");
  std::vector<std::string> kept;
  if (errors.state != LogFile::State::Loaded) return kept;
  for (const std::string& raw : splitLogLines(errors.text)) {
    const std::string line = trim(raw);
    if (line.empty() || line.find_first_not_of("~-=*") == std::string::npos) continue;
    if (equalsIgnoreCase(line, "RIEN")) continue;
    kept.push_back(line);
  }
  if (kept.size() > static_cast<size_t>(count)) kept.erase(kept.begin(), kept.end() - count);
  return kept;
}

}  // namespace velmora::cli
