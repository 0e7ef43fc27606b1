#pragma once

// The window program's composition root: everything the windows need, made
// and wired in the start order, and owned in one place. The command line's
// counterpart is cli/CliSession.
//
// Start order:
//   1. the per-user store and the working directory (resolved, its files
//      written, checked; while another process's run holds the run lock the
//      files that run uses are not rewritten);
//   2. the models: main window, interface language, task list, source
//      selection, progress monitor, queue runner and its run gate, log
//      window, the life of the program;
//   3. the windows: the main window first, then the progress, help,
//      file-information, subtitle, log, device-chooser and preview windows
//      (see "Later windows" below: each place stays empty until its window
//      exists, and what it would do is done without a window or not at all);
//   4. the interface language, from the stored choice or the locale, applied
//      to every window;
//   5. start(): the main window shows (its first activation follows), or in
//      play-only mode the player plays and the program ends.
//
// Hosts: the dialogs go to the Qt dialogs (tests give their own); the
// windows the models open, the main window's enabled state and the progress
// monitor's questions are answered here.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/FolderChooser.h"
#include "app/InterfaceLanguage.h"
#include "app/MainModel.h"
#include "app/MainModelHost.h"
#include "app/ModelBridge.h"
#include "app/ShellIntegration.h"
#include "app/SystemDesktopTools.h"
#include "app/WorkingDirectory.h"
#include "core/LanguageChoice.h"
#include "core/Result.h"
#include "core/StartArguments.h"
#include "dialogs/DeviceChooserModel.h"
#include "dialogs/HelpModel.h"
#include "dialogs/LogWindowModel.h"
#include "dialogs/MailReport.h"
#include "dialogs/SubtitleWindowModel.h"
#include "dialogs/XdgMailHandOff.h"
#include "dialogs/widgets/QtDialogs.h"
#include "gui/ApplicationLife.h"
#include "gui/ApplicationLifeHost.h"
#include "gui/CloseSignals.h"
#include "gui/EncodedFileCommands.h"
#include "gui/RunGate.h"
#include "jobs/MonitorHost.h"
#include "jobs/ProcessPlayerLauncher.h"
#include "jobs/ProcessStepRunnerLauncher.h"
#include "jobs/ProgressMonitor.h"
#include "jobs/QueueRunner.h"
#include "jobs/QueueRunnerHost.h"
#include "lists/TaskListModel.h"
#include "media/BackgroundScriptLauncher.h"
#include "media/FileInformationModel.h"
#include "media/SourceSelection.h"
#include "media/SourceSelectionHost.h"
#include "media/WatchedPlayer.h"
#include "platform/InstanceLock.h"
#include "platform/PowerOff.h"
#include "platform/RunProcesses.h"
#include "platform/SqliteStore.h"
#include "platform/StoreHoldWatch.h"
#include "preview/Core.h"
#include "preview/PreviewHost.h"
#include "preview/PreviewModel.h"
#include "preview/SyncRepair.h"

