// The step runner's check form with the job's unfinished file: it measures
// that file, renames it to the output only when it passes, and then takes the
// task off the pending queue; a failed file stays beside the output when it
// holds anything, and the verdict says so.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "core/JobFiles.h"
#include "platform/MemoryStore.h"
#include "platform/StepRunner.h"
#include "platform/TaskEnd.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/TestEnvironment.h"

namespace velmora {
namespace {

// A line of the pending queue without its line end, which callers add, as both "\r\n" and "\n" are
// tried. The paths go in as they are, so they must hold no comma, the mark between fields.
std::string taskLine(const std::string& source, const std::string& destination) {
  return source + "," + destination +
         ",12-22050-24- -Mono-2-25.000-XVID-0-0-36- - - -0,160x120,"
         "0;0;0;0;0;0;0;0;0;0;0;0;-1;25.000,100";
}

// Gives each test its own work and output folders and a store whose TempRep names the work folder,
// where the check finds the queue. The members are built in the order they stand: the folders must
// come before the paths made from them.
class CheckPutsTheOutputInPlaceTest : public ::testing::Test {
 protected:
  void SetUp() override { store.writeString(kVelmoraKey, "TempRep", workDir); }

  TaskVerdict check() {
    return StepRunner(store).checkOutput({output, "partial=" + partialOutputPath(output)});
  }

  MemoryStore store;
  // The slash at the end is needed, as the queue's name is added straight to it.
  std::string workDir = test::makeTempDir("work") + "/";
  std::string outDir = test::makeTempDir("out");
  std::string output = outDir + "/clip.avi";
  std::string queue = workDir + "velmoraTaches.txt";
  std::string later = taskLine("/v/b.mpg", outDir + "/b.avi");
};

TEST_F(CheckPutsTheOutputInPlaceTest, APassingFileReplacesTheOutputAndItsTaskLeavesTheQueue) {
  const std::string encoded = test::readFile(test::media::mpeg4AspAvi());
  test::writeFile(output, "an older output");
  test::writeFile(partialOutputPath(output), encoded);
  test::writeFile(queue, taskLine("/v/a.mpg", output) + "\r\n" + later + "\r\n");

  const TaskVerdict verdict = check();
  EXPECT_TRUE(verdict.ok) << verdict.line;
  EXPECT_EQ(verdict.line.rfind("Output check: " + output + ": ok (", 0), 0u) << verdict.line;
  // Compared inside EXPECT_TRUE so that a difference does not print two whole videos.
  EXPECT_TRUE(test::readFile(output) == encoded);
  EXPECT_FALSE(test::fileExists(partialOutputPath(output)));
  EXPECT_EQ(test::readFile(queue), later + "\r\n");
}

TEST_F(CheckPutsTheOutputInPlaceTest, AFailedFileIsKeptBesideTheOutputOnlyWhenItHoldsAnything) {
  const struct {
    const char* what;
    std::string partial;  // its content
    bool outputIsAFolder;
    const char* problem;
    bool kept;
  } cases[] = {
      {"not an AVI", "not a video", false, "the unfinished file is kept beside it", true},
      {"empty", "", false, "", false},
      {"whole, but its place is taken by a folder", test::readFile(test::media::mpeg4AspAvi()),
       true, "the checked file could not be renamed to the output: Is a directory", true},
  };
  // Every case begins with nothing at the output's place: rmdir takes away a folder left by the
  // case before, unlink a file, and whichever does not fit fails without harm.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ::rmdir(output.c_str());
    ::unlink(output.c_str());
    // The video itself is good here. Only the rename fails, because a file cannot replace a
    // folder.
    if (c.outputIsAFolder)
      ASSERT_EQ(::mkdir(output.c_str(), 0700), 0);
    else
      test::writeFile(output, "an older output");
    test::writeFile(partialOutputPath(output), c.partial);
    const std::string pending = taskLine("/v/a.mpg", output) + "\r\n";
    test::writeFile(queue, pending);

    const TaskVerdict verdict = check();
    EXPECT_FALSE(verdict.ok);
    EXPECT_EQ(verdict.line.rfind("Output check: " + output + ": FAILED: ", 0), 0u) << verdict.line;
    // The empty problem text of the second case is found in any line, so there only the checks
    // around this one count.
    EXPECT_NE(verdict.line.find(c.problem), std::string::npos) << verdict.line;
    // The verdict's words and the folder must agree: the file is said to be kept exactly when it
    // is still there.
    EXPECT_EQ(verdict.line.find("kept beside") != std::string::npos, c.kept) << verdict.line;
    EXPECT_EQ(test::fileExists(partialOutputPath(output)), c.kept);
    if (!c.outputIsAFolder) {
      EXPECT_EQ(test::readFile(output), "an older output");
    }
    EXPECT_EQ(test::readFile(queue), pending) << "a failed task is the front end's to drop";
  }
}

TEST_F(CheckPutsTheOutputInPlaceTest, OnlyTheEndedTaskLeavesThePendingQueue) {
  const std::string first = taskLine("/v/a.mpg", output);
  // A task goes only when it stands first and its destination, with .ogm read as .avi, is the
  // output. The same task in second place stays, and so does a line that is no task.
  const struct {
    const char* what;
    std::string before;
    std::string after;  // "" for no file left
  } cases[] = {
      {"the first of two", first + "\r\n" + later + "\r\n", later + "\r\n"},
      {"the only one", first + "\r\n", ""},
      {"another task first", later + "\r\n" + first + "\r\n", later + "\r\n" + first + "\r\n"},
      {"an .ogm destination writes .avi",
       taskLine("/v/a.mpg", outDir + "/clip.ogm") + "\n" + later + "\n", later + "\n"},
      {"a line that cannot be read", "not a task\r\n", "not a task\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::writeFile(queue, c.before);
    dropEndedTask(workDir, output);
    // Taking out the last task removes the file too, so no empty queue is left behind.
    EXPECT_EQ(test::fileExists(queue), !c.after.empty());
    EXPECT_EQ(test::readFile(queue), c.after);
  }
  ::unlink(queue.c_str());
  dropEndedTask(workDir, output);  // no queue: nothing happens
  // Nor is a queue made where there was none.
  EXPECT_FALSE(test::fileExists(queue));
}

}  // namespace
}  // namespace velmora
