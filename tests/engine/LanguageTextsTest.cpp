/*
 * Checks how the keys of a language file become the captions, hints, filters, titles and messages
 * of the windows. A test typically writes a few lines of file text, has textsOf parse them and
 * pass them to readLanguageTexts, and compares the result by window, control and property or by
 * message name. Together the cases pin down what an absent key yields, which keys stand in for
 * others, and which end up in a different window than their section suggests. The last two tests
 * leave that path: one goes through the list of keys read, the other puts texts into a file
 * dialog. The tests share no state, so their order is free.
 */
#include "app/LanguageTexts.h"

#include <gtest/gtest.h>

#include <set>

#include "app/LanguageFile.h"
#include "core/LangTexts.h"

namespace velmora {
namespace {

using W = LanguageWindow;

// The graphics state is an input beside the file, because the graphics button's texts depend on
// it. Tests that do not care leave it on.
LanguageTexts textsOf(const char* fileText, bool graphicsOn = true) {
  return readLanguageTexts(LanguageFile::parse(QString::fromUtf8(fileText)), graphicsOn);
}

// Names one field of ControlTexts, so that a table row can say which text it checks.
enum class Property { Caption, Hint, Filter, Title, FileName };

// The result separates two cases that look alike on screen: no value means that the table holds no
// such text, while "" is a text that was set and blanks the control.
std::optional<std::string> property(const LanguageTexts& texts, W window, const char* control,
                                    Property which) {
  const ControlTexts& c = texts.window(window).control(control);
  switch (which) {
    case Property::Caption:
      return c.caption;
    case Property::Hint:
      return c.hint;
    case Property::Filter:
      return c.filter;
    case Property::Title:
      return c.title;
    case Property::FileName:
      return c.fileName;
  }
  // Reached by none of the enumerators; it gives the function a result for a value outside them.
  return std::nullopt;
}

// An expected "" is met by a text that is set and empty. A missing text does not match it, since
// an empty optional differs from any string.
struct ControlCase {
  W window;
  const char* control;
  Property property;
  const char* expected;
};

// A failed row does not stop the loop, so one run shows every wrong text. Window and property are
// printed as the numbers of their enumerators, counted in the order of declaration: property 1 is
// Hint.
void expectControls(const LanguageTexts& texts, std::initializer_list<ControlCase> cases) {
  for (const ControlCase& c : cases)
    EXPECT_EQ(property(texts, c.window, c.control, c.property), c.expected)
        << "window " << static_cast<int>(c.window) << " " << c.control << " property "
        << static_cast<int>(c.property);
}

using P = Property;

// The file has a section but no keys, so whatever is found here is a default. Changing a default
// in the reader means changing its row here.
TEST(LanguageTextsTest, MissingKeysTakeTheirBuiltInDefaults) {
  const LanguageTexts texts = textsOf("[Form1]\n");
  expectControls(texts,
                 {
                     // Most keys blank their text...
                     {W::Form1, "dxButton1", P::Caption, ""},
                     {W::Form1, "Label1", P::Caption, ""},
                     {W::Form7, "Label4", P::Caption, ""},
                     {W::Form1, "SaveDialog2", P::FileName, ""},
                     // ...a few have English texts.
                     {W::Form1, "Label24", P::Caption, "Contrast :"},
                     {W::Form1, "Label28", P::Caption, "Orientation : "},
                     {W::Form1, "dxCheckbox3", P::Caption, "No audio"},
                     {W::Form1, "dxCheckbox3", P::Hint, "Create a video file with no audio stream"},
                     {W::Form1, "sCheckbox2", P::Caption, "\"Live\" effect"},
                     {W::Form1, "dxButton21", P::Caption, ""},
                     {W::Form1, "dxButton21", P::Hint, "Open a subtitle file"},
                     {W::Form1, "dxCheckbox9", P::Hint, "Very High Quality - "},
                     {W::Form1, "OpenDialog5", P::Title, "Select a subtitle file"},
                     {W::Form2, "futureImage16", P::Hint, "Minimize Velmora..."},
                     {W::Form3, "dxButton4", P::Caption, "Maximize video"},
                     {W::Form5, "Label1", P::Caption, "Select the subtitle you want to use"},
                     {W::Form5, "dxButton3", P::Caption, "Apply"},
                     {W::Form5, "dxButton3", P::Hint, "Apply"},
                     {W::Form5, "Label11", P::Caption, "Choose your subtitles font :"},
                     {W::Form5, "OpenDialog5", P::Filter, "Font file|*.ttf"},
                     {W::Form5, "OpenDialog5", P::Title, "Select a font file"},
                     {W::Form6, "dxButton3", P::Caption, "Uninstall"},
                     {W::Form6, "LabelURL6", P::Caption, "Detailed help"},
                     {W::Form7, "dxButton13", P::Caption, "Play this file"},
                     {W::Form8, "dxButton5", P::Caption, ""},
                     {W::Form11, "dxCheckbox5", P::Caption, "Don't show this message again"},
                 });
  EXPECT_EQ(texts.window(W::Form1).caption, "Velmora (0.3.92)");
  // Blank but set: this caption falls back on Label27.Caption of the same section, which is absent
  // too.
  EXPECT_EQ(texts.window(W::Form5).caption, "");
  // The default of Lang_DeviceType, which this caption takes over when it has no key of its own.
  EXPECT_EQ(texts.window(W::Form11).caption, "Select Your Target Device Below : ");

  // Messages are looked up by name, without a window. The two rows that call englishLang compare
  // with its text instead of a copy, so a new wording there needs no change here.
  const std::pair<const char*, const char*> messages[] = {
      {"Lang_Finalsize", ""},
      {"Lang_ExistingFile", ""},
      {"Lang_EncodingFinished", ""},
      {"Lang_ResizeVideo", ""},
      {"Lang_DeviceType", "Select Your Target Device Below : "},
      {"Lang_Dimensions", "Size : "},
      {"Lang_MaximumResolution", "Maximum resolution"},
      {"Lang_MediumResolution", "Medium"},
      {"Lang_ChooseSubtitles", "Select a subtitle file"},
      {"Lang_Bitrate", "This bitrate is too high for your"},
      {"Lang_PPS", "Too much pixel per second (PPS = Width x Height x Framerate) for your"},
      {"Lang_KO", "This parameter is not compatible with your"},
      {"Help_title", "Velmora help"},
      {"Lang_BarOriginal", "original"},
      {"Lang_SubtitleQuote", englishLang("Lang_SubtitleQuote").c_str()},
      {"Lang_CutPastEnd", englishLang("Lang_CutPastEnd").c_str()},
      {"Caption_Streams", "Streams :"},
      {"GraphicsOffHint",
       "Disable the graphical elements such as background images and \"glass\" effects"},
  };
  for (const auto& [name, text] : messages) EXPECT_EQ(texts.message(name), text) << name;
}

TEST(LanguageTextsTest, DefaultsTakenFromAnotherKeyFollowThatKey) {
  const char* file =
      "[Form1]\n"
      "Button1.Hint=Browse for a video\n"
      "dxCheckbox1.Hint=Two passes\n"
      "Lang_DeviceType=Device :\n"
      "[Form5]\nLabel27.Caption=Audio stream\n"
      "[Form7]\ndxButton5.Caption=Close\ndxButton5.Hint=Close this window\n";
  const LanguageTexts texts = textsOf(file);
  // The first row joins two pieces: the built-in "Very High Quality - " and the hint of
  // dxCheckbox1, "Two passes". Without either hint the prefix stands alone, as the test of the
  // defaults shows.
  expectControls(texts, {
                            {W::Form1, "dxCheckbox9", P::Hint, "Very High Quality - Two passes"},
                            {W::Form5, "dxButton5", P::Hint, "Browse for a video"},
                            {W::Form8, "dxButton5", P::Caption, "Close"},
                            {W::Form8, "dxButton5", P::Hint, "Close this window"},
                        });
  EXPECT_EQ(texts.window(W::Form5).caption, "Audio stream");
  EXPECT_EQ(texts.window(W::Form11).caption, "Device :");

  // The keys of their own win.
  const LanguageTexts owned = textsOf(
      "[Form1]\n"
      "Button1.Hint=Browse for a video\n"
      "dxCheckbox1.Hint=Two passes\n"
      "dxCheckbox9.Hint=Slower, better\n"
      "Lang_DeviceType=Device :\n"
      "[Form5]\nLabel27.Caption=Audio stream\nCaption=Streams\n"
      "[Form6]\ndxButton2.Hint=Choose a font\n"
      "[Form7]\ndxButton5.Caption=Close\ndxButton5.Hint=Close this window\n"
      "[Form8]\ndxButton5.Caption=Done\n"
      "[Form11]\nCaption=Your device\n");
  // The choice is made key by key, not by section: [Form8] has a caption, so "Done" wins, but no
  // hint, so "Close this window" still comes from [Form7]. The key that wins for the Form5
  // button's hint is dxButton2.Hint of [Form6], ahead of Button1.Hint of [Form1].
  expectControls(owned, {
                            {W::Form1, "dxCheckbox9", P::Hint, "Slower, better"},
                            {W::Form5, "dxButton5", P::Hint, "Choose a font"},
                            {W::Form8, "dxButton5", P::Caption, "Done"},
                            {W::Form8, "dxButton5", P::Hint, "Close this window"},
                        });
  EXPECT_EQ(owned.window(W::Form5).caption, "Streams");
  EXPECT_EQ(owned.window(W::Form11).caption, "Your device");
}

// A key's section does not tell where its text is shown. Renaming or dropping one of these keys
// changes each place listed for it.
TEST(LanguageTextsTest, SomeKeysFeedSeveralControlsOrAnotherWindow) {
  const LanguageTexts texts = textsOf(
      "[Form1]\nOpenDialog5.Title=Pick subtitles\nLang_VideoSize=Main size\n"
      "[Form3]\nCaption=Resize\nLang_VideoSize=Preview size\n"
      "[Form4]\nLang_MarkBegining=Start here\nLang_DeleteVideoBeforeMark=Drop what comes before\n"
      "[Form5]\ndxButton2.Caption=OK\n"
      "[Form6]\ndxButton2.Hint=Font\nLabel11.Caption=Font :\nOpenDialog5.Filter=Fonts|*.ttf\n"
      "OpenDialog5.Title=Pick a font\ndxButton15.Caption=Help\n"
      "[Form8]\ndxButton17.Caption=Close log\n");
  // The texts of Form3's dxButton2 come from two message keys of [Form4]. One caption can also
  // serve two controls: "OK" reaches dxButton2 and dxButton3 of Form5, replacing the latter's
  // default "Apply", and "Help" reaches both dxButton15 and LabelURL6 of Form6.
  expectControls(texts, {
                            {W::Form1, "OpenDialog5", P::Title, "Pick subtitles"},
                            {W::Form3, "dxButton2", P::Caption, "Start here"},
                            {W::Form3, "dxButton2", P::Hint, "Drop what comes before"},
                            {W::Form5, "dxButton2", P::Caption, "OK"},
                            {W::Form5, "dxButton3", P::Caption, "OK"},
                            {W::Form5, "dxButton5", P::Hint, "Font"},
                            {W::Form5, "Label11", P::Caption, "Font :"},
                            {W::Form5, "OpenDialog5", P::Filter, "Fonts|*.ttf"},
                            {W::Form5, "OpenDialog5", P::Title, "Pick a font"},
                            {W::Form6, "dxButton15", P::Caption, "Help"},
                            {W::Form6, "LabelURL6", P::Caption, "Help"},
                            {W::Form8, "dxButton17", P::Caption, "Close log"},
                        });
  // The font texts are the subtitle window's, not the help window's.
  EXPECT_FALSE(texts.window(W::Form6).controls.contains("dxButton2"));
  EXPECT_FALSE(texts.window(W::Form6).controls.contains("OpenDialog5"));
  // The window has no caption key in this file and shows that of its dxButton17.
  EXPECT_EQ(texts.window(W::Form8).caption, "Close log");
  // The preview window's caption depends on its role: both are messages.
  EXPECT_FALSE(texts.window(W::Form3).caption);
  EXPECT_EQ(texts.message("Lang_ResizeVideo"), "Resize");
  EXPECT_EQ(texts.message("Lang_MarkBegining"), "Start here");
  // The title of Form1's OpenDialog5 does double duty as this message.
  EXPECT_EQ(texts.message("Lang_ChooseSubtitles"), "Pick subtitles");
  // Two sections use this key. The one of [Form1] keeps the plain name and the one of [Form3] gets
  // its section as a prefix, so neither text replaces the other.
  EXPECT_EQ(texts.message("Lang_VideoSize"), "Main size");
  EXPECT_EQ(texts.message("Form3.Lang_VideoSize"), "Preview size");
}

TEST(LanguageTextsTest, LineBreakMarksCountInTwoMessagesOnly) {
  const LanguageTexts texts = textsOf(
      "[Form1]\nLang_ExistingFile=Exists.'#13'Overwrite?\n"
      "Lang_RemainingTask=Reload'#13'?\nLabel1.Caption=1'#13'2\n"
      "[Form4]\nLang_SelectionFailed=Not saved :'#13''#13'Begin after end.\n");
  // The mark, quotes included, becomes a single carriage return, and two marks in a row give two,
  // so blank lines survive.
  EXPECT_EQ(texts.message("Lang_ExistingFile"), "Exists.\rOverwrite?");
  EXPECT_EQ(texts.message("Lang_SelectionFailed"), "Not saved :\r\rBegin after end.");
  // Elsewhere the five characters of the mark stay in the text as written.
  EXPECT_EQ(texts.message("Lang_RemainingTask"), "Reload'#13'?");
  EXPECT_EQ(property(texts, W::Form1, "Label1", P::Caption), "1'#13'2");
}

// For OpenDialog1 and OpenDialog5 the built-in filter wins even though the file gives one, so a
// translation cannot change which files these dialogs list.
TEST(LanguageTextsTest, FileTypeFiltersAreNotTheLanguages) {
  const LanguageTexts texts = textsOf(
      "[Form1]\nOpenDialog1.Filter=Films|*.avi\nOpenDialog5.Filter=Subs|*.srt\n"
      "OpenDialog2.Filter=Velmora-Datei|*.vlm\n");
  const std::string video = *property(texts, W::Form1, "OpenDialog1", P::Filter);
  // The start and the end of the long list are compared, so extensions in the middle can change
  // without touching this test.
  EXPECT_TRUE(video.starts_with("Video file|*.avi;*.pva;*.nsv;")) << video;
  EXPECT_TRUE(video.ends_with(";*.ts;*.tp;*.hd;*.hdtv")) << video;
  EXPECT_EQ(property(texts, W::Form1, "OpenDialog5", P::Filter),
            "Subtitle file|*.sub;*.srt;*.mds;*.ssa;*.ass");
  // The counterexample: this dialog does take its filter from the file.
  EXPECT_EQ(property(texts, W::Form1, "OpenDialog2", P::Filter), "Velmora-Datei|*.vlm");
}

// The name is added after the version, and without one the caption has no trailing dash. It counts
// in [Form1], whatever the case of section and key, and the blanks around it are dropped; the same
// key in [Form2] has no effect.
TEST(LanguageTextsTest, TheTranslatorIsNamedInTheMainCaption) {
  const std::pair<const char*, const char*> cases[] = {
      {"[Form1]\n", "Velmora (0.3.92)"},
      {"[Form1]\nNickname=Anna K.\n", "Velmora (0.3.92) - translated by Anna K."},
      {"[form1]\n  NICKNAME = Bo \n", "Velmora (0.3.92) - translated by Bo"},
      {"[Form2]\nNickname=Elsewhere\n", "Velmora (0.3.92)"},
  };
  for (const auto& [file, caption] : cases)
    EXPECT_EQ(textsOf(file).window(W::Form1).caption, caption) << file;
}

TEST(LanguageTextsTest, TheGraphicsButtonOffersTheOtherState) {
  const char* file =
      "[Form6]\nGraphicsOn=Bilder an\nGraphicsOnHint=Zeigt Bilder\n"
      "GraphicsOff=Bilder aus\nGraphicsOffHint=Versteckt Bilder\n";
  // The button names what a click would do, not the present state: with graphics on it shows the
  // GraphicsOff texts.
  expectControls(textsOf(file, true), {{W::Form6, "dxButton6", P::Caption, "Bilder aus"},
                                       {W::Form6, "dxButton6", P::Hint, "Versteckt Bilder"}});
  expectControls(textsOf(file, false), {{W::Form6, "dxButton6", P::Caption, "Bilder an"},
                                        {W::Form6, "dxButton6", P::Hint, "Zeigt Bilder"}});
  // Graphics are on here, so the button shows "Bilder aus", yet the text for the other state can
  // still be fetched as a message.
  EXPECT_EQ(textsOf(file).message("GraphicsOn"), "Bilder an");
}

// Section and key are compared as a pair, so the same key may occur in two sections, as
// Lang_VideoSize does in [Form1] and [Form3]. The comparison is exact, so two spellings that
// differ in case would pass as different keys.
TEST(LanguageTextsTest, NoKeyIsReadTwice) {
  std::set<std::pair<std::string, std::string>> seen;
  for (const LanguageKey& key : languageKeysRead())
    EXPECT_TRUE(seen.insert({key.section, key.key}).second) << key.section << " " << key.key;
  // An empty list would pass the loop above; this known key shows that there was something to
  // check.
  EXPECT_TRUE(seen.contains({"Form6", "dxButton2.Hint"}));
  EXPECT_FALSE(seen.contains({"Form1", "Nickname"}));  // the translator's, not every file's
}

// A text that is not set leaves the dialog's own value in place. Here the title and filter are
// set, so they change, while the file name stays "Velmora_tasks.vlm". The default extension has no
// counterpart among the control texts and stays too.
TEST(LanguageTextsTest, DialogTextsReplaceOnlyWhatTheTableHolds) {
  FileDialogSpec dialog{"Save a task list", "Velmora file|*.vlm", "Velmora_tasks.vlm", "vlm"};
  ControlTexts texts;
  texts.title = "Aufgaben speichern";
  texts.filter = "Velmora-Datei|*.vlm";
  applyDialogTexts(texts, dialog);
  EXPECT_EQ(dialog.title, "Aufgaben speichern");
  EXPECT_EQ(dialog.filter, "Velmora-Datei|*.vlm");
  EXPECT_EQ(dialog.fileName, "Velmora_tasks.vlm");
  EXPECT_EQ(dialog.defaultExtension, "vlm");
}

}  // namespace
}  // namespace velmora
