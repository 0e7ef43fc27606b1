/*
 * Checks the batch list window against a real MainModel. The tasks live in the main model as two
 * parallel lists, ListBox1 with the stored lines and ListBox4 with the texts on display, and
 * TaskListModel edits them there, rebuilds the second from the first and works out the sizes for
 * the view. Tests fill the lists through model.edit(), set the answers of the fake dialogs and
 * call the button handlers. A test that changes ListBox1 directly must rebuild the display lines
 * before it relies on them.
 */
#include "lists/TaskListModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/LangTexts.h"
#include "core/TaskLine.h"
#include "platform/MemoryStore.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/FakeMainModelHost.h"
#include "tests/support/TestEnvironment.h"

namespace velmora {
namespace {

using Lines = std::vector<std::string>;

// Commas separate the fields of a task line, so the destination is stored with "_comma_" where the
// display text of a new job has a real comma.
std::string taskLine(const std::string& name) {
  return "/films/" + name +
         ".mpg,/out/a_comma_b_Archos.avi,12-22050-24- -Mono-5400-25.000-DIVX-0-0-36- - - "
         "-0,320x240,6;0;0;0;0;0;0;0;0;0;0;0;-1;25.000";
}

class TaskListModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetLangToEnglish();
    // The argument is a set of bits, so a notice about several changes counts once here if the
    // list is among them.
    model.addListener([this](unsigned changes) {
      if (changes & kTaskListChanged) ++listChanges;
    });
  }

  // Three jobs as "Add to the list" leaves them: bare file names on display.
  void addThreeJobs() {
    // Both lists get an entry for each job, since an index has to mean the same job in either.
    for (const char* name : {"one", "two", "three"}) {
      model.edit().ListBox1().push_back(taskLine(name));
      model.edit().ListBox4().push_back(
          displayLine("/films/" + std::string(name) + ".mpg", "/out/a,b_Archos.avi"));
    }
  }

  MemoryStore store;
  test::FakeMainModelHost mainHost;
  test::FakeDialogs dialogs;
  MainModel model{store, mainHost, dialogs};
  // Must come after model, which it is built on.
  TaskListModel list{model, dialogs};
  int listChanges = 0;
};

TEST_F(TaskListModelTest, SavedListOpensWithTheSameLinesButStoredFieldsOnDisplay) {
  addThreeJobs();
  EXPECT_EQ(model.ListBox4()[0], "one.mpg  ---->  a,b_Archos.avi");
  const std::string dir = test::makeTempDir();
  dialogs.saveAnswer = dir + "/tasks";  // typed without extension
  list.dxButton10Click();
  ASSERT_TRUE(test::fileExists(dir + "/tasks.vlm"));
  EXPECT_TRUE(dialogs.questions.empty()) << "a new file is written without asking";
  EXPECT_EQ(dialogs.saveDialogs.back().fileName, "Velmora_tasks.vlm");
  EXPECT_EQ(dialogs.saveDialogs.back().filter, "Velmora file|*.vlm");

  // A copy, because the next click empties the list it comes from.
  const Lines saved = model.ListBox1();
  list.dxButton9Click();
  EXPECT_TRUE(model.ListBox1().empty());

  dialogs.openAnswer = dir + "/tasks.vlm";
  list.dxButton7Click();
  EXPECT_EQ(dialogs.openDialogs.back().title, "Open a Velmora batch list");
  EXPECT_EQ(model.ListBox1(), saved);
  // The display lines are now made from the stored fields, so full paths and "_comma_" appear
  // instead of the bare names seen before saving.
  EXPECT_EQ(model.ListBox4(), (Lines{"/films/one.mpg  ---->  /out/a_comma_b_Archos.avi",
                                     "/films/two.mpg  ---->  /out/a_comma_b_Archos.avi",
                                     "/films/three.mpg  ---->  /out/a_comma_b_Archos.avi"}));
  // Each line takes 13 pixels, so three lines give 39.
  EXPECT_EQ(list.view().ListBox4Height, 3 * 13);
  EXPECT_GT(listChanges, 0);
}

