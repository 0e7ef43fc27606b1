/*
 * Checks the one-line text form of a task: reading it into a TaskRecord, writing it back,
 * anchoring its relative paths and adding percentage fields to a queue. Commas separate the main
 * fields, dashes the option group and semicolons the switches, so paths and subtitle options are
 * escaped on writing and restored on reading. Most tests start from one of two sample lines, for a
 * plain file or a DVD title set, and change a piece of it.
 */
#include "core/TaskLine.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// The option group begins with quality 12, sample rate 22050 and audio bitrate 24. A lone space
// stands for a field with no value, and it must survive rewriting because the line is compared
// whole.
constexpr const char* kNormal =
    R"X(C:\Videos\clip.mpg,D:\Out\clip_Archos.avi,12-22050-24- -Mono-5400-25.000-DIVX-0-0-36- - - -0,320x240,6;0;0;0;0;0;0;0;0;0;0;0;-1;25.000)X";
// The DVD form opens with the number of VOB files, the audio stream and the base name, joined by
// semicolons. Its option group is shorter than the normal one, so the same position does not mean
// the same field in both.
constexpr const char* kDvd =
    R"X(3;128;D:\VIDEO_TS\VTS_01,D:\Out\movie_Archos.avi,36-44100-128- -Stereo-6000-0-36- -0,320x240,0;0;0;0;0;0;0;0;0;0;0;0;-1;25.000)X";

// A failed read is reported with its reason, and an empty record is returned so that the test goes
// on without touching a missing value.
TaskRecord read(std::string_view line) {
  auto record = readTaskLine(line);
  EXPECT_TRUE(record.ok()) << record.error();
  return record.ok() ? *record : TaskRecord{};
}

TEST(TaskLineTest, ReadsAndRewritesTheNormalForm) {
  TaskRecord r = read(kNormal);
  EXPECT_FALSE(r.dvd);
  EXPECT_EQ(r.source, R"(C:\Videos\clip.mpg)");
  EXPECT_EQ(r.destination, R"(D:\Out\clip_Archos.avi)");
  EXPECT_EQ(r.quality, 12);
  EXPECT_EQ(r.sampleRate, "22050");
  EXPECT_EQ(r.audioBitrate, "24");
  EXPECT_EQ(r.subtitle.kind, SubtitleKind::None);
  EXPECT_EQ(r.channels, "Mono");
  EXPECT_EQ(r.sizeWeight, 5400);
  EXPECT_EQ(r.fourCC, "DIVX");
  EXPECT_EQ(r.saturation, 36);
  EXPECT_EQ(r.crop, " ");
  EXPECT_EQ(r.cutStart, " ");
  EXPECT_EQ(r.scaleWidth, 320);
  EXPECT_EQ(r.scaleHeight, 240);
  EXPECT_EQ(r.brightness, 6);
  // The switch is written as -1 in the line, which counts as true.
  EXPECT_TRUE(r.switches.normalize);
  EXPECT_FALSE(r.switches.live);
  EXPECT_EQ(r.framerateBox, "25.000");
  EXPECT_FALSE(r.percentage.has_value());
  EXPECT_EQ(writeTaskLine(r), kNormal);

  // The percentage is an optional last field: absent before, it is now added after a comma. Line
  // ends left over from a file are ignored on reading.
  r.percentage = 100;
  EXPECT_EQ(writeTaskLine(r), std::string(kNormal) + ",100");
  EXPECT_EQ(read(std::string(kNormal) + ",100\r\n").percentage, 100);
}

TEST(TaskLineTest, ReadsAndRewritesTheDvdForm) {
  TaskRecord r = read(kDvd);
  EXPECT_TRUE(r.dvd);
  EXPECT_EQ(r.nbVobs, 3);
  EXPECT_EQ(r.audioStream, "128");
  EXPECT_EQ(r.source, R"(D:\VIDEO_TS\VTS_01)");
  EXPECT_EQ(r.quality, 36);
  EXPECT_EQ(r.sampleRate, "44100");
  EXPECT_EQ(r.volume, 0);
  EXPECT_EQ(r.saturation, 36);
  EXPECT_EQ(r.contrast, "0");
  EXPECT_EQ(writeTaskLine(r), kDvd);
}

