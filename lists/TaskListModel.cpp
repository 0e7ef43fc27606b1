#include "lists/TaskListModel.h"

#include <sys/stat.h>

#include <algorithm>
#include <utility>

#include "app/LanguageTexts.h"
#include "core/LangTexts.h"
#include "core/Sarouk.h"
#include "core/TaskLine.h"
#include "lists/TaskListFile.h"
#include "media/TaskSourceFiles.h"

namespace velmora {
namespace {

constexpr int kPixelsPerCharacter = 6;
constexpr int kGlassHeight = 312;
// Used while the horizontal scroll bar shows: 17 less than the full height.
constexpr int kGlassHeightOverScrollBar = 295;

// Characters, not bytes: the lines are UTF-8.
int characterCount(const std::string& text) {
  return static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) {
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so the two bytes of "é"
    // count as one character.
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

bool fileExists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

}  // namespace

TaskListModel::TaskListModel(MainModel& model, Dialogs& dialogs)
    : model_(model), dialogs_(dialogs) {}

void TaskListModel::applyLanguage(const WindowTexts& mainWindow) {
  applyDialogTexts(mainWindow.control("OpenDialog2"), OpenDialog2);
  applyDialogTexts(mainWindow.control("SaveDialog2"), SaveDialog2);
}

// ---- Buttons --------------------------------------------------------------

void TaskListModel::dxButton7Click() {
  if (const auto path = dialogs_.openFile(OpenDialog2)) {
    if (Status loaded = loadTaskList(*path); loaded)
      sayWhatTheListNeeds();
    else
      dialogs_.showError(loaded.error());
  }
  ChangerListBox4();
  changed();
}

// The list is kept as it is (the user may mend or delete a line); what a run
// of it would meet is said now.
void TaskListModel::sayWhatTheListNeeds() {
  std::string message;
  for (const std::string& note : notes_) message += (message.empty() ? "" : "\r") + note;
  if (Status sources = checkTaskSources(); !sources)
    message += (message.empty() ? "" : "\r") + sources.error();
  if (!message.empty()) dialogs_.showMessage(message);
}

Status TaskListModel::checkTaskSources() const {
  const std::vector<std::string>& lines = model_.ListBox1();
  for (size_t i = 0; i < lines.size(); ++i) {
    const Result<TaskRecord> task = readTaskLine(lines[i]);
    if (!task) continue;  // reported where the line is run
    if (Status source = checkTaskSource(*task); !source)
      return fail("Task " + std::to_string(i + 1) + ": " + source.error());
  }
  return Status::success();
}

void TaskListModel::dxButton10Click() {
  const auto path = dialogs_.saveFile(SaveDialog2);
  if (!path) return;
  // The question comes before any writing, so answering no leaves the existing file as it was.
  if (fileExists(*path) && !dialogs_.askYesNo(Lang("Lang_ExistingFile"))) return;
  if (Status saved = saveTaskList(*path); !saved) dialogs_.showError(saved.error());
}

void TaskListModel::dxButton8Click() {
  const int j = view_.ListBox4ItemIndex;
  MainModel::Edit edit = model_.edit(kTaskListChanged);
  auto& taskLines = edit.ListBox1();
  // A selection that no longer names a task (the queue moved on under it)
  // deletes nothing rather than the wrong job.
  if (j >= 0 && j < static_cast<int>(taskLines.size())) {
    taskLines.erase(taskLines.begin() + j);
    rebuildDisplayLines();
    // The selection moves to the line above: deleting index 2 selects 1, and deleting index 0
    // selects nothing, even if tasks remain.
    view_.ListBox4ItemIndex = j > 0 ? j - 1 : -1;
  }
  ChangerListBox4();
}

// Both lists are emptied directly, so no rebuild is needed; ChangerListBox4 then computes a height
// of 0. The DVD subtitles go with the tasks.
void TaskListModel::dxButton9Click() {
  MainModel::Edit edit = model_.edit(kTaskListChanged | kControlsChanged);
  edit.ListBox1().clear();
  edit.ListBox4().clear();
  view_.ListBox4ItemIndex = -1;
  ChangerListBox4();
  edit.dvdSubtitles().clear();
}

// ---- Loading and saving ---------------------------------------------------

Status TaskListModel::loadTaskList(const std::string& path) {
  Result<AnchoredLines> read = readTaskList(path);
  if (!read) return read.takeError();
  notes_ = std::move(read->notes);
  replaceTaskLines(std::move(read->lines));
  return Status::success();
}

Status TaskListModel::loadCheckedTaskList(const std::string& path) {
  Result<AnchoredLines> read = readCheckedTaskList(path);
  if (!read) return read.takeError();
  notes_ = std::move(read->notes);
  replaceTaskLines(std::move(read->lines));
  return Status::success();
}

Status TaskListModel::saveTaskList(const std::string& path) const {
  return writeTaskListFile(path, model_.ListBox1());
}

// The old selection is an index into the replaced list and would point at an unrelated task, so it
// is dropped. The display lines are rebuilt before the redraw, which takes its height from their
// count.
void TaskListModel::replaceTaskLines(std::vector<std::string> lines) {
  MainModel::Edit edit = model_.edit(kTaskListChanged);
  edit.ListBox1() = std::move(lines);
  view_.ListBox4ItemIndex = -1;
  rebuildDisplayLines();
  ChangerListBox4();
}

// ---- The view -------------------------------------------------------------

void TaskListModel::rebuildDisplayLines() {
  MainModel::Edit edit = model_.edit(kTaskListChanged);
  auto& display = edit.ListBox4();
  display.clear();
  // Shows only the first two comma-separated fields of each task line. The lines are read through
  // model_ while a caller may still hold its edit open, so this relies on changes made through an
  // edit being visible at once.
  for (const auto& line : model_.ListBox1())
    display.push_back(Sar_ExtraitMot(line, 1, ',') + kArrow + Sar_ExtraitMot(line, 2, ','));
}

void TaskListModel::ChangerListBox4() {
  // Sizing the list resizes the scroll box's content, whose resize event
  // comes back here; that inner call has nothing left to do.
  if (redrawing_) return;
  redrawing_ = true;
  view_.Panel10DoubleBuffered = true;
  view_.ListBox4Visible = true;
  view_.ListBox4Height = static_cast<int>(model_.ListBox4().size()) * TaskListView::kItemHeight;
  view_.Image2Left = 0;
  view_.Image2Top = 0;
  redrawing_ = false;
  view_.Image2Height = view_.Panel10HorzScrollBarVisible ? kGlassHeightOverScrollBar : kGlassHeight;
}

// Widens the list to its longest line, estimated at 6 pixels per character, but never below the
// panel width less 4. With a panel of 400, a line of 100 characters gives 600, while one of 50
// gives 396.
void TaskListModel::ListBox4MouseDown() {
  int width = view_.Panel10Width - 4;
  for (const auto& line : model_.ListBox4())
    width = std::max(width, kPixelsPerCharacter * characterCount(line));
  view_.ListBox4Width = width;
  ChangerListBox4();
  changed();
}

// Only records the scroll box's state; the glass height follows at the next ChangerListBox4.
void TaskListModel::setScrollBox(int width, bool horizontalScrollBarVisible) {
  view_.Panel10Width = width;
  view_.Panel10HorzScrollBarVisible = horizontalScrollBarVisible;
}

// An index outside the display lines clears the selection instead of being clamped: with 3 lines,
// 3 becomes -1.
void TaskListModel::selectLine(int index) {
  const int count = static_cast<int>(model_.ListBox4().size());
  view_.ListBox4ItemIndex = index >= 0 && index < count ? index : -1;
}

// The view's own state changed: an empty edit of the main model announces it
// to the list's watchers.
void TaskListModel::changed() { (void)model_.edit(kTaskListChanged); }

}  // namespace velmora
