/*
 * Checks how the text of an encoding log is put together from the run's script, its output file
 * and its error file, and what one-line summary goes with it. Most tests start from one sample
 * input, change a single part and compare the lines that come back. Those lines keep a fixed
 * order: a four-line heading, the script's commands, 1.txt, then 2.txt, with a four-line separator
 * before each of the two files. The absolute indexes used in the tests follow from that layout.
 */
#include "jobs/LogReport.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/LangTexts.h"
#include "tests/support/TestEnvironment.h"

namespace velmora {
namespace {

// Must match the separator the script echoes, character for character, because the tests expect it
// to be recognised and left out at the end of both files.
const std::string kRule(55, '~');

LogFile loaded(std::string text) { return {LogFile::State::Loaded, std::move(text)}; }

// Holds one example of each thing the log has to treat: step-runner and echo lines, redirections
// in mixed case, bare CR status lines, "RIEN" in two spellings, known noise and the closing
// echoes. Changing a line here shifts the counts and indexes in the tests below.
LogReportInput sampleInput() {
  LogReportInput in;
  in.mainTitle = "Velmora 1.0";
  in.deviceName = "PDA";
  in.scriptPath = "/w/temp.bat";
  in.outputPath = "/w/1.txt";
  in.errorsPath = "/w/2.txt";
  in.script = loaded(
      ".\\VidIzo.exe 100 1 \"Encoding streams\"\r\n"
      ".\\mencoder.exe \"D:\\a.avi\" -o \"D:\\b.avi\" >> 1.txt 2>> 2.TXT\r\n"
      "echo RIEN >> 1.txt 2>> 2.txt\r\n"
      ".\\VidIzo.exe 100 5 \"D:\\b.avi\"\r\n");
  in.output = loaded("MEncoder 1.0\nPos: 1.0s\rPos: 2.0s\rRIEN\nvalue RiEn kept\n" + kRule +
                     "\nRIEN\nRIEN\n");
  in.errors =
      loaded("codecs.conf missing\n: No such file or directory\nreal error\n" + kRule + "\n");
  return in;
}

TEST(LogReportTest, BuildsTheLogStepByStep) {
  resetLangToEnglish();
  auto lines = buildLogLines(sampleInput());
  const std::vector<std::string> expected = {
      "Velmora 1.0", "", "    Template selected : PDA", "",
      // The script without its step-runner and echo lines, redirections cut.
      ">  .\\mencoder.exe \"D:\\a.avi\" -o \"D:\\b.avi\"", "", kRule, kRule, "",
      // 1.txt: status lines split on CR, "RIEN" removed, last 3 lines dropped.
      "MEncoder 1.0", "Pos: 1.0s", "Pos: 2.0s", "", "value  kept", "", kRule, kRule, "",
      // 2.txt: known noise blanked, the script's separator dropped.
      "", "", "real error"};
  EXPECT_EQ(lines, expected);
}

TEST(LogReportTest, TheShScriptShowsItsEncoderCommandsWithoutTheirFailureNote) {
  auto in = sampleInput();
  in.script = loaded(
      "./VidIzo 100 1 'Encoding streams'\n"
      "./mencoder '/v/a.avi' -o '/v/b.avi' >> 1.txt 2>> 2.txt || ./VidIzo ended \"$?\"\n"
      "./cat '/d/VTS_01_1.vob' | ./mencoder -o '/v/c.avi' - >> 1.txt 2>> 2.txt"
      " || ./VidIzo ended \"$?\"\n"
      "./VidIzo 100 5 '/v/b.avi'\n");
  // Index 4 is the first line after the heading. Four script lines go in and two come out, each
  // cut at its first redirection, which also takes away the "||" part, while the pipe between two
  // commands stays.
  const auto lines = buildLogLines(in);
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 4, lines.begin() + 6),
            (std::vector<std::string>{">  ./mencoder '/v/a.avi' -o '/v/b.avi'",
                                      ">  ./cat '/d/VTS_01_1.vob' | ./mencoder -o '/v/c.avi' -"}));
}

TEST(LogReportTest, StoppedRunGetsItsWarningLine) {
  auto in = sampleInput();
  in.stoppedBeforeEnd = true;
  EXPECT_EQ(buildLogLines(in).back(), "The encoding process was stopped before the end...");
}

TEST(LogReportTest, ShortAndMissingFilesContributeNothing) {
  auto in = sampleInput();
  in.output = loaded(kRule + "\nRIEN\nRIEN\n");  // only what the script echoes last
  in.errors = loaded(kRule + "\n");
  auto lines = buildLogLines(in);
  // 5 is the four heading lines plus the one mencoder command; each 4 is a separator block of an
  // empty line, two rules and an empty line. Files that hold just the closing echoes give the same
  // 13 lines as missing files.
  EXPECT_EQ(lines.size(), 5u + 4u + 4u);
  in.output = {};
  in.errors = {};
  EXPECT_EQ(buildLogLines(in).size(), 5u + 4u + 4u);
}