// Each path holds characters that separate fields or mean something to a shell. The line break
// check matters because a task must stay on one line of its list.
TEST(TaskLineTest, HostilePathsSurviveAWriteAndARead) {
  const std::string paths[] = {
      "/films/a,b;c.avi",        "/films/it's \"quoted\".avi", "/films/$(touch X) `id` $HOME.avi",
      "/films/two\nlines\r.avi", "/films/50% -vf x.avi",       "C:\\My-Films\\a,b.avi",
  };
  for (const auto& path : paths) {
    TaskRecord r = read(kNormal);
    r.source = path;
    r.destination = path + ".out";
    std::string line = writeTaskLine(r);
    EXPECT_EQ(line.find('\n'), std::string::npos);
    TaskRecord back = read(line);
    EXPECT_EQ(back.source, path);
    EXPECT_EQ(back.destination, path + ".out");

    // In DVD form the source follows two semicolon-separated values, so a semicolon inside the
    // path is put to the test here as well.
    TaskRecord dvd = read(kDvd);
    dvd.source = path;
    EXPECT_EQ(read(writeTaskLine(dvd)).source, path);
  }
}

// Dashes and commas would split the line, so they become _minus_ and _comma_, in the option names
// as well as in the path.
TEST(TaskLineTest, SubtitleOptionsAreEscapedAndComeBack) {
  const std::string options = R"X( -sub "C:\My-Films\a,b.srt" )X";
  EXPECT_EQ(escapeSubtitles(options), R"X( _minus_sub "C:\My_minus_Films\a_comma_b.srt" )X");
  TaskRecord r = read(kNormal);
  r.subtitles = options;
  TaskRecord back = read(writeTaskLine(r));
  EXPECT_EQ(back.subtitles, options);
  EXPECT_EQ(back.subtitle.kind, SubtitleKind::ExternalFile);
  EXPECT_EQ(back.subtitle.path, R"(C:\My-Films\a,b.srt)");
}

// Outer spaces are part of each form, so "-sid 2" without its final space is refused. Extra text
// after a closing quote or a stream number is refused too, which keeps a subtitle field from
// carrying other options or commands.
TEST(TaskLineTest, SubtitleForms) {
  struct Case {
    const char* text;
    bool ok;
    SubtitleKind kind;
    const char* path;
    const char* stream;
  } cases[] = {
      {" ", true, SubtitleKind::None, "", ""},
      {"", true, SubtitleKind::None, "", ""},
      {"-sid 2 ", true, SubtitleKind::EmbeddedStream, "", "2"},
      {R"X( -sub "/s/a b.srt" )X", true, SubtitleKind::ExternalFile, "/s/a b.srt", ""},
      {R"X( -ifo "/d/VTS_01_0.IFO" -sid 3)X", true, SubtitleKind::DvdTrack, "/d/VTS_01_0.IFO", "3"},
      {"-sid 2", false, SubtitleKind::None, "", ""},
      {"-sid x ", false, SubtitleKind::None, "", ""},
      {R"X( -sub "" )X", false, SubtitleKind::None, "", ""},
      {R"X( -sub "a" $(touch X) "b" )X", false, SubtitleKind::None, "", ""},
      {R"X( -ifo "a" -sid 3;id)X", false, SubtitleKind::None, "", ""},
      {" -vf crop ", false, SubtitleKind::None, "", ""},
  };
  for (const auto& c : cases) {
    auto parsed = parseSubtitleOptions(c.text);
    ASSERT_EQ(parsed.ok(), c.ok) << "[" << c.text << "]";
    // A refused text has no parsed value to look at.
    if (!c.ok) continue;
    EXPECT_EQ(parsed->kind, c.kind);
    EXPECT_EQ(parsed->path, c.path);
    EXPECT_EQ(parsed->stream, c.stream);
  }
}

