#pragma once

// The main window (Form1): the controls of MainWindowLayout bound to the
// main window's model, the task list's model, source selection and the
// life of the program. It holds no rule: refresh() shows the models, and
// every control's event calls the handler of the same name.
//
// Buttons whose handlers belong to other parts of the program (the runs,
// which go through the run lock; the windows of later parts) are bound to
// the actions the window program gives by object name; a button without an
// action does nothing.

#include <QWidget>
#include <functional>
#include <map>
#include <string>

#include "app/MainModel.h"
#include "app/ModelBridge.h"
#include "app/widgets/AppWindow.h"
#include "core/Dialogs.h"
#include "gui/ApplicationLife.h"
#include "lists/TaskListModel.h"
#include "media/SourceSelection.h"

class QLabel;
class QListWidget;
class QScrollArea;

namespace velmora {

class StatusPanels;

struct MainWindowParts {
  MainModel& model;
  TaskListModel& taskList;
  SourceSelection& selection;
  ApplicationLife& life;
  Dialogs& dialogs;     // the settings-file buttons
  std::string workDir;  // TempRep: the pictures
  // Click handlers by the button's object name.
  std::map<std::string, std::function<void()>> actions;
};

class MainWindow final : public AppWindow {
  Q_OBJECT

 public:
  explicit MainWindow(MainWindowParts parts, QWidget* parent = nullptr);
  ~MainWindow() override;

  // While a run goes on and no progress window follows it, the status bar
  // shows this line about it ("" gives the bar back).
  void showRunLine(const QString& line);

  // Reads the models and sets every control.
  void refresh(unsigned changes = ~0u);

  // The background pictures and glass effects (InterfaceGraphique).
  void applyGraphics();

 signals:
  // The close sequence has run and the window is closing.
  void closed();

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void bindButtons();
  void bindSliders();
  void bindCheckBoxes();
  void bindFields();
  void bindTaskList();
  void refreshSliders();
  void refreshCheckBoxes();
  void refreshLabels();
  void refreshButtons();
  void refreshFields();
  void refreshPanels();
  void refreshTaskList();
  void refreshPicture(const char* name, const ButtonState& state);
  void activate();

  MainWindowParts parts_;
  ModelBridge bridge_;
  bool refreshing_ = false;
  bool shownOnce_ = false;
  StatusPanels* status_ = nullptr;
  QListWidget* list_ = nullptr;
  QScrollArea* panel10_ = nullptr;
};

}  // namespace velmora
