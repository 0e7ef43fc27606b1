// The stream and subtitle window of the real program, offscreen: opened by
// identification and by the main window's subtitle button, its lists,
// buttons and drop-down lists found by object name and used for real.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "app/SettingsStore.h"
#include "core/LangTexts.h"
#include "dialogs/widgets/SubtitleWindow.h"
#include "platform/SqliteStore.h"
#include "tests/gui/ProgramFixture.h"

namespace velmora {
namespace {

// Names are looked up in two windows: find() and click() search the main window, while in(),
// shown(), pick() and apply() search the subtitle window.
class SubtitleWindowTest : public test::ProgramFixture {
 protected:
  void startWithSubtitleButton() {
    start();
    subtitles_ = program_->subtitleWindow();
    ASSERT_TRUE(subtitles_);
    // The button is enabled and made visible through the model, because click() fails on a control
    // that is hidden or disabled.
    MainModel::Edit edit = model().edit();
    edit.controls().dxButton21.enabled = true;
    edit.controls().dxButton21.visible = true;
  }
  template <typename Widget = QWidget>
  Widget* in(const char* name) {
    return findIn<Widget>(subtitles_, name);
  }
  bool shown(const char* name) { return in(name)->isVisible(); }
  // Rows count from 0. The click goes to the viewport, since item rectangles are given in its
  // coordinates and not in those of the list.
  void pick(const char* list, int row) {
    auto* box = in<QListWidget>(list);
    ASSERT_TRUE(box->isVisible()) << list;
    QTest::mouseClick(box->viewport(), Qt::LeftButton, {},
                      box->visualItemRect(box->item(row)).center());
  }
  // The apply button, once the window's timer has enabled it.
  void apply(const char* button) {
    // The button does not become enabled at the moment of the click in the list, so the event loop
    // has to run until the timer has seen the choice.
    ASSERT_TRUE(test::waitFor([&] { return in(button)->isEnabled(); })) << button;
    QTest::mouseClick(in(button), Qt::LeftButton);
  }
  const JobSettings& job() { return model().settings(); }