namespace velmora {

class LogWindow;
class MainWindow;
class DeviceChooserWindow;
class FileInformationWindow;
class HelpWindow;
class PreviewWindow;
class ProgressWindow;
class SubtitleWindow;
class WindowScreenshots;

struct WindowProgramOptions {
  std::vector<std::string> arguments;  // without the program's name
  LocaleEnvironment locale = currentLocaleEnvironment();
  // Tests answer the dialogs and keep the computer on; nullptr: the real ones.
  Dialogs* dialogs = nullptr;
  PowerOff* powerOff = nullptr;
  // Tests take the bug report's mail; nullptr: xdg-email.
  MailHandOff* mail = nullptr;
  // Whether the desktop has a notification area; empty: Qt tells.
  std::function<bool()> trayAvailable;
  // The desktop's caches and folder for the file association and the help
  // window's commands; nullptr: the real ones.
  DesktopTools* desktopTools = nullptr;
};

class WindowProgram final : public QObject,
                            private MainModelHost,
                            private SourceSelectionHost,
                            private QueueRunnerHost,
                            private MonitorHost,
                            private ApplicationLifeHost,
                            private PreviewHost,
                            private FileInformationHost,
                            private SubtitleWindowHost,
                            private DeviceChooserHost,
                            private HelpHost,
                            private FolderChooser {
  Q_OBJECT

 public:
  // Everything of steps 1 to 4. Fails with a message for the user when the
  // store cannot be opened or no working directory can be had, and with
  // kAnotherWindow (isAnotherWindow()) when another window program holds
  // the working directory's window lock (platform/InstanceLock.h): this
  // start then ends at once, silently.
  static Result<std::unique_ptr<WindowProgram>> open(WindowProgramOptions options);
  static constexpr const char* kAnotherWindow = "Another Velmora window is open for this user";
  static bool isAnotherWindow(const std::string& message) { return message == kAnotherWindow; }
  ~WindowProgram() override;

  // Step 5.
  void start();

  // The program has ended (play-only mode over, or the main window closed);
  // the application object may quit.
  bool finished() const { return finished_; }

  MainWindow* mainWindow() const { return mainWindow_.get(); }
  ProgressWindow* progressWindow() const { return progressWindow_.get(); }
  LogWindow* logWindow() const { return logWindow_.get(); }
  LogWindowModel& logModel() { return *logModel_; }
  EncodedFileCommands& encodedFiles() { return *encodedFiles_; }
  PreviewWindow* previewWindow() const { return previewWindow_.get(); }
  PreviewModel& preview() { return *preview_; }
  Core& previewPlayer() { return *previewPlayer_; }
  FileInformationWindow* fileInformationWindow() const { return fileInformationWindow_.get(); }
  FileInformationModel& fileInformation() { return *fileInformation_; }
  SubtitleWindow* subtitleWindow() const { return subtitleWindow_.get(); }
  SubtitleWindowModel& subtitles() { return *subtitles_; }
  DeviceChooserWindow* deviceChooserWindow() const { return deviceChooserWindow_.get(); }
  DeviceChooserModel& deviceChooser() { return *chooser_; }
  HelpWindow* helpWindow() const { return helpWindow_.get(); }
  MainModel& model() { return *model_; }
  TaskListModel& taskList() { return *taskList_; }
  SourceSelection& selection() { return *selection_; }
  ProgressMonitor& monitor() { return *monitor_; }
  QueueRunner& runner() { return *runner_; }
  RunGate& runs() { return *runs_; }
  ApplicationLife& life() { return *life_; }
  InterfaceLanguage& language() { return *language_; }
  const std::string& workDir() const { return workDir_; }
  // The windows source selection opens, as identification calls them.
  SourceSelectionHost& windowsOfSelection() { return *this; }

 signals:
  void ended();

 private:
  explicit WindowProgram(WindowProgramOptions options);
  Status prepareStore();
  Status prepareWorkingDirectory();
  Status takeWindowLock();
  // SIGTERM, SIGINT, SIGHUP: every dialog is closed, then the close
  // sequence runs, whatever state the windows are in.
  void closeOnSignal();
  void closeWhenUnwound();
  void closeNow();
  void buildModels();
  void buildWindows();
  void applyLanguageToWindows();
  void closeProgressQuietly();
  void buildFileInformationWindow();
  void buildSubtitleWindow();
  void buildDeviceChooser();
  void buildHelpWindow();
  void followGraphics();
  QWidget* windowNamed(const std::string& objectName) const;

  // MainModelHost
  void openDeviceChooser(bool dontShowAgainTicked) override;
  void openArchosModelPage() override;
  void closeDeviceChooser() override;
  void openHelp(bool graphicsOn) override;
  void openFileInformation() override;
  // SourceSelectionHost
  void openAudioStreamChooser(const std::vector<std::string>& streams) override;
  // QueueRunnerHost, PreviewHost
  void setMainWindowEnabled(bool enabled) override;
  void showNote(const std::string& text) override;
  // PreviewHost
  bool isForegroundWindow() override;
  // MonitorHost
  bool applicationClosing() const override;
  std::string mainWindowTitle() const override;
  std::string deviceName() const override;
  void showLogReport(const LogReport& report) override;
  void showLogWindowForPreview() override;
  // ApplicationLifeHost
  void openDeviceChooserAtStart() override;
  void closeSecondaryWindows() override;
  void quit() override;
  // HelpHost
  void closeMainWindow() override;
  // FolderChooser (the working directory's fall-back folder)
  std::optional<std::string> chooseFolder(const std::string& title) override;

  WindowProgramOptions options_;
  StartArguments arguments_;
  bool finished_ = false;

  // ---- 1. Store and working directory -----------------------------------
  std::unique_ptr<SqliteStore> store_;
  std::unique_ptr<StoreHoldWatch> storeWatch_;  // watches store_'s waits; goes before it
  std::unique_ptr<WorkingDirectory> workingDirectory_;
  std::string workDir_;
  std::optional<InstanceLock> windowLock_;
  std::string lockedDir_;  // the folder windowLock_ is in

  // ---- 2. Models and the processes they start -----------------------------
  QtDialogs ownDialogs_;
  Dialogs* dialogs_ = &ownDialogs_;
  std::unique_ptr<MainModel> model_;
  std::unique_ptr<InterfaceLanguage> language_;
  std::unique_ptr<TaskListModel> taskList_;
  std::unique_ptr<BackgroundScriptLauncher> scriptLauncher_;
  std::unique_ptr<SourceSelection> selection_;
  RunProcesses processes_;
  ProcessStepRunnerLauncher stepRunner_{processes_};
  std::unique_ptr<PowerOff> ownPowerOff_;
  std::unique_ptr<ProgressMonitor> monitor_;
  std::unique_ptr<QueueRunner> runner_;
  std::unique_ptr<RunGate> runs_;
  ProcessPlayerLauncher player_;
  XdgMailHandOff ownMail_;
  std::unique_ptr<LogWindowModel> logModel_;
  std::unique_ptr<SyncRepair> syncRepair_;
  std::unique_ptr<EncodedFileCommands> encodedFiles_;
  ProcessWatchedPlayer watchedPlayer_;
  std::unique_ptr<ApplicationLife> life_;
  SystemDesktopTools systemDesktopTools_;
  DesktopTools* desktopTools_ = nullptr;
  std::unique_ptr<ShellIntegration> shell_;
  std::unique_ptr<LinuxSystemDescription> systemDescription_;
  ProcessWatchedPlayer fileInformationPlayer_;
  std::unique_ptr<FileInformationModel> fileInformation_;
  std::unique_ptr<SubtitleWindowModel> subtitles_;
  std::unique_ptr<DeviceChooserModel> chooser_;
  std::unique_ptr<WindowScreenshots> screenshots_;
  std::unique_ptr<HelpModel> help_;
  std::unique_ptr<Core> previewPlayer_;
  std::unique_ptr<PreviewModel> preview_;

  // ---- 3. Windows -----------------------------------------------------------
  // The main window, then the secondary windows: top-level windows of their
  // own, each shown when its model says so.
  std::unique_ptr<MainWindow> mainWindow_;
  std::unique_ptr<ProgressWindow> progressWindow_;
  std::unique_ptr<PreviewWindow> previewWindow_;
  std::unique_ptr<HelpWindow> helpWindow_;
  std::unique_ptr<FileInformationWindow> fileInformationWindow_;
  std::unique_ptr<SubtitleWindow> subtitleWindow_;
  std::unique_ptr<DeviceChooserWindow> deviceChooserWindow_;
  std::unique_ptr<LogWindow> logWindow_;
  bool graphicsShown_ = true;  // the InterfaceGraphique the windows show
  // The closing mark while the log window closes: the progress window then
  // closes quietly, as it does when the application ends.
  bool logWindowClosing_ = false;

  // ---- Program life ---------------------------------------------------------
  std::unique_ptr<ModelBridge> lifeTimers_;
  CloseSignals closeSignals_;
  bool closingOnSignal_ = false;
  QElapsedTimer closeWait_;  // since the signal, while the dialogs return
  static constexpr int kCloseWaitMs = 3000;
};

}  // namespace velmora