TEST(TaskLineTest, BooleansAcceptNumbersAndWords) {
  std::string line = kNormal;
  // The lengths 7 and 8 are those of the searched texts, so only the two switches after the
  // brightness change. The second replacement relies on the text left by the first.
  line.replace(line.find(",6;0;0;"), 7, ",6;1;True;");
  TaskRecord r = read(line);
  EXPECT_TRUE(r.switches.videoCopy);
  EXPECT_TRUE(r.switches.bFrames);
  line.replace(line.find(";1;True;"), 8, ";false;0;");
  EXPECT_FALSE(read(line).switches.videoCopy);
}

TEST(TaskLineTest, MalformedLinesAreErrorsNamingTheField) {
  // The text to replace must occur in the line: find would otherwise give npos, and replace would
  // throw. Only the first occurrence changes.
  auto replace = [](std::string line, std::string_view from, std::string_view to) {
    line.replace(line.find(from), from.size(), to);
    return line;
  };
  // An emptied size weight is reported against the option group, an unreadable one against the
  // field itself. The DVD entries put a new head on the rest of the normal line, and the error
  // must name the faulty part of that head. A count of 3 is read elsewhere, while 10 is already
  // too many.
  const std::string normal = kNormal;
  struct Case {
    std::string line;
    std::string field;
  } cases[] = {
      {replace(normal, "-0-0-36-", "-0-x-36-"), "volume"},
      {replace(normal, "12-22050", "1.5-22050"), "video quality"},
      {replace(normal, "-5400-", "--"), "option group"},
      {replace(normal, "-5400-", "-54x-"), "size weight"},
      {replace(normal, "- - - -0,", "- -1;touch X- -0,"), "cut start"},
      {replace(normal, ";-1;25.000", ";-1;1&calc"), "frame rate"},
      {replace(normal, ";-1;25.000", ";maybe;25.000"), "normalisation"},
      {replace(normal, "6;0;", "x;0;"), "brightness"},
      {replace(normal, "320x240", "320"), "scale size"},
      {normal + ",1x", "percentage"},
      {normal + ",101", "percentage"},
      {replace(normal, "DIVX", "DIVX,extra"), "option group"},
      {normal + ",100,7", "fields"},
      {"3;x;D:\\V" + normal.substr(normal.find(',')), "audio stream"},
      {"-vf;0;D:\\V" + normal.substr(normal.find(',')), "number of VOB files"},
      {"10;0;D:\\V" + normal.substr(normal.find(',')), "number of VOB files"},
      {"39999;0;D:\\V" + normal.substr(normal.find(',')), "number of VOB files"},
      {"-dumpstream" + normal.substr(normal.find(',')), "source"},
  };
  for (const auto& c : cases) {
    auto record = readTaskLine(c.line);
    ASSERT_FALSE(record.ok()) << c.line;
    EXPECT_NE(record.error().find(c.field), std::string::npos) << record.error();
  }
}

TEST(TaskLineTest, DisplayLineShowsBothFileNames) {
  EXPECT_EQ(displayLine(R"(C:\Videos\clip.mpg)", R"(D:\Out\clip_Archos.avi)"),
            "clip.mpg  ---->  clip_Archos.avi");
  EXPECT_EQ(displayLine("/films/clip.mpg", "/out/clip.avi"), "clip.mpg  ---->  clip.avi");
}

TEST(TaskLineTest, RelativePathsAreAnchoredInAFolder) {
  // Keeps everything from the option group on, with its leading comma, so each case spells out
  // only the two paths.
  const std::string rest = std::string(kNormal).substr(std::string(kNormal).find(",12-"));
  const std::string dvdRest = std::string(kDvd).substr(std::string(kDvd).find(",36-"));
  struct Case {
    std::string line;
    std::string folder;
    std::string expected;
  } cases[] = {
      {"clip.mpg,out/x.avi" + rest, "/lists", "/lists/clip.mpg,/lists/out/x.avi" + rest},
      {"/films/clip.mpg,../x.avi" + rest, "/lists/", "/films/clip.mpg,/lists/../x.avi" + rest},
      {"3;128;VIDEO_TS/VTS_01,/out/m.avi" + dvdRest, "/l",
       "3;128;/l/VIDEO_TS/VTS_01,/out/m.avi" + dvdRest},
      // The folder is escaped as the paths of the line are.
      {"a_comma_b.mpg,x.avi" + rest, "/my,lists",
       "/my_comma_lists/a_comma_b.mpg,/my_comma_lists/x.avi" + rest},
      {"clip.mpg,x.avi" + rest + ",100", "/lists", "/lists/clip.mpg,/lists/x.avi" + rest + ",100"},
      {"not,a,task,line", "/lists", "not,a,task,line"},
      {"", "/lists", ""},
  };
  // Absolute paths stay as they are, a folder ending in a slash gets no second one, and ".." is
  // kept rather than resolved. A line that is not a task comes back unchanged.
  for (const Case& c : cases)
    EXPECT_EQ(anchorTaskLinePaths(c.line, c.folder), c.expected) << c.line;
  // Reading the result restores the commas of folder and file alike, which shows that both were
  // escaped exactly once.
  const TaskRecord r = read(anchorTaskLinePaths("a_comma_b.mpg,x.avi" + rest, "/my,lists"));
  EXPECT_EQ(r.source, "/my,lists/a,b.mpg");
}

