// A language switch re-captions every window that is open: each secondary
// window is opened through its model, the interface switches to French, and
// a caption of each shows the text of the French language file.

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>

#include "core/LangTexts.h"
#include "tests/gui/OpenWindows.h"

namespace velmora {
namespace {

class LanguageSwitchTest : public test::OpenWindowsFixture {
 protected:
  // The caption a control shows: a window's title when `control` is empty.
  QString caption(QWidget* window, const char* control) {
    if (*control == '\0') return window->windowTitle();
    QWidget* widget = findIn(window, control);
    if (!widget) return {};
    if (auto* label = qobject_cast<QLabel*>(widget)) return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button->text();
    if (auto* box = qobject_cast<QGroupBox*>(widget)) return box->title();
    return {};
  }
};

struct Caption {
  QWidget* (test::OpenWindowsFixture::*open)();
  const char* control;  // "": the window's title
  const char* english;
  const char* french;  // as data/lang/fr.ini has it
};

TEST_F(LanguageSwitchTest, EveryOpenWindowTakesTheNewLanguage) {
  using F = test::OpenWindowsFixture;  // the states
  const Caption captions[] = {
      {&F::progressDuringARun, "Button1", "Stop this task", "Arrêter cette tâche"},
      {&F::logWindowAfterARun, "dxButton17", "View the log file", "Afficher le journal"},
      {&F::previewBeforeTheStartMark, "", "Video cutting", "Découpage de la vidéo"},
      {&F::previewBeforeTheStartMark, "dxButton2", "Mark as beginning", "Marquer le début"},
      {&F::helpWindow, "dxButton15", "Detailed help", "Aide détaillée"},
      {&F::fileInformationWindow, "GroupBox3", "System", "Système"},
      {&F::streamWindowForAudio, "Label27", "Select the audio stream to encode",
       "Choisissez la piste audio à encoder"},
      {&F::deviceChooser, "dxCheckbox5", "Don't show this message again",
       "Ne plus afficher ce message"},
  };
  start();
  std::vector<QWidget*> windows;
  for (const Caption& c : captions) {
    windows.push_back((this->*c.open)());
    ASSERT_TRUE(windows.back());
    EXPECT_EQ(caption(windows.back(), c.control), QString::fromUtf8(c.english)) << c.control;
  }
  program_->language().ComboBox1Change("fr");
  for (size_t i = 0; i < std::size(captions); ++i)
    EXPECT_EQ(caption(windows[i], captions[i].control), QString::fromUtf8(captions[i].french))
        << windows[i]->objectName().toStdString() << " " << captions[i].control;

  program_->language().ComboBox1Change("en");
  EXPECT_EQ(caption(windows[2], ""), "Video cutting");
  resetLangToEnglish();
}

}  // namespace
}  // namespace velmora
