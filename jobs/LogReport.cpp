#include "jobs/LogReport.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>

#include "core/LangTexts.h"
#include "core/Sarouk.h"
#include "core/ScriptBuilder.h"
#include "core/ScriptDialect.h"
#include "core/Text.h"

namespace velmora {
namespace {

const std::string kRule(55, '~');
const char kRedirections[] = " >> 1.txt 2>> 2.txt";
const char kSeparatorWord[] = "RIEN";

// Messages the encoder prints on every run that only alarm users.
const std::array<const char*, 4> kNoiseParts = {
    "frameno.avi", "codecs.conf", "codecs.ini",
    "The selected video_out device is incompatible with this codec."};
const char kNoiseLine[] = ": No such file or directory";

std::string warningLine(const std::string& path) {
  return "WARNING: Unable to load \"" + path + "\"";
}

void addSeparator(std::vector<std::string>& lines) {
  lines.insert(lines.end(), {"", kRule, kRule, ""});
}

void addScript(std::vector<std::string>& lines, const LogReportInput& in) {
  // A missing script also gets the warning here, whereas addOutput passes over a missing file in
  // silence.
  if (in.script.state != LogFile::State::Loaded) {
    lines.push_back(warningLine(in.scriptPath));
    return;
  }
  // The sh script's note of a failed encoder run is the system's own step,
  // not part of the encoder's command: the command is shown without it.
  const std::string endNote = encoderEndNote(ScriptDialect::posix());
  for (auto line : splitLogLines(Sar_TextFromOem(in.script.text))) {
    // The note is cut out before the word tests below, so nothing inside it can cause the whole
    // command line to be skipped.
    line = replaceAll(line, endNote, "");
    if (Sar_StringInString(line, "echo") || Sar_StringInString(line, "VidIzo")) continue;
    lines.push_back(">  " + replaceAllIgnoreCase(line, kRedirections, ""));
  }
}

// A line the script's tail echoes into the logs: its separator rule or the
// filler word (with nothing else on the line).
bool echoedByTheScript(const std::string& line) {
  const std::string text = trim(replaceAllIgnoreCase(line, kSeparatorWord, ""));
  return text.empty() || text == kRule;
}

// The script echoes its separators last; the final lines of each file are
// left out of the report for that reason, up to `dropLast` of them, but only
// lines the script echoed: when the encoder's output is short, its last
// lines (the encoder wrapper's notice, an error) are the encoder's own.
void addOutput(std::vector<std::string>& lines, const LogFile& file, const std::string& path,
               size_t dropLast) {
  if (file.state == LogFile::State::Missing) return;
  if (file.state == LogFile::State::Unreadable) {
    lines.push_back(warningLine(path));
    return;
  }
  auto fileLines = splitLogLines(file.text);
  for (size_t dropped = 0;
       dropped < dropLast && !fileLines.empty() && echoedByTheScript(fileLines.back()); ++dropped)
    fileLines.pop_back();
  for (const auto& line : fileLines)
    lines.push_back(replaceAllIgnoreCase(line, kSeparatorWord, ""));
}

bool isNoise(const std::string& line) {
  // This text must be the whole line, because the same words after a file name may report a real
  // problem; the other parts match anywhere in the line.
  if (line == kNoiseLine) return true;
  for (const char* part : kNoiseParts)
    if (Sar_StringInString(line, part)) return true;
  return false;
}

}  // namespace

LogFile loadLogFile(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return {};
  LogFile file;
  // Set before the checks, so each early return below reports Unreadable. The text is handed over
  // only after a full read, so a read error never passes on half a file.
  file.state = LogFile::State::Unreadable;
  // Checked before opening, since opening a named pipe for reading could block until a writer
  // appears.
  if (!S_ISREG(info.st_mode)) return file;
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return file;
  std::string text;
  char buffer[65536];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0) {
      close(fd);
      return file;
    }
    if (n == 0) break;
    text.append(buffer, static_cast<size_t>(n));
  }
  close(fd);
  file.state = LogFile::State::Loaded;
  file.text = std::move(text);
  return file;
}

std::vector<std::string> splitLogLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t i = 0;
  while (i < text.size()) {
    size_t end = text.find_first_of("\r\n", i);
    if (end == std::string_view::npos) {
      lines.emplace_back(text.substr(i));
      break;
    }
    lines.emplace_back(text.substr(i, end - i));
    // One CR and then one LF are skipped, so CRLF is a single line end. For example, "a\r\n\nb"
    // gives "a", "" and "b", and every pass moves forward by at least one character.
    i = end;
    if (text[i] == '\r') ++i;
    if (i < text.size() && text[i] == '\n') ++i;
  }
  return lines;
}

std::vector<std::string> buildLogLines(const LogReportInput& in) {
  std::vector<std::string> lines = {in.mainTitle, "", "    Template selected : " + in.deviceName,
                                    ""};
  if (in.scriptRan) addScript(lines, in);
  addSeparator(lines);
  addOutput(lines, in.output, in.outputPath, 3);
  addSeparator(lines);
  addOutput(lines, in.errors, in.errorsPath, 4);
  if (in.stoppedBeforeEnd) lines.push_back("The encoding process was stopped before the end...");
  for (auto& line : lines)
    if (isNoise(line)) line.clear();
  const bool anyFailed = std::any_of(in.verdicts.begin(), in.verdicts.end(),
                                     [](const TaskVerdict& v) { return !v.ok; });
  if (anyFailed) {
    lines.insert(lines.end(), {"", kRule});
    for (const auto& verdict : in.verdicts) lines.push_back(verdict.line);
  }
  if (!in.failureDetail.empty()) lines.insert(lines.end(), {"", in.failureDetail});
  return lines;
}

std::string logSummary(int tasks, const std::vector<TaskVerdict>& verdicts) {
  const auto failed = static_cast<int>(
      std::count_if(verdicts.begin(), verdicts.end(), [](const TaskVerdict& v) { return !v.ok; }));
  if (failed == 0) return std::to_string(tasks) + " " + Lang("Lang_EncodingFinished");
  return std::to_string(tasks - failed) + " " + Lang("Lang_EncodingFinished") + ", " +
         std::to_string(failed) + " " + Lang("Lang_OutputCheckFailed");
}

std::string stoppedSummary(int tasks, int done) {
  return "Stopped: " + std::to_string(done) + " of " + std::to_string(tasks) + " tasks encoded, " +
         std::to_string(tasks - done) + " not done";
}

LogReport buildLogReport(const LogReportInput& input, int tasks) {
  if (!input.failure.empty()) return {input.failure, buildLogLines(input)};
  if (!input.stoppedBeforeEnd) return {logSummary(tasks, input.verdicts), buildLogLines(input)};
  // A stop leaves tasks undone: only the tasks whose output passed were encoded.
  const auto done = static_cast<int>(std::count_if(input.verdicts.begin(), input.verdicts.end(),
                                                   [](const TaskVerdict& v) { return v.ok; }));
  return {stoppedSummary(tasks, done), buildLogLines(input)};
}

}  // namespace velmora
