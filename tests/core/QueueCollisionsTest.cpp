/*
 * Checks which queues of task lines may run: a queue is refused when two tasks write one file, or
 * when one task writes what another reads. The helpers build task lines and a function giving each
 * path its key, so a map can declare two paths to be the same file without touching a disk. Both
 * go to checkQueueCollisions, and the tests look at the Status it returns, whose message numbers
 * the tasks from 1.
 */
#include "core/QueueCollisions.h"

#include <gtest/gtest.h>

#include <map>

namespace velmora {
namespace {

// A task line of the PDA from `source` to `destination`, with the subtitle
// options (escaped) `subtitles`.
std::string line(const std::string& source, const std::string& destination,
                 const std::string& subtitles = " ") {
  // The subtitle options sit between hyphens inside the third comma-separated field, so a bare
  // hyphen in them would read as a separator. Callers therefore pass "_minus_sub" for "-sub".
  return source + "," + destination + ",12-22050-24-" + subtitles +
         "-Mono-2-25.000-XVID-0-0-36- - - -0,160x120,"
         "0;0;0;0;0;0;0;0;0;0;0;0;-1;25.000";
}

// Paths are their own key, except those the test makes one file (a link).
FileKeyFunction keys(std::map<std::string, std::string> sameFile = {}) {
  // The map is captured by value, so the returned function stays valid after the argument is gone.
  return [sameFile](const std::string& path) {
    const auto found = sameFile.find(path);
    return found == sameFile.end() ? path : found->second;
  };
}

TEST(QueueCollisionsTest, RefusesTasksThatWriteOneFileOrWhatAnotherReads) {
  const struct {
    const char* what;
    std::vector<std::string> lines;
    // Maps a path to the path of the file it really is; both then get the same key.
    std::map<std::string, std::string> links;
    // With the container step, a task also writes its output's name plus ".velmora-streams".
    bool container;
    const char* refusal;  // "" for a queue that may run
  } cases[] = {
      {"apart", {line("/a/x.mpg", "/o/x.avi"), line("/b/x.mpg", "/o/y.avi")}, {}, false, ""},
      {"one output twice",
       {line("/a/x.mpg", "/o/x.avi"), line("/b/x.mpg", "/o/x.avi")},
       {},
       false,
       "Tasks 1 and 2 both write \"/o/x.avi\"; give one of them another output name"},
      {"one output under two names of one file",
       {line("/a/x.mpg", "/o/x.avi"), line("/b/x.mpg", "/o/link.avi")},
       {{"/o/link.avi", "/o/x.avi"}},
       false,
       "Tasks 1 and 2 both write \"/o/link.avi\""},
      {"an output over the unfinished file of another task",
       {line("/a/x.mpg", "/o/x.avi"), line("/b/x.mpg", "/o/x.avi.velmora-part")},
       {},
       false,
       "Tasks 1 and 2 both write \"/o/x.avi.velmora-part\""},
      {"the container step's streams of one task over another's output",
       {line("/a/x.mpg", "/o/x.avi.velmora-streams"), line("/b/x.mpg", "/o/x.avi")},
       {},
       true,
       "Tasks 1 and 2 both write \"/o/x.avi.velmora-streams\""},
      {"without the container step there is no streams file",
       {line("/a/x.mpg", "/o/x.avi.velmora-streams"), line("/b/x.mpg", "/o/x.avi")},
       {},
       false,
       ""},
      {"a later task reading an earlier one's output",
       {line("/a/x.mpg", "/o/x.avi"), line("/o/x.avi", "/o/y.avi")},
       {},
       false,
       "Task 1 writes \"/o/x.avi\", which task 2 reads; give task 1 another output name"},
      {"a later task writing an earlier one's source",
       {line("/a/x.mpg", "/o/x.avi"), line("/b/y.mpg", "/a/x.mpg")},
       {},
       false,
       "Task 2 writes \"/a/x.mpg\", which task 1 reads; give task 2 another output name"},
      {"a hard link of another task's source",
       {line("/a/x.mpg", "/o/x.avi"), line("/b/y.mpg", "/o/linked.mpg")},
       {{"/o/linked.mpg", "/a/x.mpg"}},
       false,
       "Task 2 writes \"/o/linked.mpg\", which task 1 reads"},
      {"another task's subtitle file",
       {line("/a/x.mpg", "/o/x.avi"), line("/b/y.mpg", "/s/x.srt")},
       {},
       false,
       ""},
      {"unreadable lines are left to the task check",
       {"not a task line", line("/a/x.mpg", "/o/x.avi")},
       {},
       false,
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Status checked = checkQueueCollisions(c.lines, c.container, keys(c.links));
    if (*c.refusal == '\0') {
      EXPECT_TRUE(checked.ok()) << checked.error();
      continue;
    }
    ASSERT_FALSE(checked.ok());
    // Searching backwards from position 0 can match only at the start, so a refusal may give just
    // the beginning of the message.
    EXPECT_EQ(checked.error().rfind(c.refusal, 0), 0u) << checked.error();
  }
}

TEST(QueueCollisionsTest, ASubtitleFileIsReadToo) {
  // Task 1 reads /s/x.srt only through its subtitle options. With the default blank options, the
  // same output of task 2 is accepted in the table above.
  const std::string subtitled = line("/b/y.mpg", "/o/y.avi", " _minus_sub \"/s/x.srt\" ");
  const Status checked =
      checkQueueCollisions({subtitled, line("/a/x.mpg", "/s/x.srt")}, false, keys());
  ASSERT_FALSE(checked.ok());
  EXPECT_EQ(checked.error().rfind("Task 2 writes \"/s/x.srt\", which task 1 reads", 0), 0u)
      << checked.error();
}

TEST(QueueCollisionsTest, OnlyPairsWithANewTaskAreCheckedForAnAddition) {
  const std::vector<std::string> lines = {
      line("/a/x.mpg", "/o/x.avi"), line("/b/x.mpg", "/o/x.avi"), line("/c/z.mpg", "/o/z.avi")};
  // The last argument is the index, from 0, of the first new task. With 2, only pairs that include
  // /c/z.mpg count, so the clash of the first two lines passes.
  EXPECT_TRUE(checkQueueCollisions(lines, false, keys(), 2).ok())
      << "the list's own collision is the run's to refuse";
  // With 1, the second line is new as well, and its clash with the first over /o/x.avi is refused.
  EXPECT_FALSE(checkQueueCollisions(lines, false, keys(), 1).ok());
}

}  // namespace
}  // namespace velmora
