#pragma once

// The run's log report: the one-line summary and the log text that the log
// window shows after a run, built from the job script (temp.bat) and the
// encoder's collected output (1.txt, 2.txt).

#include <string>
#include <string_view>
#include <vector>

#include "platform/JobState.h"

namespace velmora {

// One file of the working directory as the report sees it.
struct LogFile {
  enum class State { Missing, Unreadable, Loaded };
  State state = State::Missing;
  std::string text;  // when Loaded

  bool existsButUnreadable() const { return state == State::Unreadable; }
};

// Missing when nothing is at `path`; Unreadable when something is there but
// cannot be read whole (a folder, no permission, a read error).
LogFile loadLogFile(const std::string& path);

// Lines as a text list reads them: CR, LF and CRLF each end a line, a last
// line without an end counts, and a final line end adds no empty line. The
// encoder's status lines end in a lone CR, so each becomes a line.
std::vector<std::string> splitLogLines(std::string_view text);

struct LogReportInput {
  std::string mainTitle;   // product name and version
  std::string deviceName;  // the chosen device
  std::string scriptPath;  // full paths, named in the warning lines
  std::string outputPath;
  std::string errorsPath;
  LogFile script;  // temp.bat
  LogFile output;  // 1.txt
  LogFile errors;  // 2.txt
  bool stoppedBeforeEnd = false;
  std::vector<TaskVerdict> verdicts;  // the output check of each task that ended
  // A run that could not go on (the settings store held too long, its
  // first process not started): the summary, and the log's last line.
  std::string failure;
  std::string failureDetail;
  bool scriptRan = true;  // false: the run ended before its script was written
};

struct LogReport {
  std::string summary;             // "<tasks> tasks have been encoded"
  std::vector<std::string> lines;  // the log text, line by line
};

// The lines of the log:
//  - the title; "", "    Template selected : <device>", "";
//  - each script line not holding "echo" or "VidIzo", as ">  " + the line
//    with every " >> 1.txt 2>> 2.txt" removed (any letter case);
//  - "", two rules of 55 "~", "";
//  - 1.txt without its last 3 lines, 2.txt (after the same separator) without
//    its last 4, each line with every "RIEN" removed (any letter case), so
//    the separators the script echoes at its end stay out of the report;
//  - (no script lines when the script never ran: temp.bat is an earlier run's);
//  - "The encoding process was stopped before the end..." for a stopped run;
//  - when a task's output failed its check: "", a rule of 55 "~", and the
//    verdict line of each task, so the failure and its measured and
//    expected values close the log;
//  - a failed run's failureDetail, after an empty line.
// A script that cannot be read, or an output file that exists but cannot be
// read, gives the line: WARNING: Unable to load "<path>" (never dropped).
// Finally lines holding known harmless encoder complaints are blanked.
std::vector<std::string> buildLogLines(const LogReportInput& input);

// "<tasks> tasks have been encoded"; when outputs failed their check,
// "<good> tasks have been encoded, <failed> failed the output check".
std::string logSummary(int tasks, const std::vector<TaskVerdict>& verdicts = {});

// "Stopped: <done> of <tasks> tasks encoded, <tasks - done> not done".
std::string stoppedSummary(int tasks, int done);

// After a stop the summary is stoppedSummary(), `done` counting the tasks
// whose output passed its check; a run that failed has its failure as the
// summary.
LogReport buildLogReport(const LogReportInput& input, int tasks);

}  // namespace velmora
