#pragma once

// The task list of the main window: its four buttons (open, save, delete
// line, clear all), the loading used at start-up (a list named on the command
// line, the pending queue of an interrupted run), and the view's geometry.
//
// The task lines are the main window model's ListBox1 and the display lines
// its ListBox4, line i of one belonging to line i of the other. After a list
// is opened or a line deleted the display lines are rebuilt from the task
// lines: first field, "  ---->  ", second field, as stored (full paths with
// their escapes), unlike the bare file names shown when a job is added.
//
// The view state (TaskListView) is what the window applies to its list box
// and glass picture; every handler that changes the list redraws it and then
// notifies the model's listeners with kTaskListChanged. The window calls
// ChangerListBox4() itself at activation, show, paint and resize of the
// scroll box, and when the model reports kTaskListChanged from elsewhere
// (a job added, a task started).
//
// Single-threaded: the interface thread only.

#include <string>
#include <vector>

#include "app/MainModel.h"
#include "core/Dialogs.h"
#include "core/Result.h"

namespace velmora {

struct WindowTexts;

struct TaskListView {
  static constexpr int kItemHeight = 13;       // pixels per display line
  static constexpr int kScrollBoxWidth = 401;  // Panel10 at design time

  bool Panel10DoubleBuffered = false;
  int Panel10Width = kScrollBoxWidth;        // reported by the window
  bool Panel10HorzScrollBarVisible = false;  // reported by the window
  bool ListBox4Visible = true;
  int ListBox4Height = 316;  // as the window creation sets it
  int ListBox4Width = kScrollBoxWidth - 4;
  int ListBox4ItemIndex = -1;  // selected display line, -1 for none
  int Image2Left = 0;
  int Image2Top = 0;
  int Image2Height = 312;

  bool operator==(const TaskListView&) const = default;
};

class TaskListModel {
 public:
  static constexpr const char* kArrow = "  ---->  ";
  // Button hints.
  static constexpr const char* kOpenHint = "Open a Velmora batch file";      // dxButton7
  static constexpr const char* kSaveHint = "Save the batch list to a file";  // dxButton10
  static constexpr const char* kDeleteHint =
      "Delete the selected line in the task list";                         // dxButton8
  static constexpr const char* kClearHint = "Clear the entire task list";  // dxButton9

  // Both must outlive this object.
  TaskListModel(MainModel& model, Dialogs& dialogs);

  // The dialogs' texts; the interface language replaces them.
  FileDialogSpec OpenDialog2{"Open a Velmora batch list", "Velmora file|*.vlm", "", ""};
  FileDialogSpec SaveDialog2{"Save a task list", "Velmora file|*.vlm", "Velmora_tasks.vlm", "vlm"};
  // Takes the dialogs' texts from the main window's language table (call it
  // whenever the interface language was applied).
  void applyLanguage(const WindowTexts& mainWindow);

  // ---- Buttons -----------------------------------------------------------
  // Open: on a chosen file, its lines replace the task lines (a file that
  // cannot be read is reported and changes nothing); then a message says
  // where a list opened through a link had its relative paths read from and
  // which sources are missing (readingNotes, checkTaskSources), as the
  // command line does before it runs a list. Redraws in any case.
  void dxButton7Click();
  // Save: on a chosen file that exists, asks Lang_ExistingFile (Yes writes,
  // No writes nothing); a new file is written at once. A failed write is
  // reported.
  void dxButton10Click();
  // Delete the selected line: without a selection (or with one past the
  // end) only redraws. Otherwise removes task line j, rebuilds the display
  // lines and selects line j - 1, or nothing when j was 0.
  void dxButton8Click();
  // Clear all: empties the task and display lines and the DVD subtitle
  // scratch list (ListBox2, the model's dvdSubtitles()).
  void dxButton9Click();

  // ---- Loading and saving without dialogs --------------------------------
  // Replaces the task lines with the lines of `path` (unchecked, as the open
  // button does), rebuilds and redraws. On failure nothing changes.
  Status loadTaskList(const std::string& path);
  // The same with every line checked first (readCheckedTaskListFile): a
  // list with a bad line is refused whole.
  Status loadCheckedTaskList(const std::string& path);
  // What the last load said of the folders the list's relative paths were
  // read from (lists/TaskListFolders.h); empty when there was only one.
  const std::vector<std::string>& readingNotes() const { return notes_; }
  // Every task's source exists and can be read (checkTaskSource), else the
  // first that cannot: "Task 2: The file "/films/cilp.mpg" does not exist."
  Status checkTaskSources() const;
  // Writes the task lines to `path`, whether it exists or not.
  Status saveTaskList(const std::string& path) const;

  // ---- The view ----------------------------------------------------------
  // Rebuilds ListBox4 from ListBox1 (second form, see above).
  void rebuildDisplayLines();
  // Redraw: shows the list, sizes it to its lines (lines x 13), places the
  // glass picture at 0, 0, 295 high under a horizontal scroll bar, else 312.
  // A call made while one is under way does nothing.
  void ChangerListBox4();
  // The scroll box was resized.
  void Panel10ConstrainedResize() { ChangerListBox4(); }
  // A press on the list widens it to fit its longest line: at least the
  // scroll box's width - 4, and 6 pixels per character of every line.
  void ListBox4MouseDown();
  // What the window reports of its scroll box.
  void setScrollBox(int width, bool horizontalScrollBarVisible);
  // The user selected display line `index` (-1: none).
  void selectLine(int index);

  const TaskListView& view() const { return view_; }

 private:
  void replaceTaskLines(std::vector<std::string> lines);
  void changed();
  void sayWhatTheListNeeds();

  MainModel& model_;
  Dialogs& dialogs_;
  TaskListView view_;
  bool redrawing_ = false;
  std::vector<std::string> notes_;
};

}  // namespace velmora
