/*
 * Puts language texts onto real Qt widgets and file dialogs and reads them back through the
 * widgets' own properties. The target is a small window whose children carry control names as the
 * language table writes them, since a text finds its control by object name. Most tests fill the
 * text table by hand; the last one writes two language files and lets a language switch carry
 * their texts through a listener to two windows. That test resets the language before and after,
 * so no switched texts reach it or outlast it.
 */
#include "app/widgets/WindowTexts.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

#include "app/InterfaceLanguage.h"
#include "core/LangTexts.h"
#include "platform/MemoryStore.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/FakeMainModelHost.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WidgetsApplication.h"

namespace velmora {
namespace {

QApplication& application() { return test::widgetsApplication(); }

template <typename Widget>
Widget* add(QWidget& window, const char* name) {
  // The window is the parent and deletes the widget, so the raw pointers kept by callers need no
  // cleanup. The window must already have a layout, because window.layout() is null until one is
  // set.
  auto* widget = new Widget(&window);
  widget->setObjectName(name);
  window.layout()->addWidget(widget);
  return widget;
}

// A window as the windows are built: controls named as in the language file.
struct SmallWindow {
  SmallWindow() {
    window.setLayout(new QVBoxLayout);
    label = add<QLabel>(window, "Label1");
    button = add<QPushButton>(window, "dxButton1");
    box = add<QCheckBox>(window, "sCheckBox1");
    group = add<QGroupBox>(window, "GroupBox1");
    picture = add<QToolButton>(window, "futureImage16");
    // A text that is not empty lets a test tell a blanked label from one that was never touched.
    label->setText("design text");
  }

  // Members are initialised in the order of their declaration, so this one must stay above window:
  // Qt cannot create a QWidget without an application object.
  QApplication& app = application();  // before any widget
  QWidget window;
  QLabel* label;
  QPushButton* button;
  QCheckBox* box;
  QGroupBox* group;
  QToolButton* picture;
};

TEST(WindowTextsTest, CaptionsAndHintsReachTheControlsByName) {
  SmallWindow w;
  WindowTexts texts;
  texts.caption = "Velmora (0.3.92)";
  texts.controls["Label1"].caption = "";
  texts.controls["dxButton1"].caption = "Encoder";
  texts.controls["dxButton1"].hint = "Encoder maintenant";
  texts.controls["sCheckbox1"].caption = "Copie directe";  // letter case as the file writes it
  texts.controls["GroupBox1"].caption = "Vidéo";
  texts.controls["futureImage16"].hint = "Réduire Velmora...";
  texts.controls["OpenDialog2"].filter = "Fichier Velmora|*.vlm";  // no widget: left to the window
  applyWindowTexts(w.window, texts);

  EXPECT_EQ(w.window.windowTitle(), "Velmora (0.3.92)");
  EXPECT_EQ(w.label->text(), "");  // a missing key blanks its text
  EXPECT_EQ(w.button->text(), "Encoder");
  EXPECT_EQ(w.button->toolTip(), "Encoder maintenant");
  EXPECT_EQ(w.button->accessibleDescription(), "Encoder maintenant");
  EXPECT_EQ(w.button->accessibleName(), "");  // its text names it
  EXPECT_EQ(w.box->text(), "Copie directe");
  EXPECT_EQ(w.group->title(), "Vidéo");
  EXPECT_EQ(w.picture->toolTip(), "Réduire Velmora...");
  // This button has no caption, so its hint is expected to serve as the accessible name too,
  // unlike dxButton1 above.
  EXPECT_EQ(w.picture->accessibleName(), "Réduire Velmora...");
}

// Three kinds of gap are covered: a table without a window caption, a control entry with a caption
// but no hint, and a control with no entry. Each differs from an entry holding an empty text,
// which does blank the control.
TEST(WindowTextsTest, WhatTheTableDoesNotHoldIsLeftAlone) {
  SmallWindow w;
  w.window.setWindowTitle("design title");
  w.button->setToolTip("design hint");
  WindowTexts texts;
  texts.controls["dxButton1"].caption = "Encoder";
  applyWindowTexts(w.window, texts);
  EXPECT_EQ(w.window.windowTitle(), "design title");
  EXPECT_EQ(w.button->toolTip(), "design hint");
  EXPECT_EQ(w.label->text(), "design text");
}

TEST(WindowTextsTest, FileDialogsTakeTitleFiltersAndName) {
  application();
  QFileDialog dialog;
  // Qt's own dialog is used, so the title, filters and selection can be read back without
  // depending on the desktop's dialog.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  ControlTexts texts;
  // Names and patterns alternate between the bars, and semicolons part the patterns of one name:
  // "Tous|*.vlm;*.vl~" becomes "Tous (*.vlm *.vl~)".
  texts.filter = "Fichier Velmora|*.vlm|Tous|*.vlm;*.vl~";
  texts.title = "Enregistrer la liste";
  texts.fileName = "Taches_Velmora.vlm";
  applyFileDialogTexts(dialog, texts);
  EXPECT_EQ(dialog.windowTitle(), "Enregistrer la liste");
  EXPECT_EQ(dialog.nameFilters(), (QStringList{"Fichier Velmora (*.vlm)", "Tous (*.vlm *.vl~)"}));
  ASSERT_FALSE(dialog.selectedFiles().isEmpty());
  // selectedFiles() gives absolute paths, so only the end is compared; the directory depends on
  // where the test runs.
  EXPECT_TRUE(dialog.selectedFiles().front().endsWith("/Taches_Velmora.vlm"))
      << dialog.selectedFiles().front().toStdString();
}

// The whole road: a switch in the help window's list re-titles every open
// window through the language's notification.
TEST(WindowTextsTest, ASwitchRetitlesEveryOpenWindow) {
  resetLangToEnglish();
  const std::string dir = test::makeTempDir("work") + "/";
  test::writeFile(
      dir + "en.ini",
      "[Form1]\r\ndxButton1.Caption=Encode now\r\n[Form7]\r\nCaption=File information\r\n");
  // The ü is the single byte FC here, not UTF-8, and must still arrive as ü in the title. The
  // letters b and e after it are written as escapes because, as hex digits, they would otherwise
  // be read as part of \xFC.
  test::writeFile(dir + "de.ini",
                  "[Form1]\r\ndxButton1.Caption=Jetzt kodieren\r\n"
                  "[Form7]\r\nCaption=Dateiinformationen \xFC\x62\x65r die Quelle\r\n");
  MemoryStore store;
  test::FakeMainModelHost host;
  test::FakeDialogs dialogs;
  MainModel model{store, host, dialogs};
  InterfaceLanguage language{model, dir};
  SmallWindow main;
  SmallWindow information;
  language.addListener([&] {
    applyWindowTexts(main.window, language.window(LanguageWindow::Form1));
    applyWindowTexts(information.window, language.window(LanguageWindow::Form7));
  });

  language.ComboBox1Change("en");
  EXPECT_EQ(main.button->text(), "Encode now");
  EXPECT_EQ(information.window.windowTitle(), "File information");
  language.ComboBox1Change("de");
  EXPECT_EQ(main.button->text(), "Jetzt kodieren");
  // Neither file has a Caption under [Form1], so this title does not come from them.
  EXPECT_EQ(main.window.windowTitle(), "Velmora (0.3.92)");
  EXPECT_EQ(information.window.windowTitle(), "Dateiinformationen über die Quelle");
  resetLangToEnglish();
}

}  // namespace
}  // namespace velmora
