/*
 * Checks reading and writing of task list files, one task per line. The plain read splits the text
 * and turns relative names into names in the list's own folder, without judging the lines. The
 * checked read also requires each line to be a valid task line and refuses the whole file
 * otherwise, naming the line and the field. Writing keeps the lines as given and ends them with CR
 * LF.
 */
#include "lists/TaskListFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "core/TaskLine.h"
#include "core/Text.h"
#include "tests/support/TestEnvironment.h"

namespace velmora {
namespace {

using Lines = std::vector<std::string>;

// A complete valid line with absolute names, which the tests below alter one part at a time. The
// raw string keeps it free of escapes.
constexpr const char* kNormal =
    R"X(/films/clip.mpg,/out/clip_Archos.avi,12-22050-24- -Mono-5400-25.000-DIVX-0-0-36- - - -0,320x240,6;0;0;0;0;0;0;0;0;0;0;0;-1;25.000)X";

TEST(TaskListFileTest, SplitsOnEveryKindOfLineEnd) {
  struct Case {
    const char* text;
    Lines lines;
  };
  // A line end closes a line and does not open another, so "a\r\nb\r\n" gives two lines, not
  // three. CR LF counts once, while in "a\r\r\nb" the first CR stands alone and leaves an empty
  // line before the pair.
  const Case cases[] = {
      {"", {}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\r\nb", {"a", "b"}},
      {"a\nb\rc\r\nd", {"a", "b", "c", "d"}},
      {"a\r\nb\r\n\r\n", {"a", "b", ""}},  // a last empty line is a task line too
      {"\r\n", {""}},
      {"a\n\rb", {"a", "", "b"}},  // LF CR is two line ends
      {"a\r\r\nb", {"a", "", "b"}},
  };
  for (const auto& c : cases) EXPECT_EQ(splitTaskListText(c.text), c.lines) << c.text;
}

TEST(TaskListFileTest, WritesCrLfAfterEveryLineAndReadsBackTheSameLines) {
  const std::string path = test::makeTempDir() + "/list.vlm";
  // The empty line and the nonsense line show that neither writing nor the plain read drops or
  // rejects anything.
  const Lines lines = {kNormal, "", "not a task line, kept as it is"};
  ASSERT_TRUE(writeTaskListFile(path, lines).ok());
  EXPECT_EQ(test::readFile(path),
            std::string(kNormal) + "\r\n\r\nnot a task line, kept as it is\r\n");
  const auto back = readTaskListFile(path);
  ASSERT_TRUE(back.ok()) << back.error();
  EXPECT_EQ(*back, lines);
}

TEST(TaskListFileTest, RelativeNamesAreTakenInTheListsFolder) {
  const std::string dir = test::makeTempDir("lists");
  const std::string relative = replaceAll(replaceAll(kNormal, "/films/clip.mpg", "clip.mpg"),
                                          "/out/clip_Archos.avi", "out/x.avi");
  // In a DVD line the source follows two numbers and semicolons. The folder must go in front of
  // the path itself, not in front of "3;128;".
  const std::string dvd =
      "3;128;VIDEO_TS/VTS_01,../movie.avi,36-44100-128- -Stereo-6000-0-36- -0,320x240,"
      "0;0;0;0;0;0;0;0;0;0;0;0;-1;25.000";
  test::writeFile(dir + "/list.vlm", relative + "\r\n" + dvd + "\r\n" + kNormal + "\r\n");
  const auto lines = readTaskListFile(dir + "/list.vlm");
  ASSERT_TRUE(lines.ok()) << lines.error();
  ASSERT_EQ(lines->size(), 3u);
  const TaskRecord first = readTaskLine((*lines)[0]).value();
  EXPECT_EQ(first.source, dir + "/clip.mpg");
  EXPECT_EQ(first.destination, dir + "/out/x.avi");
  const TaskRecord second = readTaskLine((*lines)[1]).value();
  EXPECT_EQ(second.source, dir + "/VIDEO_TS/VTS_01");
  // The folder is put in front and ".." is not resolved.
  EXPECT_EQ(second.destination, dir + "/../movie.avi");
  EXPECT_EQ((*lines)[2], kNormal) << "absolute names stay as they are";
}

TEST(TaskListFileTest, ReportsFilesThatCannotBeReadOrWritten) {
  const std::string dir = test::makeTempDir();
  const auto missing = readTaskListFile(dir + "/missing.vlm");
  ASSERT_FALSE(missing.ok());
  EXPECT_TRUE(containsIgnoreCase(missing.error(), "missing.vlm")) << missing.error();
  EXPECT_FALSE(readTaskListFile(dir).ok()) << "a folder is not a list";

  const Status unwritable = writeTaskListFile(dir + "/no/such/folder/list.vlm", {kNormal});
  ASSERT_FALSE(unwritable.ok());
  EXPECT_TRUE(containsIgnoreCase(unwritable.error(), "list.vlm")) << unwritable.error();
}

TEST(TaskListFileTest, WritingThroughALinkReplacesTheTargetAndKeepsItsMode) {
  const std::string dir = test::makeTempDir();
  test::writeFile(dir + "/real.vlm", "old\r\n");
  // This mode is stricter than the usual one for new files, so a replacement that did not take
  // over the old mode would be noticed.
  ASSERT_EQ(::chmod((dir + "/real.vlm").c_str(), 0600), 0);
  // The link target is relative, so it has to be looked up in the folder of the link and not in
  // the current one.
  ASSERT_EQ(::symlink("real.vlm", (dir + "/link.vlm").c_str()), 0);
  ASSERT_TRUE(writeTaskListFile(dir + "/link.vlm", {"new"}).ok());
  EXPECT_EQ(test::readFile(dir + "/real.vlm"), "new\r\n");
  struct stat info {};
  // lstat looks at the link itself: it must still be a link and not have been replaced by a
  // regular file.
  ASSERT_EQ(::lstat((dir + "/link.vlm").c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  ASSERT_EQ(::stat((dir + "/real.vlm").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// A list run without the user seeing it must not carry text that could
// change a command: every line must read back as a task line.
TEST(TaskListFileTest, CheckedReadRefusesHostileLinesNamingLineAndField) {
  const std::string normal = kNormal;
  const std::string options = "12-22050-24- -Mono-5400-25.000-DIVX-0-0-36- - - -0";
  // The subtitle text is escaped as the program would do it, so the line splits properly and only
  // the content of the field can be the reason for refusal.
  const std::string hostileSubtitles = "12-22050-24-" +
                                       escapeSubtitles(R"X( -sub "a" $(touch X) "b" )X") +
                                       "-Mono-5400-25.000-DIVX-0-0-36- - - -0";
  struct Case {
    std::string line;
    const char* field;
  };
  const Case cases[] = {
      {replaceAll(normal, options, "12-22050-24- -Mono-5400-25.000-DIVX-0-0-36- -1;touch X- -0"),
       "cut start"},
      {replaceAll(normal, ";-1;25.000", ";-1;1&calc"), "frame rate"},
      {replaceAll(normal, options, hostileSubtitles), "subtitle options"},
      {"", "Task line"},
  };
  for (const auto& c : cases) {
    // A replacement that finds nothing would return the good line unchanged; this stops such a
    // case from testing nothing.
    ASSERT_NE(c.line, normal);
    const std::string path = test::makeTempDir() + "/hostile.vlm";
    test::writeFile(path, normal + "\r\n" + normal + "\r\n" + c.line + "\r\n");
    const auto read = readCheckedTaskListFile(path);
    ASSERT_FALSE(read.ok()) << c.line;
    EXPECT_TRUE(containsIgnoreCase(read.error(), "line 3:")) << read.error();
    EXPECT_TRUE(containsIgnoreCase(read.error(), c.field)) << read.error();
    // The plain read takes the same file as it is.
    const auto plain = readTaskListFile(path);
    ASSERT_TRUE(plain.ok());
    EXPECT_EQ(plain->size(), 3u);
  }
}

TEST(TaskListFileTest, CheckedReadTakesAGoodListWithItsPercentageFields) {
  const std::string path = test::makeTempDir() + "/velmoraTaches.txt";
  // A percentage after the last field is accepted, and so are different line ends in one file.
  test::writeFile(path, std::string(kNormal) + ",50\r\n" + kNormal + ",100\n");
  const auto read = readCheckedTaskListFile(path);
  ASSERT_TRUE(read.ok()) << read.error();
  EXPECT_EQ(read->size(), 2u);
  EXPECT_TRUE(readCheckedTaskListFile(test::makeTempDir() + "/none.vlm").ok() == false);
}

}  // namespace
}  // namespace velmora
