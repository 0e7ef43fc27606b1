// Where a task list's relative paths are read from, and what opening a list
// says before it is run: a list opened through a link, a source missing, a
// UTF-8 mark before the first path.

#include "lists/TaskListFolders.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "core/LangTexts.h"
#include "core/TaskLine.h"
#include "lists/TaskListFile.h"
#include "lists/TaskListModel.h"
#include "platform/MemoryStore.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/FakeMainModelHost.h"
#include "tests/support/TestEnvironment.h"

namespace velmora {
namespace {

// The fields after the two paths, the same for every task here so that only the paths vary. It
// begins with a comma because line() appends it straight to the destination.
constexpr const char* kRest =
    ",12-22050-24- -Mono-5400-25.000-DIVX-0-0-36- - - -0,320x240,6;0;0;0;0;0;0;0;0;0;0;0;-1;25.000";

// Both paths are escaped because they share one comma-separated line with the other fields.
std::string line(const std::string& source, const std::string& destination) {
  return escapePath(source) + "," + escapePath(destination) + kRest;
}

// This helper and the next dereference the parse result without a check, so pass them only lines
// that readTaskLine accepts.
std::string sourceOf(const std::string& taskLine) { return readTaskLine(taskLine)->source; }
std::string destinationOf(const std::string& taskLine) {
  return readTaskLine(taskLine)->destination;
}

// A list in `real_`, opened through a link in `opened_`.
class TaskListFoldersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The empty file gives the link something to resolve to; tests that need tasks write them
    // later through the real path.
    test::writeFile(real_ + "/tasks.vlm", "");
    EXPECT_EQ(::symlink((real_ + "/tasks.vlm").c_str(), link_.c_str()), 0);
    resetLangToEnglish();
  }

  std::string real_ = test::makeTempDir("real");
  std::string opened_ = test::makeTempDir("opened");
  std::string link_ = opened_ + "/tasks.vlm";
};

TEST_F(TaskListFoldersTest, ARelativeSourceIsLookedForInTheRealFolderThenTheOpenedOne) {
  test::writeFile(real_ + "/both.mpg", "x");
  test::writeFile(opened_ + "/both.mpg", "x");
  test::writeFile(real_ + "/real.mpg", "x");
  test::writeFile(opened_ + "/Opened.MPG", "x");  // found in any letter case
  // One task line and what anchoring must make of it. The output follows the folder where the
  // source was found: opened.mpg exists only in the opened folder, so out.avi goes there too. A
  // source found in neither folder puts both paths in the real one.
  struct Case {
    const char* why;
    std::string line;
    std::string source, destination;
    const char* note;  // part of the note; "" = none
  } cases[] = {
      {"in both: the real folder", line("both.mpg", "out.avi"), real_ + "/both.mpg",
       real_ + "/out.avi", "both.mpg is read from "},
      {"in the real folder only", line("real.mpg", "sub/out.avi"), real_ + "/real.mpg",
       real_ + "/sub/out.avi", "(the list's real folder)"},
      {"in the opened folder only: so is its output", line("opened.mpg", "out.avi"),
       opened_ + "/opened.mpg", opened_ + "/out.avi", "(the folder the list was opened in"},
      {"in neither", line("cilp.mpg", "out.avi"), real_ + "/cilp.mpg", real_ + "/out.avi",
       "cilp.mpg is in neither"},
      {"absolute paths stay", line("/films/a.mpg", "/out/a.avi"), "/films/a.mpg", "/out/a.avi", ""},
  };
  const TaskListFolders folders = taskListFolders(link_);
  // If the two folders were the same, the cases below could not tell which one was used.
  ASSERT_TRUE(folders.differ());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const AnchoredLines anchored = anchorTaskListLines({c.line}, folders);
    ASSERT_EQ(anchored.lines.size(), 1u);
    // The spelling of the list is kept: the file on disk is Opened.MPG, yet the expected path ends
    // in opened.mpg.
    EXPECT_EQ(sourceOf(anchored.lines[0]), c.source);
    EXPECT_EQ(destinationOf(anchored.lines[0]), c.destination);
    if (c.note[0] == '\0') {
      EXPECT_TRUE(anchored.notes.empty());
    } else {
      ASSERT_EQ(anchored.notes.size(), 1u);
      EXPECT_NE(anchored.notes[0].find(c.note), std::string::npos) << anchored.notes[0];
      // Lines are counted from 1, and each case passes a single line.
      EXPECT_EQ(anchored.notes[0].rfind("line 1: ", 0), 0u) << anchored.notes[0];
    }
  }
}