TEST_F(TaskListModelTest, SavingOverAnExistingFileAsksFirst) {
  addThreeJobs();
  const std::string path = test::makeTempDir() + "/tasks.vlm";
  test::writeFile(path, "old\r\n");
  dialogs.saveAnswer = path;

  // The answer to the overwrite question decides: No leaves the old content, Yes replaces the
  // whole file.
  dialogs.yes = false;
  list.dxButton10Click();
  ASSERT_EQ(dialogs.questions.size(), 1u);
  EXPECT_EQ(dialogs.questions[0], Lang("Lang_ExistingFile"));
  EXPECT_EQ(test::readFile(path), "old\r\n") << "No writes nothing";

  dialogs.yes = true;
  list.dxButton10Click();
  EXPECT_EQ(test::readFile(path),
            taskLine("one") + "\r\n" + taskLine("two") + "\r\n" + taskLine("three") + "\r\n");

  dialogs.saveAnswer.reset();  // cancelled
  list.dxButton10Click();
  // A cancelled dialog ends the action before the question, so the count stays at two.
  EXPECT_EQ(dialogs.questions.size(), 2u);
}

TEST_F(TaskListModelTest, FailedOpenOrSaveIsReportedAndChangesNothing) {
  addThreeJobs();
  const Lines before = model.ListBox1();
  dialogs.openAnswer = test::makeTempDir() + "/missing.vlm";
  list.dxButton7Click();
  ASSERT_EQ(dialogs.errors.size(), 1u);
  EXPECT_NE(dialogs.errors[0].find("missing.vlm"), std::string::npos);
  EXPECT_EQ(model.ListBox1(), before);
  // No earlier step in this test has sized the view, so the 39 pixels must come from the failed
  // open.
  EXPECT_EQ(list.view().ListBox4Height, 3 * 13) << "the view is redrawn in any case";

  dialogs.saveAnswer = test::makeTempDir() + "/no/folder/tasks.vlm";
  list.dxButton10Click();
  EXPECT_EQ(dialogs.errors.size(), 2u);

  dialogs.openAnswer.reset();
  list.dxButton7Click();
  EXPECT_EQ(model.ListBox1(), before);
}

TEST_F(TaskListModelTest, DeletingALineMovesTheSelectionUp) {
  addThreeJobs();
  list.selectLine(0);
  list.dxButton8Click();
  EXPECT_EQ(model.ListBox1(), (Lines{taskLine("two"), taskLine("three")}));
  EXPECT_EQ(model.ListBox4().size(), 2u);
  // Deleting rebuilds all the display lines, so the remaining jobs change from bare names to full
  // paths.
  EXPECT_EQ(model.ListBox4()[0], "/films/two.mpg  ---->  /out/a_comma_b_Archos.avi");
  EXPECT_EQ(list.view().ListBox4ItemIndex, -1) << "deleting the first line selects nothing";
  EXPECT_EQ(list.view().ListBox4Height, 26);

  model.edit().ListBox1().push_back(taskLine("four"));
  list.rebuildDisplayLines();
  list.selectLine(2);
  list.dxButton8Click();
  EXPECT_EQ(model.ListBox1(), (Lines{taskLine("two"), taskLine("three")}));
  EXPECT_EQ(list.view().ListBox4ItemIndex, 1) << "the new last line is selected";

  // Without a selection, or with one the queue has left behind, nothing goes.
  list.selectLine(-1);
  list.dxButton8Click();
  list.selectLine(1);
  // One line is left while the selection still says 1, which is now past the end. The delete must
  // notice this instead of erasing out of range.
  model.edit().ListBox1().erase(model.edit().ListBox1().begin());  // a task started meanwhile
  list.dxButton8Click();
  EXPECT_EQ(model.ListBox1(), (Lines{taskLine("three")}));
}

TEST_F(TaskListModelTest, ClearAllEmptiesBothListsAndTheScratchList) {
  addThreeJobs();
  // Something is put here first so that its clearing can be seen.
  model.edit().dvdSubtitles() = {"Subtitle: en"};
  list.selectLine(1);
  list.dxButton9Click();
  EXPECT_TRUE(model.ListBox1().empty());
  EXPECT_TRUE(model.ListBox4().empty());
  EXPECT_TRUE(model.dvdSubtitles().empty());
  EXPECT_EQ(list.view().ListBox4ItemIndex, -1);
  EXPECT_EQ(list.view().ListBox4Height, 0);
}

