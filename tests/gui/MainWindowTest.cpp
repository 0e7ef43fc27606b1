// The main window of the real program, offscreen: controls found by object
// name, clicked for real, the panels animated by their real timers.

#include <unistd.h>
#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

#include "app/MainWindowControlTable.h"
#include "app/PrivateTempDir.h"
#include "app/SettingsStore.h"
#include "app/WorkingDirectoryConfig.h"
#include "core/LangTexts.h"
#include "gui/widgets/StatusPanels.h"
#include "platform/SqliteStore.h"
#include "platform/XdgPaths.h"
#include "tests/gui/ProgramFixture.h"
#include "tests/support/TestEnvironment.h"

namespace velmora {
namespace {

using test::fileExists;

// Clicks the main window's controls and compares the widgets, the model behind them, and what
// reaches the disk or the settings store. Tests of start-up prepare files, arguments or answers
// before start(), because the program uses them while starting. Some devices are chosen directly
// on the model, and the widgets must then follow. The device picture and the orientation buttons
// show only while the task-list panel is folded, so foldTaskList() comes before clicks on them.
// taskLine() supplies queue lines that the list tests expect back unchanged.
std::string taskLine(const std::string& name) {
  return "/films/" + name + ".mpg,/out/" + name +
         "_PocketPC.avi,12-22050-24- -Mono-5400-25.000-DIVX-0-0-36- - - "
         "-0,320x240,6;0;0;0;0;0;0;0;0;0;0;0;-1;25.000";
}

// The working directory a first start chooses, before the program exists.
std::string privateWorkDir() {
  // The path is worked out from the temporary directory and the user id, because
  // program_->workDir() cannot be asked before start(). The closing slash lets file names be
  // appended directly.
  const WorkingDirectoryConfig config = WorkingDirectoryConfig::fromSystem();
  return privateTempDirPath(config.systemTempDir, ::getuid()) + "/";
}

class MainWindowTest : public test::ProgramFixture {
 protected:
  QCheckBox* box(const char* name) { return find<QCheckBox>(name); }
  QRect placeOf(const char* name) { return find(name)->geometry(); }
  // isVisibleTo() counts a hidden panel between the control and the window, but not whether the
  // window itself is on screen.
  bool shown(const char* name) { return find(name)->isVisibleTo(window_); }

