// The log window of the real program, offscreen: the summary and the log
// views, the bug report through a mail client that mails nothing, closing.

#include "dialogs/widgets/LogWindow.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

#include "tests/gui/ProgramFixture.h"
#include "tests/support/TestEnvironment.h"

namespace velmora {
namespace {

// Hands a ready-made report to the log model, with no task run, and follows the window from its
// small summary to the larger log view. The button dxButton17 changes its job on the way: its
// first press opens the log, later ones send the bug report. showReport() comes after start() and
// before part() or press(), because it sets log_. Mails are read back from mail_, and the fallback
// link from dialogs_.
class LogWindowTest : public test::ProgramFixture {
 protected:
  void showReport() {
    // Without this the main window would be enabled from the start, and the check that closing
    // enables it again would pass even if closing did nothing.
    window_->setEnabled(false);  // as during the run
    program_->logModel().showReport(
        {"1 tasks have been encoded", {"Velmora (0.3.92)", "", ">  mencoder clip.mpg"}});
    log_ = program_->logWindow();
    ASSERT_TRUE(log_->isVisible());
  }
  template <typename Widget = QWidget>
  Widget* part(const char* name) {
    // EXPECT is used because ASSERT macros need a function returning void. After a failure the
    // null pointer is still returned, and callers dereference it.
    auto* widget = log_->control<Widget>(name);
    EXPECT_TRUE(widget) << name;
    return widget;
  }
  void press(const char* name) { QTest::mouseClick(part(name), Qt::LeftButton); }

  LogWindow* log_ = nullptr;
};

TEST_F(LogWindowTest, TheSummaryThenTheLogWhoseEditedTextIsMailed) {
  start();
  showReport();
  EXPECT_EQ(log_->parentWidget(), nullptr);
  EXPECT_EQ(log_->windowTitle(), "View the log file");
  EXPECT_EQ(log_->size(), QSize(450, 140));
  EXPECT_EQ(log_->pos(), QGuiApplication::primaryScreen()->availableGeometry().topLeft());
  EXPECT_TRUE(part("Label1")->isVisible());
  EXPECT_EQ(part<QLabel>("Label1")->text(), "1 tasks have been encoded");
  EXPECT_FALSE(part("Memo1")->isVisible());
  EXPECT_EQ(part("dxButton17")->geometry().topLeft(), QPoint(36, 48));
  EXPECT_EQ(part("dxButton17")->width(), 200);
  EXPECT_EQ(part("dxButton5")->geometry().topLeft(), QPoint(296, 48));
  EXPECT_EQ(part<QPushButton>("dxButton17")->text(), "View the log file");
  EXPECT_EQ(part<QPushButton>("dxButton5")->text(), "Close");

  press("dxButton17");
  EXPECT_EQ(log_->size(), QSize(512, 469));
  EXPECT_FALSE(part("Label1")->isVisible());
  auto* memo = part<QPlainTextEdit>("Memo1");
  ASSERT_TRUE(memo->isVisible());
  // The three log lines are joined by line feeds; the empty second one becomes the blank line.
  EXPECT_EQ(memo->toPlainText(), "Velmora (0.3.92)\n\n>  mencoder clip.mpg");
  EXPECT_EQ(part("dxButton17")->geometry().topLeft(), QPoint(16, 384));
  EXPECT_EQ(part("dxButton17")->width(), 241);
  EXPECT_EQ(part("dxButton5")->geometry().topLeft(), QPoint(368, 384));
  EXPECT_EQ(part<QPushButton>("dxButton17")->text(), "Bug report");
  // The first press switched the view and mailed nothing.
  EXPECT_TRUE(mail_.sent.empty());

  // Typing goes in at the cursor, so it must stand at the start for the new words to precede
  // "Velmora".
  memo->moveCursor(QTextCursor::Start);
  QTest::keyClicks(memo, "It stops at 50 %. ");
  press("dxButton17");
  ASSERT_EQ(mail_.sent.size(), 1u);
  const std::string logFile = program_->workDir() + "Log.txt";
  EXPECT_EQ(mail_.last.attachment, logFile);
  EXPECT_EQ(mail_.last.subject, "Bug report - Log file attached");
  // The typed words are in the file, so it was written from the memo's present text and not from
  // the report's lines.
  EXPECT_EQ(test::readFile(logFile), "It stops at 50 %. Velmora (0.3.92)\n\n>  mencoder clip.mpg");
  EXPECT_TRUE(dialogs_.addresses.empty());

  // No mail client: the mail link, naming Log.txt.
  mail_.result = 26;
  press("dxButton17");
  ASSERT_EQ(dialogs_.addresses.size(), 1u);
  EXPECT_EQ(dialogs_.addresses[0].rfind("mailto:", 0), 0u);
  EXPECT_NE(dialogs_.addresses[0].find("Log.txt"), std::string::npos);
  EXPECT_TRUE(dialogs_.messages.empty());
}

TEST_F(LogWindowTest, ClosingGivesTheMainWindowBack) {
  start();
  // Both ways of closing run in one program; showReport() opens the window and disables the main
  // window again for the second round.
  for (bool closeBox : {false, true}) {
    SCOPED_TRACE(closeBox ? "close box" : "close button");
    showReport();
    if (closeBox)
      log_->close();
    else
      press("dxButton5");
    EXPECT_FALSE(log_->isVisible());
    // The model is asked as well as the widget, since close() acts on the widget and the model has
    // to follow.
    EXPECT_FALSE(program_->logModel().visible());
    EXPECT_TRUE(window_->isEnabled());
  }
}

}  // namespace
}  // namespace velmora