std::string weighted(long long weight) {
  TaskRecord r = read(kNormal);
  r.sizeWeight = weight;
  return writeTaskLine(r);
}

// Each field is the running share of the total weight, not the task's own share: with 60, 30 and
// 10 out of 100 the tasks end at 60, 90 and 100.
TEST(TaskLineTest, PercentageFieldsShareTheQueueByDuration) {
  auto lines = applyPercentageFields({weighted(60), weighted(30), weighted(10)});
  ASSERT_TRUE(lines.ok());
  EXPECT_EQ(read((*lines)[0]).percentage, 60);
  EXPECT_EQ(read((*lines)[1]).percentage, 90);
  EXPECT_EQ(read((*lines)[2]).percentage, 100);

  auto single = applyPercentageFields({weighted(5400) + ",40"});
  ASSERT_TRUE(single.ok());
  EXPECT_EQ((*single)[0], weighted(5400) + ",100");  // an earlier field is replaced
}

// A total of zero would mean dividing by zero, so the tasks count equally: 1/3 and 2/3 are cut
// down to 33 and 66, and the last one reaches 100. An empty queue is no error.
TEST(TaskLineTest, PercentageFieldsOfZeroWeightsAreEvenShares) {
  auto lines = applyPercentageFields({weighted(0), weighted(0), weighted(0)});
  ASSERT_TRUE(lines.ok());
  EXPECT_EQ(read((*lines)[0]).percentage, 33);
  EXPECT_EQ(read((*lines)[1]).percentage, 66);
  EXPECT_EQ(read((*lines)[2]).percentage, 100);
  EXPECT_TRUE(applyPercentageFields({}).ok());
}

TEST(TaskLineTest, PercentageFieldsOfAHugeQueueStayWithinAHundred) {
  // Twelve-digit weights over 93,000 lines: the running sum times 100 is
  // beyond 64 bits for the last lines of the list.
  const std::vector<std::string> queue(93000, weighted(999999999999LL));
  // The full sum is about 9.3e16, and times 100 it is about 9.3e18, just over the signed 64-bit
  // limit of about 9.22e18. An overflow would show as a percentage that drops or leaves the range.
  auto lines = applyPercentageFields(queue);
  ASSERT_TRUE(lines.ok()) << lines.error();
  int previous = 0;
  for (const std::string& line : *lines) {
    // Commas inside paths are escaped, so the last comma is the one before the percentage.
    const int percent = std::stoi(line.substr(line.rfind(',') + 1));
    ASSERT_GE(percent, previous) << line;
    ASSERT_LE(percent, 100) << line;
    previous = percent;
  }
  EXPECT_EQ(previous, 100);
}

// One unreadable weight fails the whole call, since no share can be worked out without the total.
// The message counts tasks from 1, so the second entry is "Task 2".
TEST(TaskLineTest, PercentageFieldsRefuseABadWeight) {
  std::string bad = weighted(10);
  bad.replace(bad.find("-10-"), 4, "-ten-");
  auto lines = applyPercentageFields({weighted(10), bad});
  ASSERT_FALSE(lines.ok());
  EXPECT_NE(lines.error().find("Task 2"), std::string::npos);
}

}  // namespace
}  // namespace velmora