  // The task-list panel folded away, the device controls showing.
  void foldTaskList() {
    // The button toggles, so the panel must be open when this is called. Called on a folded panel,
    // it would open it and the height check would fail.
    click("dxButton14");
    ASSERT_TRUE(animationsEnd());
    ASSERT_EQ(model().taskListPanel().height(), 0);
  }
};

// The window binds its option boxes and sliders by the names in the control
// table: each one must exist, be of the kind bound, and show its model state.
TEST_F(MainWindowTest, EveryOptionOfTheControlTableHasItsWidget) {
  start();
  // The loop runs over the table itself, so an option added there is covered without a change
  // here.
  for (const CheckBoxControl& entry : kCheckBoxControls) {
    auto* widget = window_->control<QCheckBox>(entry.objectName);
    ASSERT_TRUE(widget) << entry.objectName;
    EXPECT_EQ(widget->isChecked(), model().checked(entry.box)) << entry.objectName;
  }
  for (const SliderControl& entry : kSliderControls) {
    auto* widget = window_->control<QScrollBar>(entry.objectName);
    ASSERT_TRUE(widget) << entry.objectName;
    EXPECT_EQ(widget->value(), model().slider(entry.slider).position) << entry.objectName;
    EXPECT_EQ(widget->maximum(), model().slider(entry.slider).max) << entry.objectName;
  }
}

TEST_F(MainWindowTest, EveryControlSitsWhereTheLayoutFixesIt) {
  start();
  EXPECT_EQ(window_->windowTitle(), "Velmora (0.3.92)");
  EXPECT_EQ(window_->size(), QSize(810, 578));
  // Equal minimum and maximum sizes keep the user from resizing the window, which the fixed places
  // below rely on.
  EXPECT_EQ(window_->minimumSize(), window_->maximumSize());
  const std::pair<const char*, QRect> places[] = {
      {"Shape1", {0, 0, 369, 65}},          {"Shape2", {0, 72, 369, 62}},
      {"Shape3", {0, 142, 369, 313}},       {"Shape5", {376, 0, 433, 89}},
      {"Shape6", {377, 160, 433, 249}},     {"Shape4", {0, 464, 545, 92}},
      {"dxButton7", {392, 38, 46, 41}},     {"dxButton10", {442, 38, 46, 41}},
      {"dxButton8", {492, 38, 46, 41}},     {"dxButton9", {542, 38, 46, 41}},
      {"Panel10", {392, 88, 401, 316}},     {"futureImage11", {728, 20, 60, 60}},
      {"futureImage4", {528, 74, 60, 60}},  {"futureImage5", {528, 74, 60, 60}},
      {"futureImage6", {528, 74, 60, 60}},  {"futureImage17", {629, 78, 83, 83}},
      {"futureImage18", {629, 78, 83, 83}}, {"futureImage19", {629, 78, 83, 83}},
      {"Label6", {792, -8, 49, 21}},        {"Panel8", {-346, 207, 357, 25}},
      {"Image1", {0, 0, 810, 578}},
  };
  // The three orientation pictures share one rectangle, as one of them shows at a time. Panel8
  // begins shut: -346 + 357 = 11, so just 11 of its pixels lie right of its parent's left edge.
  for (const auto& [name, rect] : places) EXPECT_EQ(placeOf(name), rect) << name;
  EXPECT_EQ(placeOf("Label8").topLeft(), QPoint(192, 198));
  // The path fields hold the paths; the user sees the read-only ones.
  EXPECT_FALSE(shown("Edit1"));
  EXPECT_FALSE(shown("Edit2"));
  EXPECT_TRUE(find<QLineEdit>("Edit4")->isReadOnly());
  EXPECT_TRUE(find<QLineEdit>("Edit5")->isReadOnly());
  // No source yet: subtitles and file information wait for one.
  EXPECT_FALSE(find("dxButton21")->isEnabled());
  EXPECT_FALSE(find("dxButton17")->isEnabled());
  // The keyboard starts on Quit.
  EXPECT_EQ(QApplication::focusWidget(), find("dxButton5"));
}

TEST_F(MainWindowTest, PictureButtonsAreButtonsNamedByTheirHints) {
  start();
  model().futureImage1Click();  // PDA: the orientation buttons belong to it
  foldTaskList();
  for (const char* name : {"futureImage11", "futureImage5"}) {
    auto* button = find<QAbstractButton>(name);
    EXPECT_EQ(button->focusPolicy(), Qt::StrongFocus) << name;
    EXPECT_FALSE(button->accessibleName().isEmpty()) << name;
  }
  // The hint names the current device, so the device had to be chosen first.
  EXPECT_TRUE(find("futureImage11")->accessibleName().contains("PDA"));
  // Space presses the focused button, as a click does.
  find("futureImage5")->setFocus();
  QTest::keyClick(find("futureImage5"), Qt::Key_Space);
  EXPECT_EQ(model().Orientation(), "Droite");
}

TEST_F(MainWindowTest, NoAudioTickedOverAudioCopyLeavesOnlyNoAudio) {
  start();
  click("dxCheckbox3");
  EXPECT_EQ(find<StatusPanels>("StatusBar1")->panelText(6).toStdString(), "No audio");
  click("dxCheckbox3");
  // Audio copy ticked by a click locks no audio away.
  click("dxCheckbox6");
  ASSERT_TRUE(box("dxCheckbox6")->isChecked());
  EXPECT_FALSE(box("dxCheckbox3")->isEnabled());
  click("dxCheckbox6");
  ASSERT_TRUE(box("dxCheckbox3")->isEnabled());

  // Both ticked at once (a preset holding both): no audio wins.
  const std::string preset = test::makeTempDir("presets") + "/both.vlms";
  // Clicks cannot produce this state, since a ticked audio copy disables the other box. A settings
  // file sets both at once.
  test::writeFile(preset, "[AdvancedOptions]\r\nDirectAudioStreamCopy=1\r\nNoAudio=1\r\n");
  // The answer of the file dialog has to be in place before the click, which opens the dialog and
  // uses it at once.
  dialogs_.openAnswer = preset;
  click("dxButton19");
  EXPECT_TRUE(box("dxCheckbox3")->isChecked());
  EXPECT_FALSE(box("dxCheckbox6")->isChecked());
  EXPECT_FALSE(box("dxCheckbox6")->isEnabled());
  // The audio details go with it.
  EXPECT_FALSE(find("ScrollBar4")->isEnabled());
  EXPECT_FALSE(find("Label30")->isEnabled());
}

TEST_F(MainWindowTest, TheIRiverH340LocksItsSwitches) {
  start();
  model().futureImage12Click();
  for (const char* name : {"dxCheckbox10", "dxCheckbox2"}) {
    EXPECT_TRUE(box(name)->isChecked()) << name;
    EXPECT_FALSE(box(name)->isEnabled()) << name;
  }
  EXPECT_EQ(find<QLineEdit>("Edit3")->text(), "10.000");
  EXPECT_TRUE(shown("Edit3"));
  EXPECT_FALSE(find("Edit3")->isEnabled());
  // This box is locked in the cleared state, unlike the two above, which are locked ticked.
  EXPECT_FALSE(box("dxCheckbox12")->isChecked());
  EXPECT_FALSE(box("dxCheckbox12")->isEnabled());
  EXPECT_EQ(find<QScrollBar>("ScrollBar4")->value(), 7);
  EXPECT_FALSE(find("ScrollBar4")->isEnabled());
  // A click on a locked box changes nothing.
  QTest::mouseClick(box("dxCheckbox10"), Qt::LeftButton);
  EXPECT_TRUE(box("dxCheckbox10")->isChecked());
}

TEST_F(MainWindowTest, VideoCopyShowsTheSourceSizeInTheLanguagesUnit) {
  start();
  {
    // The inner block ends the edit before the click below makes the program work on the same
    // model.
    MainModel::Edit edit = model().edit();
    // The source size and the settings' Vidsize are set to very different numbers, so "700MB" in
    // the label shows which of them was used.
    edit.VidInfo().dsMediaFileSize = 700;
    edit.settings().Vidsize = 5'400'000;
  }
  click("sCheckBox1");
  EXPECT_EQ(find<QLabel>("Label8")->text(), ">Final size : 700MB");
  EXPECT_FALSE(find("ScrollBar1")->isEnabled());
  EXPECT_FALSE(find("dxButton6")->isEnabled());
  // No further click follows: the language change alone must rewrite the label, from "MB" to "Mo".
  program_->language().ComboBox1Change("fr");
  EXPECT_TRUE(find<QLabel>("Label8")->text().endsWith(" : 700Mo"))
      << find<QLabel>("Label8")->text().toStdString();
  program_->language().ComboBox1Change("en");
}

TEST_F(MainWindowTest, ThreeOrientationClicksCycleBackToNormal) {
  start();
  model().futureImage1Click();
  foldTaskList();
  EXPECT_TRUE(shown("Label28"));
  const std::pair<const char*, const char*> cycle[] = {
      {"futureImage5", "Droite"}, {"futureImage6", "Gauche"}, {"futureImage4", "Normal"}};
  // A row names the button that must be showing and the orientation its click gives. Starting at
  // Normal, futureImage5 gives "Droite", then futureImage6 gives "Gauche", then futureImage4
  // returns to "Normal". The visibility check before a click proves that the previous one swapped
  // the buttons.
  for (const auto& [visible, next] : cycle) {
    ASSERT_TRUE(shown(visible)) << visible;
    click(visible);
    EXPECT_EQ(model().Orientation(), next);
  }
  EXPECT_TRUE(shown("futureImage5"));
  EXPECT_FALSE(shown("futureImage4"));
  EXPECT_FALSE(shown("futureImage6"));
}

TEST_F(MainWindowTest, ThePcAfterAPdaTurnedRightStoresNormal) {
  start();
  model().futureImage1Click();
  foldTaskList();
  click("futureImage5");
  ASSERT_EQ(model().Orientation(), "Droite");
  model().futureImage8Click();
  // Reading the store, not the model, shows that choosing a device writes the settings right away,
  // without quitting.
  auto store = SqliteStore::openUserStore();
  EXPECT_EQ(store->readString(kVelmoraKey, "Orientation"), "Normal");
  EXPECT_EQ(store->readString(kVelmoraKey, "Device"), "PC");
  // The task-list panel is still folded here, so it is the change of device that hides these
  // controls.
  for (const char* name : {"futureImage4", "futureImage5", "futureImage6", "Label28"})
    EXPECT_FALSE(shown(name)) << name;
}

TEST_F(MainWindowTest, TheTaskListPanelFoldsAndOpensToItsEndStates) {
  start();
  // A device with orientations is needed, or Label28 and futureImage5 would stay hidden after the
  // fold too.
  model().futureImage1Click();
  EXPECT_TRUE(shown("Panel10"));
  for (const char* name : {"dxButton7", "dxButton10", "dxButton8", "dxButton9", "Label17"})
    EXPECT_TRUE(shown(name)) << name;
  EXPECT_FALSE(shown("Label27"));
  EXPECT_FALSE(shown("futureImage11"));

  foldTaskList();
  EXPECT_FALSE(shown("Panel10"));
  for (const char* name : {"dxButton7", "dxButton10", "dxButton8", "dxButton9", "Label17"})
    EXPECT_FALSE(shown(name)) << name;
  for (const char* name : {"Label27", "futureImage11", "Label28", "futureImage5", "sCheckBox1"})
    EXPECT_TRUE(shown(name)) << name;
  EXPECT_TRUE(find<QLabel>("Label27")->text().endsWith("PDA"));

  click("dxButton14");
  ASSERT_TRUE(animationsEnd());
  // The same rectangle as in the layout test: a full fold and opening leaves no drift.
  EXPECT_EQ(placeOf("Panel10"), QRect(392, 88, 401, 316));
  for (const char* name : {"dxButton7", "Label17"}) EXPECT_TRUE(shown(name)) << name;
  for (const char* name : {"Label27", "futureImage11", "futureImage5"})
    EXPECT_FALSE(shown(name)) << name;
}

TEST_F(MainWindowTest, AClickDuringAnAnimationFollowsTheOpeningRule) {
  start();
  // A reference, not a copy, so the conditions below see the height and top change while the
  // timers run.
  const TaskListPanel& panel = model().taskListPanel();
  // Folding: once the panel is 200 high or less, a click opens it again.
  click("dxButton14");
  // folding() must still hold, so that the click lands in the middle of the movement and not after
  // it.
  ASSERT_TRUE(test::waitFor([&] { return panel.folding() && panel.height() <= 200; }));
  click("dxButton14");
  ASSERT_TRUE(animationsEnd());
  EXPECT_EQ(panel.height(), 316);
  EXPECT_EQ(panel.top(), 88);

  // Opening: a click never folds it.
  foldTaskList();
  click("dxButton14");
  // opening() being true means the animation is unfinished, so the second click comes while the
  // panel is still moving.
  ASSERT_TRUE(test::waitFor([&] { return panel.opening() && panel.top() > 0; }));
  click("dxButton14");
  ASSERT_TRUE(animationsEnd());
  EXPECT_EQ(panel.height(), 316);
}

TEST_F(MainWindowTest, TheAudioPanelSlidesOpenAndShut) {
  start();
  auto* toggle = find<QToolButton>("Label30");
  EXPECT_EQ(toggle->text(), ">");
  click("Label30");
  ASSERT_TRUE(animationsEnd());
  // The panel travels 346 pixels, from -346 to 0, while Label8 moves up 12, from 198 to 186.
  EXPECT_EQ(placeOf("Panel8").left(), 0);
  EXPECT_EQ(toggle->text(), "<");
  EXPECT_EQ(toggle->x(), 0);
  EXPECT_EQ(placeOf("Label8").top(), 186);
  // The details show and can be moved.
  auto* rate = find<QScrollBar>("ScrollBar9");
  EXPECT_TRUE(rate->isVisible());
  rate->setValue(0);
  EXPECT_EQ(find<QLabel>("StaticText1")->text(), "Original");

  // The same button shuts the panel, and the four values must return exactly to where they began.
  click("Label30");
  ASSERT_TRUE(animationsEnd());
  EXPECT_EQ(placeOf("Panel8").left(), -346);
  EXPECT_EQ(toggle->text(), ">");
  EXPECT_EQ(toggle->x(), 346);
  EXPECT_EQ(placeOf("Label8").top(), 198);
}

TEST_F(MainWindowTest, TheListButtonsOpenSaveDeleteAndClear) {
  start();
  const std::string dir = test::makeTempDir("lists");
  test::writeFile(dir + "/three.vlm",
                  taskLine("a") + "\r\n" + taskLine("b") + "\r\n" + taskLine("c") + "\r\n");
  auto* list = find<QListWidget>("ListBox4");

  dialogs_.openAnswer = dir + "/three.vlm";
  click("dxButton7");
  ASSERT_EQ(list->count(), 3);
  // The shown text is made from the first two comma-separated fields of the task line, the source
  // and the target.
  EXPECT_EQ(list->item(0)->text().toStdString(), "/films/a.mpg  ---->  /out/a_PocketPC.avi");
  EXPECT_EQ(dialogs_.openDialogs.back().filter, "Velmora file|*.vlm");

  // Deleting the last line selects the new last one; the first, nothing.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                    list->visualItemRect(list->item(2)).center());
  click("dxButton8");
  ASSERT_EQ(list->count(), 2);
  // With rows a, b and c, deleting row 2 leaves a and b and selects row 1. Deleting row 0 then
  // leaves b alone with no selection, which Qt reports as -1.
  EXPECT_EQ(list->currentRow(), 1);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                    list->visualItemRect(list->item(0)).center());
  click("dxButton8");
  ASSERT_EQ(list->count(), 1);
  EXPECT_EQ(list->currentRow(), -1);
  // The model keeps the full task line, not the shortened text of the list.
  EXPECT_EQ(model().ListBox1(), std::vector<std::string>{taskLine("b")});

