#pragma once

// Every window of the program in a state a user meets, each put there
// through its own model (no player or encoder runs): the tests that look at
// the texts of every window walk this table. A state replaces the one its
// window showed before; the program ends with the test, closing them all.

#include <QWidget>
#include <set>
#include <string>
#include <vector>

#include "app/SettingsStore.h"
#include "dialogs/widgets/DeviceChooserWindow.h"
#include "dialogs/widgets/HelpWindow.h"
#include "dialogs/widgets/LogWindow.h"
#include "dialogs/widgets/SubtitleWindow.h"
#include "jobs/LogReport.h"
#include "jobs/widgets/ProgressWindow.h"
#include "media/widgets/FileInformationWindow.h"
#include "platform/SqliteStore.h"
#include "preview/widgets/PreviewWindow.h"
#include "tests/gui/ProgramFixture.h"

namespace velmora::test {

class OpenWindowsFixture : public ProgramFixture {
 protected:
  struct WindowState {
    const char* name;  // the window and its state, for the messages
    QWidget* (OpenWindowsFixture::*show)();
    // Controls showing values, names or figures the language does not give.
    std::set<std::string> notTranslated;
    // Whether its hidden controls count too: the main window keeps every
    // control in place and only hides what the device does not use.
    bool hiddenToo = false;
  };

  static const std::vector<WindowState>& windowStates() {
    static const std::vector<WindowState> states = {
        {"main window",
         &OpenWindowsFixture::mainWindow,
         {"Label5", "Label8", "Label9", "Label13", "Label18", "Label21", "Label25", "Label29",
          "Label30", "Label32", "Label33", "StaticText1", "StaticText2", "StaticText3"},
         true},
        {"progress window during a run",
         &OpenWindowsFixture::progressDuringARun,
         {"Label2", "StatusBar1Panel0", "StatusBar1Panel3"}},
        {"preview window resizing",
         &OpenWindowsFixture::previewResizing,
         {"Label1", "Label2", "Label8"}},
        {"preview window before the start mark",
         &OpenWindowsFixture::previewBeforeTheStartMark,
         {"Label8"}},
        {"preview window before the end mark",
         &OpenWindowsFixture::previewBeforeTheEndMark,
         {"Label8"}},
        {"stream window choosing the audio", &OpenWindowsFixture::streamWindowForAudio, {}},
        {"stream window choosing a subtitle", &OpenWindowsFixture::streamWindowForSubtitles, {}},
        {"stream window choosing the font", &OpenWindowsFixture::streamWindowForTheFont, {}},
        {"help window", &OpenWindowsFixture::helpWindow, {}},
        {"help window after the graphics switch", &OpenWindowsFixture::helpWindowSwitched, {}},
        {"file information window", &OpenWindowsFixture::fileInformationWindow, {}},
        {"log window after a run", &OpenWindowsFixture::logWindowAfterARun, {}},
        {"log window showing the log", &OpenWindowsFixture::logWindowShowingTheLog, {}},
        {"device chooser", &OpenWindowsFixture::deviceChooser, {}},
        {"device chooser with the player models", &OpenWindowsFixture::deviceChooserModels, {}},
    };
    return states;
  }

  // The states, public so that a test can name them in its own tables.
 public:
  QWidget* mainWindow() { return window_; }

  // A run's first figures: the speed and the size panels hold their texts.
  QWidget* progressDuringARun() {
    ProgressMonitor& monitor = program_->monitor();
    monitor.setFichier("holiday_PocketPC.avi");
    monitor.reset({2, nullptr, true});
    monitor.startMonitoring();
    auto store = SqliteStore::openUserStore();
    store->writeInt("", "MencoderPos", 4567);
    store->writeInt("", "MencoderSpeed", 124);
    store->writeInt("", "MencoderSize", 700);
    monitor.pollTick();
    return program_->progressWindow();
  }

  QWidget* previewResizing() {
    program_->preview().beginStill(PreviewMode::Resize);
    return program_->previewWindow();
  }
  QWidget* previewBeforeTheStartMark() {
    program_->preview().beginStill(PreviewMode::Cut);
    return program_->previewWindow();
  }
  QWidget* previewBeforeTheEndMark() {
    program_->preview().beginStill(PreviewMode::Cut);
    program_->preview().dxButton2Click();
    return program_->previewWindow();
  }

  QWidget* streamWindowForAudio() {
    program_->subtitles().openAudio();
    return program_->subtitleWindow();
  }
  QWidget* streamWindowForSubtitles() {
    program_->subtitles().openEmbeddedSubtitles();
    return program_->subtitleWindow();
  }
  QWidget* streamWindowForTheFont() {
    program_->subtitles().openFont();
    return program_->subtitleWindow();
  }

  QWidget* helpWindow() {
    if (!program_->helpWindow()->isVisible()) program_->model().dxButton15Click();
    return program_->helpWindow();
  }
  QWidget* helpWindowSwitched() {
    helpWindow();
    findIn<QAbstractButton>(program_->helpWindow(), "dxButton6")->click();
    return program_->helpWindow();
  }

  QWidget* fileInformationWindow() {
    program_->fileInformation().show();
    return program_->fileInformationWindow();
  }

  QWidget* logWindowAfterARun() {
    program_->logModel().showReport(LogReport{logSummary(12), {"a line of the log"}});
    return program_->logWindow();
  }
  QWidget* logWindowShowingTheLog() {
    logWindowAfterARun();
    program_->logModel().dxButton17Click();
    return program_->logWindow();
  }

  QWidget* deviceChooser() {
    program_->deviceChooser().open(false);
    return program_->deviceChooserWindow();
  }
  QWidget* deviceChooserModels() {
    deviceChooser();
    program_->deviceChooser().showArchosStage();
    return program_->deviceChooserWindow();
  }

  // Puts back what the still states of the preview replaced.
 protected:
  void TearDown() override {
    if (program_) program_->preview().endStill();
  }
};

}  // namespace velmora::test