  // Null until startWithSubtitleButton() has run, so each test calls that first.
  SubtitleWindow* subtitles_ = nullptr;
};

TEST_F(SubtitleWindowTest, IdentificationOffersTheAudioStreams) {
  startWithSubtitleButton();
  model().edit().audioStreams() = {"Stream 1: eng (MP3)", "Stream 128: fre (AC3)"};
  program_->windowsOfSelection().openAudioStreamChooser(model().audioStreams());
  ASSERT_TRUE(subtitles_->isVisible());
  // Qt does not pass a disabled state on to a separate window, so the chooser can be used while
  // the main window is blocked.
  EXPECT_TRUE(subtitles_->isWindow());
  EXPECT_FALSE(window_->isEnabled());
  EXPECT_TRUE(subtitles_->isEnabled());
  EXPECT_EQ(subtitles_->size(), QSize(296, 266));
  EXPECT_EQ(subtitles_->windowTitle(), "Select the audio stream to encode");
  EXPECT_EQ(in("ListBox1")->geometry(), QRect(16, 48, 257, 121));
  for (const char* hidden : {"ListBox2", "ListBox3", "dxButton2", "ComboBox3", "Edit1"})
    EXPECT_FALSE(shown(hidden)) << hidden;
  EXPECT_EQ(in<QListWidget>("ListBox1")->count(), 2);
  // With nothing chosen yet there is nothing to apply.
  EXPECT_FALSE(in("dxButton1")->isEnabled());

  pick("ListBox1", 1);
  apply("dxButton1");
  // The number comes from the text of the entry: row 1 reads "Stream 128: fre (AC3)", which gives
  // 128 and not 1.
  EXPECT_EQ(job().nb_audio, "128");
  EXPECT_FALSE(subtitles_->isVisible());
  EXPECT_TRUE(window_->isEnabled());
}

TEST_F(SubtitleWindowTest, EmbeddedStreamsWithTheFontControls) {
  startWithSubtitleButton();
  // Both values are set before the window opens, since the drop-down lists are expected to show
  // them from the start.
  model().SubSize = "auto";
  model().encoding = "cp1251";
  {
    MainModel::Edit edit = model().edit();
    edit.VidInfo().dsMediaSubStreams = 3;
    edit.subtitleStreams() = {"Subtitle 4: eng", "Subtitle 7: fre", "Subtitle 9: ger"};
  }
  click("dxButton21");
  ASSERT_TRUE(subtitles_->isVisible());
  EXPECT_EQ(subtitles_->size(), QSize(296, 366));
  // The expected top of each control in this layout. Edit1 is at 210 here, but at 30 in the
  // smaller layout for a subtitle file.
  const std::pair<const char*, int> tops[] = {{"Label11", 191},   {"Edit1", 210},
                                              {"dxButton5", 204}, {"Label12", 244},
                                              {"ComboBox3", 242}, {"dxButton2", 283}};
  for (const auto& [name, top] : tops) {
    EXPECT_TRUE(shown(name)) << name;
    EXPECT_EQ(in(name)->y(), top) << name;
  }
  auto* size = in<QComboBox>("ComboBox3");
  auto* codePage = in<QComboBox>("ComboBox2");
  EXPECT_EQ(size->count(), 10);
  EXPECT_EQ(size->currentText(), "auto");
  EXPECT_EQ(codePage->count(), 39);
  EXPECT_EQ(codePage->currentText(), "cp1251");

  // With no entry current, the Home key has to move to the first one, which makes it a real change
  // by the user.
  size->setCurrentIndex(-1);
  QTest::keyClick(size, Qt::Key_Home);  // the keyboard chooses "1"
  EXPECT_EQ(model().SubSize, "1");
  // Read through a newly opened store, which shows that the choice is saved at once and not only
  // when the window closes.
  EXPECT_EQ(SqliteStore::openUserStore()->readString(kVelmoraKey, "SubSize"), "1");

  pick("ListBox3", 2);
  apply("dxButton2");
  // Here the row counts and not the number in the text: row 2 reads "Subtitle 9: ger", yet the
  // option says 2. The audio list works the other way round.
  EXPECT_EQ(job().sub, "-sid 2 ");
  EXPECT_FALSE(subtitles_->isVisible());
}

TEST_F(SubtitleWindowTest, ASubtitleFileOpensTheFontLayoutAndANameWithAQuoteIsRefused) {
  startWithSubtitleButton();
  // One list of files for each click on the button. The first holds a name with a double quote;
  // the second holds two files, of which the first is used.
  dialogs_.openFilesAnswers = {{"/films/the \"cut\".srt"},
                               {"/films/it's $HOME; rm.srt", "/films/second.srt"}};
  click("dxButton21");
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_EQ(dialogs_.messages[0], Lang("Lang_SubtitleQuote") + "\r/films/the \"cut\".srt");
  EXPECT_FALSE(subtitles_->isVisible());
  // The refused name leaves the setting at its single space.
  EXPECT_EQ(job().sub, " ");

  click("dxButton21");
  ASSERT_TRUE(subtitles_->isVisible());
  // The path is put between double quotes, which a double quote in the name would end too early.
  // The apostrophe, the dollar sign and the semicolon are kept as they are.
  EXPECT_EQ(job().sub, " -sub \"/films/it's $HOME; rm.srt\" ");
  EXPECT_EQ(find("dxButton21")->toolTip(), "/films/it's $HOME; rm.srt");
  EXPECT_EQ(subtitles_->size(), QSize(296, 188));
  EXPECT_EQ(subtitles_->windowTitle(), "Subtitles");
  EXPECT_TRUE(shown("dxButton3"));
  EXPECT_FALSE(shown("ListBox3"));
  EXPECT_EQ(in("Edit1")->y(), 30);

  // The font is asked for with the dialog for a single file, which has its own answer, apart from
  // the lists above.
  dialogs_.openAnswer = "/fonts/Subtitle Sans.ttf";
  QTest::mouseClick(in("dxButton5"), Qt::LeftButton);
  EXPECT_EQ(in<QLineEdit>("Edit1")->text(), "/fonts/Subtitle Sans.ttf");
  EXPECT_EQ(model().FontFile, "/fonts/Subtitle Sans.ttf");
  // The dialogs are recorded in order, so the last one is the font dialog and not one of the two
  // for subtitles.
  EXPECT_EQ(dialogs_.openDialogs.back().title, "Select a font file");

  QTest::mouseClick(in("dxButton3"), Qt::LeftButton);
  EXPECT_FALSE(subtitles_->isVisible());
  EXPECT_TRUE(window_->isEnabled());
}

TEST_F(SubtitleWindowTest, ClosingTheWindowEnablesTheMainWindow) {
  startWithSubtitleButton();
  model().edit().audioStreams() = {"Stream 1", "Stream 2"};
  program_->windowsOfSelection().openAudioStreamChooser(model().audioStreams());
  // Makes sure the main window really was blocked, as otherwise the check after closing would
  // prove nothing.
  ASSERT_FALSE(window_->isEnabled());
  subtitles_->close();
  EXPECT_TRUE(window_->isEnabled());
  // Closing without a choice leaves the audio stream at "0", although two were on offer.
  EXPECT_EQ(job().nb_audio, "0");
}

}  // namespace
}  // namespace velmora