TEST_F(TaskListModelTest, EmptyFileEmptiesTheListAndATrailingEmptyLineIsATask) {
  addThreeJobs();
  const std::string dir = test::makeTempDir();
  test::writeFile(dir + "/empty.vlm", "");
  // A file without text is a valid list of no tasks, so it replaces the three jobs instead of
  // failing.
  ASSERT_TRUE(list.loadTaskList(dir + "/empty.vlm").ok());
  EXPECT_TRUE(model.ListBox1().empty());
  EXPECT_TRUE(model.ListBox4().empty());

  test::writeFile(dir + "/two.vlm", taskLine("a") + "\r\n" + taskLine("b") + "\r\n\r\n");
  ASSERT_TRUE(list.loadTaskList(dir + "/two.vlm").ok());
  EXPECT_EQ(model.ListBox1(), (Lines{taskLine("a"), taskLine("b"), ""}));
  // Both names are empty, so only the arrow and its spaces remain.
  EXPECT_EQ(model.ListBox4().back(), "  ---->  ");
}

TEST_F(TaskListModelTest, CheckedLoadRefusesAHostileListWhole) {
  addThreeJobs();
  const Lines before = model.ListBox1();
  const std::string path = test::makeTempDir() + "/hostile.vlm";
  // The first line is good, which shows that loading is all or nothing: one bad line keeps the
  // others out and the old list stays.
  test::writeFile(path, taskLine("a") + "\r\n" + taskLine("b;rm -rf ~,x") + "\r\n");
  const Status loaded = list.loadCheckedTaskList(path);
  ASSERT_FALSE(loaded.ok());
  EXPECT_NE(loaded.error().find("line 2"), std::string::npos) << loaded.error();
  EXPECT_EQ(model.ListBox1(), before);

  test::writeFile(path, taskLine("a") + "\r\n");
  ASSERT_TRUE(list.loadCheckedTaskList(path).ok());
  EXPECT_EQ(model.ListBox1(), (Lines{taskLine("a")}));
}

TEST_F(TaskListModelTest, ViewHeightFollowsTheLinesAndTheGlassTheScrollBar) {
  // Forty lines of 13 pixels give the 520 expected below.
  for (int i = 0; i < 40; ++i)
    model.edit().ListBox1().push_back(taskLine("clip" + std::to_string(i)));
  list.rebuildDisplayLines();
  list.ChangerListBox4();
  const TaskListView& v = list.view();
  EXPECT_EQ(v.ListBox4Height, 520);  // taller than the 316-pixel scroll box: it scrolls
  EXPECT_TRUE(v.ListBox4Visible);
  EXPECT_TRUE(v.Panel10DoubleBuffered);
  EXPECT_EQ(v.Image2Left, 0);
  EXPECT_EQ(v.Image2Top, 0);
  // The glass is 4 pixels lower than the 316-pixel box.
  EXPECT_EQ(v.Image2Height, 312);

  // With the flag set, the resize takes 17 more pixels off the glass for the scroll bar: 312 - 17
  // = 295.
  list.setScrollBox(401, true);
  list.Panel10ConstrainedResize();
  EXPECT_EQ(list.view().Image2Height, 295);
}

TEST_F(TaskListModelTest, PressOnTheListWidensItToTheLongestLine) {
  list.ListBox4MouseDown();
  EXPECT_EQ(list.view().ListBox4Width, 397) << "at least the scroll box width - 4";

  // The longest line is in the middle, so the first or last one alone would give a wrong width. At
  // 6 pixels a character, 80 characters make 480, more than the minimum of 397.
  model.edit().ListBox4() = {std::string(50, 'a'), std::string(80, 'b'), "é"};
  list.ListBox4MouseDown();
  EXPECT_EQ(list.view().ListBox4Width, 480);

  // The larger of the two widths wins: 600 - 4 = 596 now exceeds the 480 of the text.
  list.setScrollBox(600, false);
  list.ListBox4MouseDown();
  EXPECT_EQ(list.view().ListBox4Width, 596);
}

}  // namespace
}  // namespace velmora
