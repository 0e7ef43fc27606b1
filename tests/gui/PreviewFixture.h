#pragma once

// The window program with a source chosen for the PDA, ready for its preview
// window: the Resize and Cut clip buttons of the main window open it.

#include <QLineEdit>
#include <string>

#include "preview/widgets/PreviewWindow.h"
#include "tests/e2e/PreparedWorkDir.h"
#include "tests/gui/ProgramFixture.h"
#include "tests/support/TestEnvironment.h"

namespace velmora::test {

class PreviewFixture : public ProgramFixture {
 protected:
  // Starts the program, picks the PDA and chooses a copy of `clip` as the
  // source (holiday.mpg in a folder of the test); returns the copy's path.
  std::string startWithSource(const std::string& clip) {
    start();
    if (HasFatalFailure()) return "";
    model().futureImage1Click();  // PDA
    const std::string source = makeTempDir("films") + "/holiday.mpg";
    writeFile(source, readFile(clip));
    dialogs_.openFilesAnswers.push_back({source});
    click("Button1");
    EXPECT_TRUE(waitFor([&] {
      return !program_->selection().busy() && !find<QLineEdit>("Edit5")->text().isEmpty();
    }));
    return source;
  }

  PreviewWindow& preview() { return *program_->previewWindow(); }
  const PreviewControls& previewState() { return program_->preview().controls(); }

  template <typename Widget = QWidget>
  Widget* previewControl(const char* name) {
    auto* widget = preview().control<Widget>(name);
    EXPECT_TRUE(widget) << name;
    return widget;
  }

  // A real click in the middle of a control of the preview window.
  void clickInPreview(const char* name) {
    QWidget* widget = previewControl(name);
    ASSERT_TRUE(widget->isVisible()) << name << " is hidden";
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
  }

  // Waits until no player runs; false when one still does after 10 s.
  bool playerEnds() {
    return waitFor([this] { return !program_->previewPlayer().Running(); });
  }
};

}  // namespace velmora::test
