#pragma once

// The window program in a test process, as `velmora` builds it: the
// application object made by the program's own function, the composition
// root with every real model and window, dialogs answered by the test and a
// power-off that never happens. The per-user folders are the test's own
// (tests/support/TestMain.cpp), so the store and the working directory start
// empty, as on a first start, except that the device chooser does not open
// by itself (it would disable the main window) unless a test sets
// deviceChooserAtStart_.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "app/SettingsStore.h"
#include "gui/widgets/Application.h"
#include "gui/widgets/MainWindow.h"
#include "gui/widgets/WindowProgram.h"
#include "platform/SqliteStore.h"
#include "tests/engine/FakeDesktopTools.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/FakeMailClient.h"
#include "tests/support/MonitorFakes.h"
#include "tests/support/TestEnvironment.h"

namespace velmora::test {

// The application object, made once per process as main() makes it.
inline QApplication& programApplication() {
  if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance())) {
    prepareApplication(*existing);
    return *existing;
  }
  static int argc = 1;
  static char name[] = "gui_tests";
  static char* argv[] = {name, nullptr};
  // Never destroyed: at exit Qt's own statics (the test's pointing device)
  // may already be gone, and the process ends anyway.
  static QApplication* application = createApplication(argc, argv).release();
  return *application;
}

// Runs the event loop until `condition` holds (true) or `limit` passes.
inline bool waitFor(const std::function<bool()>& condition,
                    std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return condition();
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
  }
  return true;
}

class ProgramFixture : public ::testing::Test {
 protected:
  ProgramFixture() {
    programApplication();
    dialogs_.yes = false;  // a question nobody expected is answered No
  }

  // Opens and starts the program with `arguments`, and waits for its first
  // activation. English unless a locale is given.
  void start(std::vector<std::string> arguments = {}, LocaleEnvironment locale = {}) {
    if (!deviceChooserAtStart_) {
      ASSERT_TRUE(SqliteStore::openUserStore()->writeInt(kVelmoraKey, "SeenDeviceWarning", 1));
    }
    WindowProgramOptions options;
    options.arguments = std::move(arguments);
    options.locale = locale;
    options.dialogs = &dialogs_;
    options.powerOff = &powerOff_;
    options.mail = &mail_;
    options.desktopTools = &desktopTools_;
    auto opened = WindowProgram::open(std::move(options));
    ASSERT_TRUE(opened.ok()) << opened.error();
    program_ = std::move(opened.value());
    program_->start();
    window_ = program_->mainWindow();
    ASSERT_TRUE(window_);
    ASSERT_TRUE(waitFor([this] { return program_->life().activated(); }));
  }

  template <typename Widget = QWidget>
  Widget* find(const char* name) {
    auto* widget = window_->control<Widget>(name);
    EXPECT_TRUE(widget) << name;
    return widget;
  }

  // A real click in the middle of a control.
  void click(const char* name) {
    QWidget* widget = find(name);
    ASSERT_TRUE(widget->isVisible()) << name << " is hidden";
    ASSERT_TRUE(widget->isEnabled()) << name << " is disabled";
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
  }

  // A control of a secondary window, by object name.
  template <typename Widget = QWidget>
  Widget* findIn(const QWidget* window, const char* name) {
    auto* widget = window->findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_TRUE(widget) << name;
    return widget;
  }

  // A real click on a control of a secondary window, in its middle unless
  // `at` says where.
  void clickIn(const QWidget* window, const char* name, QPoint at = {}) {
    QWidget* widget = findIn(window, name);
    ASSERT_TRUE(widget && widget->isVisible()) << name << " is hidden";
    ASSERT_TRUE(widget->isEnabled()) << name << " is disabled";
    QTest::mouseClick(widget, Qt::LeftButton, {}, at.isNull() ? widget->rect().center() : at);
  }

  // Runs the event loop until the panels stopped moving.
  bool animationsEnd() {
    return waitFor([this] { return !program_->model().animating(); }, std::chrono::seconds(20));
  }

  MainModel& model() { return program_->model(); }

  bool deviceChooserAtStart_ = false;
  FakeDialogs dialogs_;
  FakePowerOff powerOff_;
  FakeMailClient mail_;
  FakeDesktopTools desktopTools_{makeTempDir("desktop")};  // the real desktop is never touched
  std::unique_ptr<WindowProgram> program_;
  MainWindow* window_ = nullptr;
};

}  // namespace velmora::test
