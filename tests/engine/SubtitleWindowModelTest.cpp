/*
 * Drives one SubtitleWindowModel, which takes four shapes (audio, DVD subtitles, embedded
 * subtitles, font), on top of a real MainModel with an in-memory store and fake dialogs. A test
 * fills the stream lists or settings through main.edit(), opens a layout directly or lets
 * dxButton21Click choose one, picks an entry and presses an apply button. The outcome is then read
 * from main.settings(), the store or the recorded dialogs. Opening disables the main window
 * through the host and closing enables it again. No real timer runs, so the tests call Timer1Timer
 * themselves wherever a tick matters.
 */
#include "dialogs/SubtitleWindowModel.h"

#include <gtest/gtest.h>

#include <deque>

#include "core/LangTexts.h"
#include "platform/MemoryStore.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/FakeMainModelHost.h"
#include "tests/support/TestEnvironment.h"

namespace velmora {
namespace {

using Strings = std::vector<std::string>;

// Keeps the last enable request. It starts as enabled, so a disabled state can only come from the
// window model.
class FakeSubtitleHost final : public SubtitleWindowHost {
 public:
  void setMainWindowEnabled(bool enabled) override { mainEnabled = enabled; }
  bool mainEnabled = true;
};

class SubtitleWindowModelTest : public ::testing::Test {
 protected:
  // The captions below are compared with English literals, so the texts are put back to English
  // before each test.
  void SetUp() override { resetLangToEnglish(); }

  // The controls shown, by object name.
  Strings shown() const {
    Strings names;
    // The layout check is exact for these controls only. One that is missing here could be shown
    // in the wrong layout without failing a test, so a new control of the window needs a row.
    const std::pair<const char*, bool> controls[] = {
        {"ListBox1", window.ListBox1.visible},   {"ListBox2", window.ListBox2.visible},
        {"ListBox3", window.ListBox3.visible},   {"Label27", window.Label27.visible},
        {"Label1", window.Label1.visible},       {"dxButton1", window.dxButton1.visible},
        {"dxButton2", window.dxButton2.visible}, {"dxButton3", window.dxButton3.visible},
        {"Label11", window.Label11.visible},     {"Edit1", window.Edit1.visible},
        {"dxButton5", window.dxButton5.visible}, {"Label12", window.Label12.visible},
        {"ComboBox3", window.ComboBox3.visible}, {"Label2", window.Label2.visible},
        {"ComboBox2", window.ComboBox2.visible}};
    for (const auto& [name, visible] : controls)
      if (visible) names.push_back(name);
    return names;
  }