TEST_F(TaskListFoldersTest, AListOpenedWhereItLivesSaysNothing) {
  test::writeFile(real_ + "/tasks.vlm", line("cilp.mpg", "out.avi") + "\r\n");
  const auto read = readTaskList(real_ + "/tasks.vlm");
  ASSERT_TRUE(read.ok()) << read.error();
  // The source is missing here as well, but with one folder there is no choice to explain, so
  // reading adds no note.
  EXPECT_TRUE(read->notes.empty());
  EXPECT_EQ(sourceOf(read->lines[0]), real_ + "/cilp.mpg");
}

TEST_F(TaskListFoldersTest, AUtf8MarkBeforeTheFirstPathIsNotPartOfIt) {
  test::writeFile(real_ + "/clip.mpg", "x");
  // The three bytes of the UTF-8 mark stand directly before the path. Taken as part of it, they
  // would make a name that matches no file, and the source below would differ.
  test::writeFile(real_ + "/tasks.vlm", "\xEF\xBB\xBF" + line("clip.mpg", "out.avi") + "\r\n");
  const auto read = readCheckedTaskList(link_);
  ASSERT_TRUE(read.ok()) << read.error();
  EXPECT_EQ(sourceOf(read->lines[0]), real_ + "/clip.mpg");
}

// The window's open button says what the command line says before it runs
// the list: where the paths were read from, which source is missing.
TEST_F(TaskListFoldersTest, OpeningAListSaysWhereItsPathsAreReadAndWhatIsMissing) {
  // This source exists only in the opened folder and cilp.mpg nowhere, so one list brings up both
  // kinds of note and the missing-file message.
  test::writeFile(opened_ + "/clip.mpg", "x");
  test::writeFile(real_ + "/tasks.vlm",
                  line("clip.mpg", "a.avi") + "\r\n" + line("cilp.mpg", "b.avi") + "\r\n");
  MemoryStore store;
  test::FakeMainModelHost host;
  test::FakeDialogs dialogs;
  MainModel model{store, host, dialogs};
  TaskListModel list{model, dialogs};
  dialogs.openAnswer = link_;
  list.dxButton7Click();
  // Both tasks are loaded even though the second source is missing.
  ASSERT_EQ(model.ListBox1().size(), 2u);
  EXPECT_EQ(sourceOf(model.ListBox1()[0]), opened_ + "/clip.mpg");
  // The two notes and the missing source must share a single message, not pop up one after
  // another.
  ASSERT_EQ(dialogs.messages.size(), 1u);
  const std::string& said = dialogs.messages[0];
  EXPECT_NE(said.find("line 1: clip.mpg is read from " + opened_), std::string::npos) << said;
  EXPECT_NE(said.find("line 2: cilp.mpg is in neither"), std::string::npos) << said;
  EXPECT_NE(said.find("Task 2: The file \"" + real_ + "/cilp.mpg\" does not exist."),
            std::string::npos)
      << said;
  // Checking the loaded list again gives the missing-file text alone, without the notes about
  // folders.
  EXPECT_EQ(list.checkTaskSources().error(),
            "Task 2: The file \"" + real_ + "/cilp.mpg\" does not exist.");
}

}  // namespace
}  // namespace velmora