// Up to 3 lines of 1.txt and 4 of 2.txt are left out at the end, but only
// those the script echoed there: an encode that printed little keeps its
// last lines (the encoder wrapper's notice, the encoder's complaint).
TEST(LogReportTest, LeavesOutOnlyWhatTheScriptEchoedLast) {
  // Six lines go in and just the last three are dropped, so the two earlier "RIEN" lines remain as
  // empty lines. In 2.txt the rule alone goes, although up to four lines could.
  auto in = sampleInput();
  in.output = loaded("Pos: 2.0s\nRIEN\nRIEN\n" + kRule + "\nRIEN\nRIEN\n");
  in.errors =
      loaded("velmora-mencoder: the cut starts at 2.00 s\n[aac] channel element\n" + kRule + "\n");
  const auto lines = buildLogLines(in);
  const std::vector<std::string> tail(lines.end() - 9, lines.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"Pos: 2.0s", "", "", "", kRule, kRule, "",
                                            "velmora-mencoder: the cut starts at 2.00 s",
                                            "[aac] channel element"}));
}

TEST(LogReportTest, UnreadableFilesGiveWarningLinesThatAreNeverDropped) {
  auto in = sampleInput();
  in.script = {};  // temp.bat missing counts as unreadable
  in.output = {LogFile::State::Unreadable, ""};
  in.errors = {LogFile::State::Unreadable, ""};
  auto lines = buildLogLines(in);
  // With one warning in place of each file, the positions are 4, then 4 + 1 + 4 = 9, then 9 + 1 +
  // 4 = 14.
  EXPECT_EQ(lines[4], "WARNING: Unable to load \"/w/temp.bat\"");
  EXPECT_EQ(lines[9], "WARNING: Unable to load \"/w/1.txt\"");
  EXPECT_EQ(lines[14], "WARNING: Unable to load \"/w/2.txt\"");
  EXPECT_EQ(lines.size(), 15u);
}

TEST(LogReportTest, BlanksOnlyTheKnownNoise) {
  auto in = sampleInput();
  // An empty but loaded script adds no line and no warning, so 1.txt starts at 4 + 4 = 8.
  in.script = loaded("");
  in.output = loaded(
      "frameno.avi: not found\n"
      "The selected video_out device is incompatible with this codec.\n"
      "x: No such file or directory\n"
      "CODECS.CONF\n"
      "d1\nd2\nd3\n");
  auto lines = buildLogLines(in);
  // Lines 8.. hold 1.txt: two blanked, then the ones that only look alike.
  EXPECT_EQ(lines[8], "");
  EXPECT_EQ(lines[9], "");
  EXPECT_EQ(lines[10], "x: No such file or directory");
  EXPECT_EQ(lines[11], "CODECS.CONF");
}

TEST(LogReportTest, SplitsLinesLikeATextList) {
  using V = std::vector<std::string>;
  EXPECT_EQ(splitLogLines(""), V{});
  EXPECT_EQ(splitLogLines("a"), V{"a"});
  EXPECT_EQ(splitLogLines("a\r\nb\n"), (V{"a", "b"}));
  EXPECT_EQ(splitLogLines("a\rb\r"), (V{"a", "b"}));
  EXPECT_EQ(splitLogLines("a\n\nb"), (V{"a", "", "b"}));
  // The first CR ends "a" by itself and the following CR LF counts as one line end, which leaves
  // one empty line between them.
  EXPECT_EQ(splitLogLines("a\r\r\nb"), (V{"a", "", "b"}));
}

TEST(LogReportTest, LoadsFilesAndTellsMissingFromUnreadable) {
  const std::string dir = test::makeTempDir("log");
  test::writeFile(dir + "/1.txt", "x\r\ny");
  auto file = loadLogFile(dir + "/1.txt");
  EXPECT_EQ(file.state, LogFile::State::Loaded);
  EXPECT_EQ(file.text, "x\r\ny");
  EXPECT_EQ(loadLogFile(dir + "/none.txt").state, LogFile::State::Missing);
  // A directory under the file's name exists but cannot be read as a file, which gives the
  // unreadable state without touching permissions.
  std::filesystem::create_directory(dir + "/2.txt");
  EXPECT_TRUE(loadLogFile(dir + "/2.txt").existsButUnreadable());
}

TEST(LogReportTest, SummaryCountsTheTasksThatEnded) {
  resetLangToEnglish();
  auto report = buildLogReport(sampleInput(), 3);
  EXPECT_EQ(report.summary, "3 tasks have been encoded");
  EXPECT_FALSE(report.lines.empty());

  // A run stopped in its second task: one ended, two never did.
  LogReportInput stopped = sampleInput();
  stopped.stoppedBeforeEnd = true;
  // The count of ended tasks comes from the verdicts: one verdict out of 3 leaves 2 not done, and
  // none leaves 3.
  stopped.verdicts = {{true, "Output check: task 1 (a.avi): passed"}};
  EXPECT_EQ(buildLogReport(stopped, 3).summary, "Stopped: 1 of 3 tasks encoded, 2 not done");
  stopped.verdicts.clear();
  EXPECT_EQ(buildLogReport(stopped, 3).summary, "Stopped: 0 of 3 tasks encoded, 3 not done");
}

}  // namespace
}  // namespace velmora