  dialogs_.saveAnswer = dir + "/saved";
  click("dxButton10");
  // The chosen name had no extension, so ".vlm" was added. The line comes back byte for byte, with
  // its CR LF.
  EXPECT_EQ(test::readFile(dir + "/saved.vlm"), taskLine("b") + "\r\n");
  // Over an existing file only after a Yes.
  dialogs_.saveAnswer = dir + "/three.vlm";
  dialogs_.yes = false;
  click("dxButton10");
  // Exactly one question in total also shows that the earlier save, to a new file, asked nothing.
  ASSERT_EQ(dialogs_.questions.size(), 1u);
  EXPECT_EQ(dialogs_.questions[0], Lang("Lang_ExistingFile"));
  // An overwritten file would now hold the line for b alone; after a No it must not.
  EXPECT_NE(test::readFile(dir + "/three.vlm"), taskLine("b") + "\r\n");

  click("dxButton9");
  EXPECT_EQ(list->count(), 0);
  EXPECT_TRUE(model().ListBox1().empty());
}

TEST_F(MainWindowTest, ALongListScrollsInItsPanel) {
  start();
  const std::string dir = test::makeTempDir("lists");
  std::string forty;
  for (int i = 0; i < 40; ++i)
    forty += taskLine("a_holiday_clip_with_a_rather_long_name_" + std::to_string(i)) + "\r\n";
  test::writeFile(dir + "/forty.vlm", forty);
  dialogs_.openAnswer = dir + "/forty.vlm";
  click("dxButton7");
  // Forty rows in 520 pixels make 13 pixels a row. The panel is 316 high, so the list has to
  // scroll.
  EXPECT_EQ(find("ListBox4")->height(), 520);
  auto* panel = find<QScrollArea>("Panel10");
  ASSERT_TRUE(test::waitFor([&] { return panel->verticalScrollBar()->isVisible(); }));
  // A press widens the list to its longest line, which then scrolls sideways.
  QTest::mouseClick(find<QListWidget>("ListBox4")->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
  // 401 is the width of the panel, so a wider list needs the sideways scrolling.
  EXPECT_GT(find("ListBox4")->width(), 401);
}

TEST_F(MainWindowTest, TheSettingsFileButtonsSaveAndLoadAPreset) {
  start();
  model().futureImage1Click();
  foldTaskList();
  click("dxCheckbox10");
  ASSERT_TRUE(box("dxCheckbox10")->isChecked());
  const std::string file = test::makeTempDir("presets") + "/presets";
  dialogs_.saveAnswer = file;
  click("dxButton20");
  ASSERT_TRUE(fileExists(file + ".vlms"));
  EXPECT_NE(test::readFile(file + ".vlms").find("Device=PDA"), std::string::npos);

  // Moves to another device so that loading has something to restore; the two checks below make
  // sure that both the device and the box really changed.
  model().futureImage8Click();
  ASSERT_EQ(model().Device(), "PC");
  ASSERT_FALSE(box("dxCheckbox10")->isChecked());
  dialogs_.openAnswer = file + ".vlms";
  click("dxButton19");
  EXPECT_EQ(model().Device(), "PDA");
  EXPECT_TRUE(box("dxCheckbox10")->isChecked());
  EXPECT_EQ(dialogs_.openDialogs.back().title, " Open settings");
}

TEST_F(MainWindowTest, TheQuitButtonSavesTheSettingsAndRemovesTheWorkingFiles) {
  start();
  // Copied while the program is running, because the files are looked for after it has quit.
  const std::string work = program_->workDir();
  // Checked before quitting, since the file's absence afterwards would otherwise prove nothing.
  ASSERT_TRUE(fileExists(work + "PDA_gauche.bmp"));
  // Three files are planted in the working directory: a queue, which must survive quitting, and a
  // numbered picture and a numbered log, which must go.
  test::writeFile(work + "velmoraTaches.txt", taskLine("a") + "\r\n");
  test::writeFile(work + "00000001.jpg", "x");
  test::writeFile(work + "1.txt", "log");
  model().futureImage1Click();

  click("dxButton5");
  EXPECT_EQ(window_->windowTitle(), "Fermer");
  EXPECT_TRUE(program_->finished());
  EXPECT_FALSE(window_->isVisible());
  auto store = SqliteStore::openUserStore();
  EXPECT_EQ(store->readString(kVelmoraKey, "Device"), "PDA");
  EXPECT_EQ(store->readString(kVelmoraKey, "OGMAVI"), "AVI");
  for (const char* gone :
       {"PDA_gauche.bmp", "Fond.jpg", "en.ini", "mencoder", "00000001.jpg", "1.txt"})
    EXPECT_FALSE(fileExists(work + gone)) << gone;
  // The queue of an interrupted run stays for the next start.
  EXPECT_TRUE(fileExists(work + "velmoraTaches.txt"));
}

TEST_F(MainWindowTest, TheInterruptedTaskListIsOfferedAtStart) {
  const std::string queue = privateWorkDir() + "velmoraTaches.txt";
  // The program has not started yet, so the directory must be made here before the queue can be
  // written. The substr drops the closing slash from the path.
  ASSERT_TRUE(XdgPaths::ensureDirectory(privateWorkDir().substr(0, privateWorkDir().size() - 1)));
  test::writeFile(queue, taskLine("a") + "\r\n" + taskLine("b") + "\r\n");

  // Set before start(), because the question about the remaining tasks is asked during the start.
  dialogs_.yes = false;
  start();
  ASSERT_EQ(dialogs_.questions.size(), 1u);
  EXPECT_EQ(dialogs_.questions[0], Lang("Lang_RemainingTask"));
  EXPECT_FALSE(fileExists(queue));
  EXPECT_EQ(find<QListWidget>("ListBox4")->count(), 0);
  // Ends the first program so that the next start() is a fresh one over the same directories.
  program_.reset();

  // The No above deleted the queue, so it is written again. After a Yes the file stays and its
  // tasks fill the list.
  test::writeFile(queue, taskLine("a") + "\r\n" + taskLine("b") + "\r\n");
  dialogs_.yes = true;
  start();
  EXPECT_TRUE(fileExists(queue));
  ASSERT_EQ(find<QListWidget>("ListBox4")->count(), 2);
  EXPECT_EQ(model().ListBox1()[1], taskLine("b"));
}

TEST_F(MainWindowTest, TheFirstArgumentIsLoadedAtTheFirstActivation) {
  // Allows the chooser to open by itself, so the timer checks below depend on the argument: a
  // .vlms settings file stops it, a .vlm task list does not.
  deviceChooserAtStart_ = true;
  const std::string dir = test::makeTempDir("args");
  test::writeFile(dir + "/phone.vlms", "[AdvancedOptions]\r\nDevice=Smartphone\r\nXviD=1\r\n");
  start({dir + "/phone.vlms"});
  EXPECT_EQ(model().Device(), "Smartphone");
  EXPECT_TRUE(box("dxCheckbox10")->isChecked());
  // A settings file keeps the device chooser from opening by itself.
  EXPECT_FALSE(program_->life().deviceChooserTimer().running);
  program_.reset();

  test::writeFile(dir + "/todo.vlm", taskLine("a") + "\r\n");
  start({dir + "/todo.vlm"});
  EXPECT_EQ(model().ListBox1(), std::vector<std::string>{taskLine("a")});
  EXPECT_TRUE(program_->life().deviceChooserTimer().running);
}

TEST_F(MainWindowTest, TheHiddenCornerWritesTheSourcePackage) {
  start();
  QWidget* corner = find("Label6");
  // The layout puts Label6 at (792, -8) in its parent, so the point (5, 12) falls at (797, 4). A
  // point less than 8 pixels down would lie above the parent's top edge.
  QTest::mouseDClick(corner, Qt::LeftButton, {}, QPoint(5, 12));
  ASSERT_FALSE(dialogs_.messages.empty());
  EXPECT_EQ(dialogs_.messages.back(), Lang("Lang_ExtractSources"));
  EXPECT_TRUE(fileExists(XdgPaths::home() + "/Sources_Velmora/en.ini"));
}

}  // namespace
}  // namespace velmora