  MemoryStore store;
  test::FakeMainModelHost mainHost;
  test::FakeDialogs dialogs;
  // Members are constructed in the order they are declared: main needs the store, the host and the
  // dialogs above it, and window needs main. Moving either one up would hand it objects that do
  // not exist yet.
  MainModel main{store, mainHost, dialogs};
  FakeSubtitleHost host;
  SubtitleWindowModel window{main, host, dialogs};
};

TEST_F(SubtitleWindowModelTest, FourLayouts) {
  // The font controls appear in two layouts, below the stream list and alone, so both rows share
  // this list.
  const Strings font = {"Label11",   "Edit1",  "dxButton5", "Label12",
                        "ComboBox3", "Label2", "ComboBox2"};
  // The first list is taken by value, so the caller's list stays as it is and the joined copy is
  // returned.
  auto with = [](Strings a, const Strings& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const struct {
    const char* name;
    // A pointer to the opening method lets one loop body check all the layouts.
    void (SubtitleWindowModel::*open)();
    Strings shown;
    int height;
    const char* caption;
    int fontLabelTop;  // Label11's top, 0 when hidden
    int applyTop;      // dxButton2 or dxButton3
  } cases[] = {
      {"audio",
       &SubtitleWindowModel::openAudio,
       {"ListBox1", "Label27", "dxButton1"},
       266,
       "Select the audio stream to encode",
       0,
       0},
      {"DVD",
       &SubtitleWindowModel::openDvdSubtitles,
       {"ListBox2", "Label1", "dxButton2"},
       266,
       "Select the subtitle you want to use",
       0,
       179},
      {"embedded", &SubtitleWindowModel::openEmbeddedSubtitles,
       with({"ListBox3", "Label1", "dxButton2"}, font), 366, "Select the subtitle you want to use",
       191, 283},
      {"font", &SubtitleWindowModel::openFont, with({"dxButton3"}, font), 188, "Subtitles", 11,
       103},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    (window.*c.open)();
    Strings expected = c.shown;
    Strings actual = shown();
    // The expected names are grouped by layout and the actual ones follow the table in shown().
    // Only the set matters, so both are sorted before they are compared.
    std::sort(expected.begin(), expected.end());
    std::sort(actual.begin(), actual.end());
    EXPECT_EQ(actual, expected);
    EXPECT_EQ(window.width(), 296);
    EXPECT_EQ(window.height(), c.height);
    EXPECT_EQ(window.caption(), c.caption);
    EXPECT_TRUE(window.visible());
    EXPECT_FALSE(host.mainEnabled);
    // Opening starts the timer that later enables the apply buttons, and close() has to stop it
    // again.
    EXPECT_EQ(window.Timer1(), (TimerState{true, 800}));
    // The font controls move as one block, so their tops are given relative to Label11. With
    // Label11 at 191 in the embedded layout, Edit1 is at 210 and ComboBox3 at 242; in the font
    // layout Label11 is at 11, which gives 30 and 62.
    if (c.fontLabelTop) {
      EXPECT_EQ(window.Label11.top, c.fontLabelTop);
      EXPECT_EQ(window.Edit1.top, c.fontLabelTop + 19);
      EXPECT_EQ(window.dxButton5.top, c.fontLabelTop + 13);
      EXPECT_EQ(window.Label12.top, c.fontLabelTop + 53);
      EXPECT_EQ(window.Label2.top, c.fontLabelTop + 53);
      EXPECT_EQ(window.ComboBox3.top, c.fontLabelTop + 51);
      EXPECT_EQ(window.ComboBox2.top, c.fontLabelTop + 51);
    }
    if (c.applyTop) {
      // No row shows both buttons, so the visible one is the apply button of the layout.
      EXPECT_EQ(window.dxButton2.visible ? window.dxButton2.top : window.dxButton3.top, c.applyTop);
    }
    // One window serves all the rows. Without closing it here, the next row would find the main
    // window disabled and the timer running from this one, and its checks would prove nothing.
    window.close();
    EXPECT_TRUE(host.mainEnabled);
    EXPECT_FALSE(window.Timer1().running);
  }
}

TEST_F(SubtitleWindowModelTest, ListsAndTheirChoices) {
  // An assertion rather than an expectation, because the lines below index into the list.
  ASSERT_EQ(SubtitleWindowModel::codePages().size(), 39u);
  EXPECT_EQ(SubtitleWindowModel::codePages().front(), "cp437");
  EXPECT_EQ(SubtitleWindowModel::codePages()[13], "cp1255-i");
  EXPECT_EQ(SubtitleWindowModel::codePages().back(), "win1253");
  EXPECT_EQ(SubtitleWindowModel::sizes(),
            (Strings{"1", "2", "3", "4", "5", "6", "7", "8", "9", "auto"}));

  const struct {
    const char* size;
    int sizeIndex;
    const char* encoding;
    int encodingIndex;
  } cases[] = {{"auto", 9, "latin1", 34}, {"3", 2, "utf8", 37}, {"", -1, "utf-8", -1}};
  // Each opening selects the entry equal to the stored text: "3" is at index 2 of the sizes
  // because they start at "1". A text that is not in the list gives -1, as "utf-8" does although
  // "utf8" is at 37.
  for (const auto& c : cases) {
    main.SubSize = c.size;
    main.encoding = c.encoding;
    main.FontFile = "/fonts/Vera.ttf";
    window.openFont();
    EXPECT_EQ(window.ComboBox3.selected, c.sizeIndex) << c.size;
    EXPECT_EQ(window.ComboBox2.selected, c.encodingIndex) << c.encoding;
    EXPECT_EQ(window.Edit1.text, "/fonts/Vera.ttf");
  }

  // A change of the combo box goes to the main model and to the store at once, without an apply
  // button.
  window.ComboBox3Change("7");
  EXPECT_EQ(main.SubSize, "7");
  EXPECT_EQ(store.readString(kVelmoraKey, "SubSize"), "7") << "names ignore case";
  window.ComboBox2Change("cp1251");
  EXPECT_EQ(main.encoding, "cp1251");
  EXPECT_EQ(window.ComboBox2.selected, 9);

  // No answer has been set yet, so the fake dialog counts as cancelled and the font must stay.
  window.dxButton5Click();  // cancelled
  EXPECT_EQ(main.FontFile, "/fonts/Vera.ttf");
  dialogs.openAnswer = "/home/u/My Font.ttf";
  window.dxButton5Click();
  EXPECT_EQ(main.FontFile, "/home/u/My Font.ttf");
  EXPECT_EQ(window.Edit1.text, "/home/u/My Font.ttf");
  EXPECT_EQ(store.readString(kVelmoraKey, "FontFile"), "/home/u/My Font.ttf");
  EXPECT_EQ(dialogs.openDialogs.back().filter, "") << "any file";
}

TEST_F(SubtitleWindowModelTest, TheTimerEnablesTheApplyButtons) {
  // The two ids differ from the positions, so the test can tell which one ends up in nb_audio:
  // index 1 is picked and 128 is stored.
  main.edit().audioStreams() = {"Stream 1: eng", "Stream 128: fre (AC3)"};
  window.openAudio();
  EXPECT_FALSE(window.dxButton1.enabled);
  window.selectAudio(1);
  EXPECT_FALSE(window.dxButton1.enabled) << "only the timer enables it";
  window.Timer1Timer();
  EXPECT_TRUE(window.dxButton1.enabled);
  window.dxButton1Click();
  EXPECT_EQ(main.settings().nb_audio, "128");
  EXPECT_FALSE(window.visible());

  main.edit().subtitleStreams() = {"Subtitle 4: eng", "Subtitle 7", "Subtitle 9: ger"};
  window.openEmbeddedSubtitles();
  // A tick with nothing selected leaves the button disabled. The tick after the selection enables
  // it.
  window.Timer1Timer();
  EXPECT_FALSE(window.dxButton2.enabled);
  // Index 2 shows id 9, so a result of 2 can only be the position. Audio streams work the other
  // way and use the id in the text.
  window.selectEmbeddedSubtitle(2);
  window.Timer1Timer();
  EXPECT_TRUE(window.dxButton2.enabled);
  window.dxButton2Click();
  EXPECT_EQ(main.settings().sub, "-sid 2 ") << "the position, whatever id the item shows";

  window.openEmbeddedSubtitles();
  // The handler is called directly, so it runs even though no tick has enabled the button. Without
  // a selection the earlier "-sid 2 " is replaced by a single space.
  window.dxButton2Click();  // nothing selected
  EXPECT_EQ(main.settings().sub, " ");
}

TEST_F(SubtitleWindowModelTest, DvdTrackNamesTheInformationFileAsItIsOnDisk) {
  const std::string dir = test::makeTempDir("dvd");
  // Real files are needed because the option names the information file that belongs to the chosen
  // VOB: VTS_01_1.VOB leads to VTS_01_0.IFO, in the spelling created here.
  test::writeFile(dir + "/VTS_01_0.IFO", "ifo");
  test::writeFile(dir + "/VTS_01_1.VOB", "vob");
  main.edit().settings().Edit1 = dir + "/VTS_01_1.VOB";
  main.edit().dvdSubtitles() = {"0,de", "1,fr"};
  // The DVD track list alone leads to the DVD layout here; modeDVD is not set until later.
  window.dxButton21Click();
  ASSERT_TRUE(window.visible());
  EXPECT_EQ(window.layout(), SubtitleLayout::DvdSubtitles);
  EXPECT_EQ(window.ListBox2.items, (Strings{"0,de", "1,fr"}));
  window.selectDvdSubtitle(1);
  window.dxButton2Click();
  EXPECT_EQ(main.settings().sub, " -ifo \"" + dir + "/VTS_01_0.IFO\" -sid 1");

  // A title set without subtitle tracks: "" and no window.
  main.edit().dvdSubtitles().clear();
  main.edit().settings().modeDVD = true;
  // The settings still hold the "-ifo" option from above, so this also shows that the old choice
  // is cleared.
  window.dxButton21Click();
  EXPECT_EQ(main.settings().sub, "");
  EXPECT_FALSE(window.visible());
}

TEST_F(SubtitleWindowModelTest, SubtitleButtonOffersAFileForOtherSources) {
  main.edit().settings().Edit1 = "/films/clip.avi";
  main.edit().settings().sub = " -sub \"/films/old.srt\" ";
  // With no answer queued the dialog is cancelled. The option survives, yet the hint of the button
  // goes back to the prompt.
  window.dxButton21Click();  // cancelled
  ASSERT_EQ(dialogs.openSeveralDialogs.size(), 1u);
  EXPECT_EQ(dialogs.openSeveralDialogs[0].filter, "Subtitle file|*.sub;*.srt;*.mds;*.ssa;*.ass");
  EXPECT_EQ(dialogs.openSeveralDialogs[0].title, "Select a subtitle file");
  EXPECT_EQ(main.settings().sub, " -sub \"/films/old.srt\" ") << "cancelling keeps the choice";
  EXPECT_EQ(main.controls().dxButton21.hint, "Select a subtitle file");
  EXPECT_FALSE(window.visible());

  // Two files are answered and only the first is used. Spaces, dollar signs and backquotes go into
  // the quoted option unchanged.
  dialogs.openFilesAnswers = {{"/films/a $x `y`.srt", "/films/b.srt"}};
  window.dxButton21Click();
  EXPECT_EQ(main.settings().sub, " -sub \"/films/a $x `y`.srt\" ");
  EXPECT_EQ(main.controls().dxButton21.hint, "/films/a $x `y`.srt");
  // Once a subtitle file is accepted, the same window opens in its font layout.
  EXPECT_EQ(window.layout(), SubtitleLayout::Font);
  EXPECT_TRUE(window.visible());
  window.dxButton3Click();
  EXPECT_FALSE(window.visible());

  // The option wraps the name in double quotes, so a name that contains one would end the quoting
  // early. It is refused with a message, and the previous file stays.
  dialogs.openFilesAnswers = {{"/films/say \"hi\".srt"}};
  window.dxButton21Click();
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_NE(dialogs.messages[0].find("double quote"), std::string::npos) << dialogs.messages[0];
  EXPECT_EQ(main.settings().sub, " -sub \"/films/a $x `y`.srt\" ")
      << "the refused name is not kept";
  EXPECT_FALSE(window.visible());

  // Embedded streams take precedence over the file dialog, even though a subtitle file is already
  // chosen. The count of 3 below is the cancelled, the accepted and the refused dialog from above.
  main.edit().VidInfo().dsMediaSubStreams = 1;
  main.edit().subtitleStreams() = {"Subtitle 0: ger"};
  window.dxButton21Click();
  EXPECT_EQ(window.layout(), SubtitleLayout::EmbeddedSubtitles);
  EXPECT_EQ(dialogs.openSeveralDialogs.size(), 3u) << "no file dialog for embedded streams";
}

// The window caption is borrowed from a label: Label27 for audio, Label1 for embedded subtitles.
// Applying a language changes the caption of the open layout at once and is remembered for layouts
// opened later. The font layout uses neither label, so it keeps its English caption here.
TEST_F(SubtitleWindowModelTest, TheLanguageGivesTheCaptions) {
  window.openAudio();
  WindowTexts french;
  french.controls["Label27"].caption = "Choisissez la piste audio";
  french.controls["dxButton1"].hint = "Utiliser la piste choisie.";
  french.controls["Label1"].caption = "Choisissez les sous-titres";
  window.applyLanguage(french);
  EXPECT_EQ(window.caption(), "Choisissez la piste audio");
  EXPECT_EQ(window.dxButton1.hint, "Utiliser la piste choisie.");
  EXPECT_EQ(window.dxButton1.text, "Apply") << "a text the table does not hold stays";
  window.openFont();
  EXPECT_EQ(window.caption(), "Subtitles");
  window.openEmbeddedSubtitles();
  EXPECT_EQ(window.caption(), "Choisissez les sous-titres");
}

}  // namespace
}  // namespace velmora
