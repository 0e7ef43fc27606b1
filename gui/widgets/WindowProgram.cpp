#include "gui/widgets/WindowProgram.h"

#include <langinfo.h>

#include <QCoreApplication>
#include <QFileDialog>
#include <QThread>
#include <cstdio>

#include "app/SettingsStore.h"
#include "app/ShellIntegration.h"
#include "app/widgets/WindowTexts.h"
#include "core/Clock.h"
#include "dialogs/widgets/DeviceChooserWindow.h"
#include "dialogs/widgets/HelpWindow.h"
#include "dialogs/widgets/LogWindow.h"
#include "dialogs/widgets/SubtitleWindow.h"
#include "dialogs/widgets/WindowScreenshots.h"
#include "gui/widgets/MainWindow.h"
#include "jobs/RandomSource.h"
#include "jobs/widgets/ProgressWindow.h"
#include "media/ShellScriptRunner.h"
#include "media/widgets/FileInformationWindow.h"
#include "platform/RunLock.h"
#include "preview/widgets/PreviewWindow.h"

namespace velmora {

Result<std::unique_ptr<WindowProgram>> WindowProgram::open(WindowProgramOptions options) {
  std::unique_ptr<WindowProgram> program(new WindowProgram(std::move(options)));
  // Each step needs the one before: the working directory is built on the open store, and the
  // models take the folder it settles on. A failure destroys the half-built program on return, so
  // the destructor also runs with no windows made.
  if (Status ready = program->prepareStore(); !ready) return ready.takeError();
  if (Status ready = program->prepareWorkingDirectory(); !ready) return ready.takeError();
  program->buildModels();
  // In a play-only start the windows and the models created along with them stay null. That is why
  // many host methods below test a pointer before using it.
  if (!program->life_->playOnly()) program->buildWindows();
  return program;
}

WindowProgram::WindowProgram(WindowProgramOptions options)
    : options_(std::move(options)), arguments_(classifyStartArguments(options_.arguments)) {
  if (options_.dialogs) dialogs_ = options_.dialogs;
  connect(&closeSignals_, &CloseSignals::requested, this, [this] { closeOnSignal(); });
}

WindowProgram::~WindowProgram() {
  // The windows go first: they watch the models.
  previewWindow_.reset();
  logWindow_.reset();
  progressWindow_.reset();
  helpWindow_.reset();
  deviceChooserWindow_.reset();
  subtitleWindow_.reset();
  fileInformationWindow_.reset();
  // The main window goes last: the progress window was given a pointer to it.
  mainWindow_.reset();
}

// ---- 1. Store and working directory ---------------------------------------

Status WindowProgram::prepareStore() {
  store_ = SqliteStore::openUserStore();
  if (!store_->isOpen())
    return fail("Cannot open the settings store " + store_->path() + ": " + store_->lastError());
  // Every write is made on the interface thread: while another process
  // holds the store, a write waits a moment and fails rather than freeze
  // the windows for the store's busy limit. A run waits for the store
  // without writing (jobs/ProgressMonitor.h).
  storeWatch_ = std::make_unique<StoreHoldWatch>(*store_, Clock::system(), nullptr, nullptr);
  storeWatch_->limitWaits(StoreHoldWatch::kInterfaceWaitMs);
  return Status::success();
}

Status WindowProgram::prepareWorkingDirectory() {
  workingDirectory_ =
      std::make_unique<WorkingDirectory>(*store_, WorkingDirectoryConfig::fromSystem());
  // A run of another process uses the working files: they are not rewritten
  // under it (it wrote them when it started).
  // The windows' own files (pictures, help) are no run's: they are written
  // all the same, so the window starts as usual beside a command-line run.
  Result<std::string> dir = workingDirectory_->TmpRep();
  if (Status mine = takeWindowLock(); !mine) return mine;
  if (dir && RunLock::tryAcquire(*dir, runLockHolder()))
    workingDirectory_->prepareResolvedFolder();
  else
    workingDirectory_->prepareResolvedFolder(WorkingFiles::Window);
  if (workingDirectory_->tempRep().empty())
    return fail("The working directory cannot be used: " + workingDirectory_->problem());
  if (arguments_.kind != StartArguments::Kind::Play && !workingDirectory_->checkExtraction(*this))
    return fail("No folder for the working files was chosen.");
  // The chosen folder, when one was asked for.
  if (Status mine = takeWindowLock(); !mine) return mine;
  workDir_ = workingDirectory_->tempRep();
  return Status::success();
}

// One window per working directory: a second window on the same files would
// rewrite them, and delete them under the first one when it closes. A lock
// that cannot be opened is said, and the start goes on.
Status WindowProgram::takeWindowLock() {
  const std::string& dir = workingDirectory_->tempRep();
  if (!workingDirectory_->adopted() || (windowLock_ && lockedDir_ == dir)) return Status::success();
  auto lock = InstanceLock::acquire(InstanceLock::pathIn(dir));
  if (!lock) {
    std::fprintf(stderr, "velmora: %s\n", lock.error().c_str());
    return Status::success();
  }
  if (!lock->held()) return fail(kAnotherWindow);
  windowLock_.emplace(std::move(lock).value());
  lockedDir_ = dir;
  return Status::success();
}

// ---- 2. Models --------------------------------------------------------------

void WindowProgram::buildModels() {
  // The hosts this object is, named for the models that ask them.
  MainModelHost& windowsOfMain = *this;
  SourceSelectionHost& windowsOfSelection = *this;
  QueueRunnerHost& windowsOfRuns = *this;
  MonitorHost& windowsOfMonitor = *this;
  ApplicationLifeHost& windowsOfLife = *this;
  model_ = std::make_unique<MainModel>(*store_, windowsOfMain, *dialogs_);
  model_->FontFile = workingDirectory_->fontFile();
  model_->SubSize = workingDirectory_->subSize();
  model_->InterfaceGraphique = model_->settingsStore().InterfaceGraphique();
  model_->encoding = subtitleEncodingForCodeset(nl_langinfo(CODESET));
  language_ = std::make_unique<InterfaceLanguage>(*model_, workDir_);
  taskList_ = std::make_unique<TaskListModel>(*model_, *dialogs_);
  scriptLauncher_ =
      std::make_unique<BackgroundScriptLauncher>(std::make_shared<ShellScriptRunner>());
  selection_ = std::make_unique<SourceSelection>(*model_, *scriptLauncher_, workDir_,
                                                 windowsOfSelection, *dialogs_);

  PowerOff* powerOff = options_.powerOff;
  if (!powerOff) {
    ownPowerOff_ = std::make_unique<SystemPowerOff>();
    powerOff = ownPowerOff_.get();
  }
  monitor_ = std::make_unique<ProgressMonitor>(*store_, Clock::system(), processes_, *powerOff,
                                               windowsOfMonitor, workDir_, storeWatch_.get());
  runner_ = std::make_unique<QueueRunner>(
      QueueRunnerParts{*model_, *monitor_, *store_, Clock::system(), RandomSource::system(),
                       stepRunner_, windowsOfRuns, *dialogs_, workDir_});
  runs_ = std::make_unique<RunGate>(*monitor_, *dialogs_, workDir_);
  LogWindowParts logParts{*runner_,
                          player_,
                          windowsOfRuns,
                          options_.mail ? *options_.mail : ownMail_,
                          *dialogs_,
                          workDir_,
                          readBugReportAddresses(*store_, kVelmoraKey),
                          [this] { return mainWindowTitle(); },
                          [this] { closeProgressQuietly(); }};
  logModel_ = std::make_unique<LogWindowModel>(std::move(logParts));
  syncRepair_ = std::make_unique<SyncRepair>(*monitor_, *store_, stepRunner_,
                                             ScriptDialect::posix(), workDir_);
  encodedFiles_ = std::make_unique<EncodedFileCommands>(
      EncodedFileParts{*model_, *dialogs_, player_, *syncRepair_, *runs_, workDir_});
  life_ = std::make_unique<ApplicationLife>(
      ApplicationLifeParts{*model_, *taskList_, *selection_, *workingDirectory_, *store_, *runs_,
                           watchedPlayer_, windowsOfLife, *dialogs_, arguments_});
  lifeTimers_ = std::make_unique<ModelBridge>(*life_);
  lifeTimers_->driveTimer([this] { return life_->deviceChooserTimer(); },
                          [this] { life_->Timer5Timer(); });
  lifeTimers_->driveTimer([this] { return life_->playerTimer(); }, [this] { life_->playerTick(); });
  PreviewHost& windowsOfPreview = *this;
  previewPlayer_ = std::make_unique<Core>(workDir_);
  preview_ = std::make_unique<PreviewModel>(*model_, *previewPlayer_, windowsOfPreview, *dialogs_);

  // The file association is written at every start; it is the desktop's
  // business whether it works, so a failure is not reported.
  desktopTools_ = options_.desktopTools ? options_.desktopTools : &systemDesktopTools_;
  shell_ =
      std::make_unique<ShellIntegration>(ShellIntegrationConfig::forThisProgram(), *desktopTools_);
  if (!life_->playOnly()) (void)shell_->registerFileTypes();
}

// ---- 3. and 4. Windows and the language -------------------------------------

void WindowProgram::buildWindows() {
  // The actions are keyed by the buttons' object names. Each one looks up its model when it runs,
  // not now: subtitles_ is still null at this point and is created further down by
  // buildSubtitleWindow().
  MainWindowParts parts{*model_, *taskList_, *selection_, *life_, *dialogs_, workDir_, {}};
  // The three buttons that start a run hand the runner's method to the run gate, which makes the
  // call, instead of calling the runner themselves.
  parts.actions["dxButton1"] = [this] {
    runs_->start([this] { return runner_->dxButton1Click(); });
  };
  parts.actions["dxButton4"] = [this] {
    runs_->start([this] { return runner_->dxButton4Click(); });
  };
  parts.actions["dxButton16"] = [this] {
    runs_->start([this] { return runner_->dxButton16Click(); });
  };
  parts.actions["dxButton12"] = [this] { encodedFiles_->dxButton12Click(); };
  parts.actions["dxButton13"] = [this] { encodedFiles_->dxButton13Click(); };
  parts.actions["dxButton6"] = [this] { preview_->dxButton6Click(); };
  parts.actions["dxButton11"] = [this] { preview_->dxButton11Click(); };
  parts.actions["dxButton21"] = [this] { subtitles_->dxButton21Click(); };
  mainWindow_ = std::make_unique<MainWindow>(std::move(parts));
  // Until here the program's own dialogs had no parent window; from now on they belong to the main
  // window.
  ownDialogs_.setParentWindow(mainWindow_.get());
  connect(mainWindow_.get(), &MainWindow::closed, this, [this] { quit(); });

  // The later windows are created here, in the order of the header.
  progressWindow_ = std::make_unique<ProgressWindow>(ProgressWindowParts{
      *monitor_, mainWindow_.get(), workDir_, model_->InterfaceGraphique, options_.trayAvailable});
  previewWindow_ = std::make_unique<PreviewWindow>(*preview_, *previewPlayer_, workDir_);
  logWindow_ = std::make_unique<LogWindow>(*logModel_, workDir_, model_->InterfaceGraphique);
  buildFileInformationWindow();
  buildSubtitleWindow();
  buildDeviceChooser();
  buildHelpWindow();
  // The state the windows were just built with is noted before the listener is added. The first
  // change of the model that does not concern the graphics then restyles nothing.
  graphicsShown_ = model_->InterfaceGraphique;
  model_->addListener([this](unsigned) { followGraphics(); });

  // The language comes last: applyLanguageToWindows() uses all the windows and their models
  // without testing for null, so it may not run before each of them is built.
  language_->addListener([this] { applyLanguageToWindows(); });
  language_->applyAtStart(options_.locale);
}

void WindowProgram::applyLanguageToWindows() {
  const WindowTexts& form1 = language_->window(LanguageWindow::Form1);
  applyWindowTexts(*mainWindow_, form1);
  taskList_->applyLanguage(form1);
  encodedFiles_->applyLanguage(form1);
  // The refresh follows once the task list and the encoded-file commands have their new texts too,
  // so the window is brought up to date with both.
  mainWindow_->refresh();
  progressWindow_->applyTexts(language_->window(LanguageWindow::Form2));
  const WindowTexts& form8 = language_->window(LanguageWindow::Form8);
  // One of the two captions comes from another window's texts, Form7. A caption the language lacks
  // becomes an empty string.
  logModel_->setCaptions(
      form8.control("dxButton17").caption.value_or(""),
      language_->window(LanguageWindow::Form7).control("dxButton15").caption.value_or(""));
  logWindow_->applyTexts(form8);
  applyWindowTexts(*previewWindow_, language_->window(LanguageWindow::Form3));
  preview_->applyLanguage();
  previewWindow_->refresh();
  fileInformationWindow_->applyLanguage(language_->window(LanguageWindow::Form7));
  subtitles_->applyLanguage(language_->window(LanguageWindow::Form5));
  const WindowTexts& form11 = language_->window(LanguageWindow::Form11);
  applyWindowTexts(*deviceChooserWindow_, form11);
  chooser_->applyLanguage(form11);
  applyWindowTexts(*helpWindow_, language_->window(LanguageWindow::Form6));
  helpWindow_->applyLanguage();
}

void WindowProgram::buildFileInformationWindow() {
  FileInformationHost& windowsOfInformation = *this;
  // Created first and kept as a member, because the model below holds on to it by reference.
  systemDescription_ = std::make_unique<LinuxSystemDescription>(workDir_);
  fileInformation_ = std::make_unique<FileInformationModel>(*model_, workDir_, *systemDescription_,
                                                            fileInformationPlayer_,
                                                            windowsOfInformation, *dialogs_);
  fileInformationWindow_ = std::make_unique<FileInformationWindow>(*fileInformation_, workDir_);
  fileInformationWindow_->applyGraphics(model_->InterfaceGraphique);
}

// The stream window: the subtitle button and identification (a source with
// several audio streams) open it.
void WindowProgram::buildSubtitleWindow() {
  SubtitleWindowHost& windowsOfSubtitles = *this;
  subtitles_ = std::make_unique<SubtitleWindowModel>(*model_, windowsOfSubtitles, *dialogs_);
  subtitleWindow_ = std::make_unique<SubtitleWindow>(*subtitles_);
}

void WindowProgram::buildDeviceChooser() {
  DeviceChooserHost& windowsOfChooser = *this;
  chooser_ = std::make_unique<DeviceChooserModel>(*model_, windowsOfChooser);
  // The window also gets the full path of the running executable.
  deviceChooserWindow_ = std::make_unique<DeviceChooserWindow>(
      *chooser_, workDir_, QCoreApplication::applicationFilePath().toStdString());
  deviceChooserWindow_->applyGraphics(model_->InterfaceGraphique);
}

// The help window, and the screenshots of its help page taken from the live
// windows.
void WindowProgram::buildHelpWindow() {
  HelpHost& windowsOfHelp = *this;
  // Windows are looked up by name when a picture is wanted, so nothing here depends on which of
  // them exist yet.
  screenshots_ = std::make_unique<WindowScreenshots>(
      [this](const std::string& name) { return windowNamed(name); },
      [this] {
        // Puts the preview into a still in Resize mode and returns the function that ends it. The
        // caller has to run that function after taking the picture, or the still stays on.
        preview_->beginStill(PreviewMode::Resize);
        return [this] { preview_->endStill(); };
      });
  help_ = std::make_unique<HelpModel>(*model_, *language_, windowsOfHelp, *dialogs_, *shell_,
                                      *screenshots_, workDir_);
  // The function passed here enables the main window again, as the counterpart of openHelp(),
  // which disables it.
  helpWindow_ =
      std::make_unique<HelpWindow>(*help_, workDir_, [this] { setMainWindowEnabled(true); });
  helpWindow_->applyGraphics(model_->InterfaceGraphique);
}

QWidget* WindowProgram::windowNamed(const std::string& objectName) const {
  const QString name = QString::fromStdString(objectName);
  // Windows not created are skipped, and a name that fits none gives nullptr. The names compared
  // are the widgets' object names, not those of the members here.
  for (QWidget* window : std::initializer_list<QWidget*>{
           mainWindow_.get(), progressWindow_.get(), logWindow_.get(), previewWindow_.get(),
           helpWindow_.get(), fileInformationWindow_.get(), subtitleWindow_.get(),
           deviceChooserWindow_.get()})
    if (window && window->objectName() == name) return window;
  return nullptr;
}

// The graphics switch of the help window changes every window's look.
void WindowProgram::followGraphics() {
  const bool on = model_->InterfaceGraphique;
  // The listener runs on changes of the model that may have nothing to do with the graphics, so
  // only a real switch goes further.
  if (on == graphicsShown_) return;
  graphicsShown_ = on;
  // The preview and subtitle windows get no call here; they are not given the graphics state when
  // they are built either.
  mainWindow_->applyGraphics();
  progressWindow_->setGraphics(on);
  logWindow_->setGraphics(on);
  fileInformationWindow_->applyGraphics(on);
  deviceChooserWindow_->applyGraphics(on);
  helpWindow_->applyGraphics(on);
}

// ---- 5. Start -----------------------------------------------------------------

void WindowProgram::start() {
  // There is no main window in this case, so the method must return before show().
  if (life_->playOnly()) {
    life_->startPlayOnly();
    return;
  }
  mainWindow_->show();
}

// ---- Closing on a signal -------------------------------------------------------

void WindowProgram::closeOnSignal() {
  if (!closingOnSignal_) {
    closingOnSignal_ = true;
    closeWait_.start();
    if (life_) life_->closeRequested();
  }
  ownDialogs_.closeAll();
  closeWhenUnwound();
}

// A rejected dialog's exec() returns once control is back in its own event
// loop, and the code that opened it then runs on: the close sequence waits
// for that, and runs from the program's own loop. A dialog that would not
// close is waited for a little, then the close goes on all the same (the
// application's quit ends every loop).
void WindowProgram::closeWhenUnwound() {
  const bool unwound = ownDialogs_.closeAll() && QThread::currentThread()->loopLevel() <= 1;
  if (!unwound && closeWait_.elapsed() < kCloseWaitMs) {
    QTimer::singleShot(20, this, [this] { closeWhenUnwound(); });
    return;
  }
  closeNow();
}

// The main window's close event runs the close sequence and ends the
// program, shown or not (it may be in the notification area); without a
// main window (play-only mode, or before the windows exist) the sequence
// runs here.
void WindowProgram::closeNow() {
  if (mainWindow_) {
    mainWindow_->close();
    return;
  }
  if (life_) life_->closeSequence();
  quit();
}

void WindowProgram::quit() {
  // Several paths lead here, such as the closing of the main window and a close signal. The flag
  // is set before the signal goes out, so ended() is emitted once even if a receiver calls back
  // into this method.
  if (finished_) return;
  finished_ = true;
  emit ended();
}

// ---- Hosts ----------------------------------------------------------------------

void WindowProgram::openDeviceChooser(bool dontShowAgainTicked) {
  if (chooser_) chooser_->open(dontShowAgainTicked);
}

void WindowProgram::openArchosModelPage() {
  if (chooser_) chooser_->showArchosStage();
}

void WindowProgram::closeDeviceChooser() {
  // A visible chooser is closed through its model. Without one there is nothing to close, and the
  // main window is enabled directly so that it does not stay locked.
  if (chooser_ && chooser_->visible())
    chooser_->close();
  else
    setMainWindowEnabled(true);
}

// The help window's model reads the graphics switch's state itself.
void WindowProgram::openHelp(bool) {
  // The main window stays disabled until the help window runs the function it was given in
  // buildHelpWindow().
  setMainWindowEnabled(false);
  helpWindow_->open();
}

void WindowProgram::closeMainWindow() {
  // The help window is only hidden here. closeSecondaryWindows() closes it just while it is
  // visible, and so passes over it afterwards.
  if (helpWindow_) helpWindow_->hide();
  if (mainWindow_) mainWindow_->close();
}
void WindowProgram::openFileInformation() {
  if (fileInformation_) fileInformation_->show();
}
void WindowProgram::openDeviceChooserAtStart() {
  if (chooser_) chooser_->openAtStart();
}

// Identification found several audio streams: the stream window chooses.
void WindowProgram::openAudioStreamChooser(const std::vector<std::string>&) {
  // The list of streams is not passed on; the subtitle model gets only the request to open for
  // audio.
  if (subtitles_) subtitles_->openAudio();
}

void WindowProgram::setMainWindowEnabled(bool enabled) {
  if (mainWindow_) mainWindow_->setEnabled(enabled);
}

// A run's note is information the user should read before the run goes on.
void WindowProgram::showNote(const std::string& text) { dialogs_->showMessage(text); }

bool WindowProgram::isForegroundWindow() {
  // Only the preview window is asked; without one the answer is false.
  return previewWindow_ && previewWindow_->isForeground();
}

bool WindowProgram::applicationClosing() const { return life_->closed() || logWindowClosing_; }

// While the flag is set, applicationClosing() answers true, so whoever asks during
// monitor_->close() is told that the program is ending. It must be cleared again, or that answer
// would hold for the rest of the session.
void WindowProgram::closeProgressQuietly() {
  logWindowClosing_ = true;
  monitor_->close();
  logWindowClosing_ = false;
}

std::string WindowProgram::mainWindowTitle() const { return model_->controls().Caption; }

std::string WindowProgram::deviceName() const { return model_->Device(); }

void WindowProgram::showLogReport(const LogReport& report) { logModel_->showReport(report); }

void WindowProgram::showLogWindowForPreview() { logModel_->showForPreview(); }

// The other windows close here, in the close order (log, file information,
// help, subtitle, preview, device chooser, progress). The progress window
// closes quietly: the run it followed goes on. A preview's sample is not
// played while the program ends.
void WindowProgram::closeSecondaryWindows() {
  // The runner, the log model and the monitor exist in every start and are used untested. The
  // others are missing in a play-only start, hence the null tests.
  if (!runner_->previewPending()) logModel_->close();
  if (fileInformation_ && fileInformation_->visible()) fileInformation_->close();
  if (helpWindow_ && helpWindow_->isVisible()) helpWindow_->close();
  if (subtitles_) subtitles_->close();
  if (previewWindow_) previewWindow_->close();
  if (chooser_) chooser_->close();
  // The quiet flag is not set here, so applicationClosing() rests on life_->closed() during this
  // call.
  monitor_->close();
}

std::optional<std::string> WindowProgram::chooseFolder(const std::string& title) {
  if (closingOnSignal_ || CloseSignals::received()) return std::nullopt;
  const QString folder = QFileDialog::getExistingDirectory(nullptr, QString::fromStdString(title));
  if (folder.isEmpty()) return std::nullopt;
  return folder.toStdString();
}

}  // namespace velmora
