/*
 * Waits for a started run to end, then turns its verdicts, report and failure text into messages
 * and an exit status. Results go to out, while progress and complaints go to err. A stop returns
 * early with its own status. Otherwise success needs one passed verdict for each output and no
 * failure of the run itself, and the closing line is built from a tally of the same facts.
 */
#include "cli/RunCompletion.h"

#include <sys/stat.h>
#include <unistd.h>

#include "cli/CliExit.h"
#include "cli/ProgressPrinter.h"
#include "cli/ResumeCommand.h"
#include "cli/RunFollower.h"
#include "core/Clock.h"
#include "core/Text.h"
#include "jobs/LogReport.h"

namespace velmora::cli {

int RunCompletion::follow(const std::vector<std::string>& outputs, std::FILE* out, std::FILE* err) {
  // Progress is drawn on err, so out can be redirected without it; err being a terminal decides
  // between the redrawn bar and plain lines.
  ProgressPrinter printer(err, ::isatty(::fileno(err)) == 1, Clock::system());
  HeadlessDialogs& runnerDialogs = session_.runnerDialogs();
  RunFollower follower(
      session_.monitor(), session_.processes(), Clock::system(), printer, signals_,
      [&runnerDialogs] { return runnerDialogs.lastMessage(); }, session_.workDir(),
      &session_.storeWatch());
  // Blocks until the run has ended or been stopped; the verdicts and the report are read only
  // after this.
  const RunEnd end = follower.follow();
  if (end.processesLeft)
    std::fprintf(err, "velmora-cli: some processes of the run could not be ended (group %d)\n",
                 static_cast<int>(session_.processes().group()));
  printReport(out);
  // The task count comes from the outputs, not the verdicts, so tasks that never reached a verdict
  // still count as not done.
  const RunTally tally{.tasks = static_cast<int>(outputs.size()),
                       .done = passedCount(),
                       .stopped = end.stoppedBySignal,
                       .failed = !end.failure.empty()};
  // Handled before the verdicts are judged, so a stopped run returns kExitStopped even if some of
  // its tasks had passed.
  if (end.stoppedBySignal) {
    const std::string pending = session_.workDir() + "velmoraTaches.txt";
    printClosingLine(runSummary(tally, ""), out);
    if (!queue_) {
      std::fprintf(err, "velmora-cli: stopped; nothing was written\n");
      return kExitStopped;
    }
    std::fprintf(err,
                 "velmora-cli: stopped. The tasks that had not ended are kept in %s\n"
                 "(%s takes them up again with this run's settings; delete it to discard "
                 "them)\n",
                 pending.c_str(), resumeCommand(session_.model(), pending).c_str());
    return kExitStopped;
  }
  const auto& verdicts = session_.monitor().verdicts();
  // A run that ended early has fewer verdicts than outputs and cannot be good, even if each
  // verdict passed.
  bool allGood = verdicts.size() == outputs.size();
  // Verdicts and outputs match by position. With three outputs and the verdicts passed, failed,
  // this prints one Output line and one verdict line, and the loop below names the third file as
  // not made.
  for (size_t i = 0; i < verdicts.size(); ++i) {
    if (verdicts[i].ok && i < outputs.size()) {
      std::fprintf(out, "Output: %s\n", outputs[i].c_str());
    } else {
      allGood = false;
      std::fprintf(err, "velmora-cli: %s\n", verdicts[i].line.c_str());
    }
  }
  for (size_t i = verdicts.size(); i < outputs.size(); ++i)
    std::fprintf(err, "velmora-cli: the task did not end; the output was not made: %s\n",
                 outputs[i].c_str());
  if (!end.failure.empty()) std::fprintf(err, "velmora-cli: %s\n", end.failure.c_str());
  const auto& report = session_.monitorHost().report;
  printClosingLine(runSummary(tally, report ? report->summary : ""), out);
  if (allGood && end.failure.empty()) return kExitOk;
  // Shown for any failure, including one of the run itself after all verdicts passed.
  const auto lines = encoderErrorLines(session_.workDir(), kErrorLines);
  if (!lines.empty()) {
    std::fprintf(err, "The encoder's last lines:\n");
    for (const std::string& line : lines) std::fprintf(err, "  %s\n", line.c_str());
  }
  return kExitFailed;
}

void RunCompletion::printReport(std::FILE* out) {
  // The report is absent when the run produced none, so both it and --log are needed before
  // anything is printed.
  const auto& report = session_.monitorHost().report;
  if (!report || !wholeLog_) return;
  for (const std::string& line : report->lines) std::fprintf(out, "%s\n", line.c_str());
  std::fprintf(out, "%s\n", report->summary.c_str());
}

// Call after printReport. When the closing line differs from the report's summary, as it can after
// a stop or failure, both are printed.
void RunCompletion::printClosingLine(const std::string& line, std::FILE* out) {
  const auto& report = session_.monitorHost().report;
  // The whole report has just ended with this very line.
  if (wholeLog_ && report && report->summary == line) return;
  std::fprintf(out, "%s\n", line.c_str());
}

std::string RunCompletion::runSummary(const RunTally& tally, const std::string& reportSummary) {
  if (tally.stopped) return stoppedSummary(tally.tasks, tally.done);
  const std::string of = std::to_string(tally.done) + " of " + std::to_string(tally.tasks);
  // Everything not done counts as failed: 3 done of 5 gives "3 of 5 tasks encoded, 2 failed". A
  // failure of the run also takes this form, so the report's summary cannot hide it.
  if (tally.done < tally.tasks || tally.failed)
    return of + " tasks encoded, " + std::to_string(tally.tasks - tally.done) + " failed";
  return reportSummary.empty() ? std::to_string(tally.done) + " tasks have been encoded"
                               : reportSummary;
}

int RunCompletion::passedCount() {
  int passed = 0;
  for (const auto& verdict : session_.monitor().verdicts()) passed += verdict.ok ? 1 : 0;
  return passed;
}

// workDir must end with a slash, because the file name is appended to it directly. An unreadable
// log gives an empty list, and the caller then prints no heading.
std::vector<std::string> RunCompletion::encoderErrorLines(const std::string& workDir, int count) {
  const LogFile errors = loadLogFile(workDir + "2.txt");
  std::vector<std::string> kept;
  if (errors.state != LogFile::State::Loaded) return kept;
  for (const std::string& raw : splitLogLines(errors.text)) {
    const std::string line = trim(raw);
    // Drops a line made up only of the rule characters; one other character is enough to keep it.
    if (line.empty() || line.find_first_not_of("~-=*") == std::string::npos) continue;
    if (equalsIgnoreCase(line, "RIEN")) continue;
    kept.push_back(line);
  }
  // Drops the oldest lines: 11 kept lines with a count of 8 lose their first 3. The size test
  // keeps the iterator from reaching before the beginning.
  if (kept.size() > static_cast<size_t>(count)) kept.erase(kept.begin(), kept.end() - count);
  return kept;
}

}  // namespace velmora::cli
