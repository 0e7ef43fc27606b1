/*
 * Fills a LanguageTexts from a parsed language file: the captions, hints and dialog texts of each
 * window, and the messages under their names. readAll() runs one reading function per section in a
 * fixed order, because later sections fall back on texts that earlier ones stored. A section may
 * also feed another window: Form4 fills a Form3 button, and Form6 fills font controls of Form5.
 * The same pass over an empty file, with recording switched on, yields the list of keys, so that
 * list follows the reading code by itself.
 */
#include "app/LanguageTexts.h"

#include "app/LanguageFile.h"
#include "core/LangTexts.h"
#include "core/Text.h"
#include "core/Version.h"

namespace velmora {
namespace {

// A filter is a label, a bar, then patterns separated by semicolons. The literals join into one
// string, so each piece but the last must end with its semicolon.
constexpr const char* kVideoFilter =
    "Video file|*.avi;*.pva;*.nsv;*.vob;*.3gp;*.mp4;*.m4v;*.ram;*.divx;*.mpg;*.mpeg;*.qt;*.mov;"
    "*.ty;*.ogm;*.mkv;*.dv;*.m1v;*.m2v;*.dat;*.swf;*.mpe;*.264;*.vid;*.dvr-ms;*.dvrms;*.dvr;"
    "*.flv;*.ts;*.tp;*.hd;*.hdtv";
constexpr const char* kSubtitleFilter = "Subtitle file|*.sub;*.srt;*.mds;*.ssa;*.ass";
// The language file's line-break mark, honoured in two messages only.
constexpr const char* kLineBreakMark = "'#13'";

// Reads the keys of one section into a LanguageTexts, applying the default of
// a missing key. Every read is recorded when `keysRead` is set.
class SectionReader {
 public:
  // The reader keeps references and owns nothing: `file` and `out` must outlive it. A null
  // `keysRead` turns recording off.
  SectionReader(const LanguageFile& file, LanguageTexts& out, std::string section,
                std::vector<LanguageKey>* keysRead)
      : file_(file), out_(out), section_(std::move(section)), keysRead_(keysRead) {}

  std::string read(std::string_view key, std::string_view fallback = {}) const {
    // Recorded before the lookup, so a key the file lacks is listed too.
    if (keysRead_) keysRead_->push_back({section_, std::string(key)});
    // The fallback replaces a missing key only. A key present with nothing after its "=" gives an
    // empty text, which is kept.
    return file_.value(section_, key).value_or(std::string(fallback));
  }

  ControlTexts& control(LanguageWindow window, std::string_view name) {
    // Creates the window and the control on first use and returns the existing one afterwards, so
    // a caption and a hint read separately end up in the same entry.
    auto& controls = out_.windows[window].controls;
    return controls.try_emplace(std::string(name)).first->second;
  }

  // "<name>.Caption" and "<name>.Hint" into the control of that name.
  const std::string& caption(LanguageWindow window, std::string_view name,
                             std::string_view fallback = {}) {
    // Assigning a string always sets the optional, so it can be dereferenced at once. The result
    // refers to the stored text, which lets a caller reuse it as another control's caption or as a
    // fallback.
    return *(control(window, name).caption = read(std::string(name) + ".Caption", fallback));
  }
  const std::string& hint(LanguageWindow window, std::string_view name,
                          std::string_view fallback = {}) {
    return *(control(window, name).hint = read(std::string(name) + ".Hint", fallback));
  }
  void captionAndHint(LanguageWindow window, std::string_view name,
                      std::string_view captionFallback = {}, std::string_view hintFallback = {}) {
    caption(window, name, captionFallback);
    hint(window, name, hintFallback);
  }

  // A message or named text, kept under its key.
  const std::string& message(std::string_view key, std::string_view fallback = {}) {
    // A name stored twice keeps the later text. Messages of different sections share one map, so
    // equal key names need different message names.
    return out_.messages[std::string(key)] = read(key, fallback);
  }
  // A message whose built-in default is its English text.
  const std::string& englishMessage(std::string_view key) { return message(key, englishLang(key)); }
  void messageWithBreaks(std::string_view key) {
    // The quotes belong to the mark: "Full'#13'Retry" becomes "Full", a carriage return, "Retry".
    // No fallback is passed, so a missing key stores an empty message.
    out_.messages[std::string(key)] = replaceAllIgnoreCase(read(key), kLineBreakMark, "\r");
  }
  const std::string& windowCaption(LanguageWindow window, std::string_view fallback = {}) {
    return setWindowCaption(window, read("Caption", fallback));
  }
  const std::string& setWindowCaption(LanguageWindow window, std::string text) {
    return *(out_.windows[window].caption = std::move(text));
  }
  // Stores a text under a name that need not be its key. It records nothing itself; the key is
  // recorded by the read() that supplied the text.
  void storeMessage(std::string_view name, std::string text) {
    out_.messages[std::string(name)] = std::move(text);
  }

 private:
  const LanguageFile& file_;
  LanguageTexts& out_;
  std::string section_;
  std::vector<LanguageKey>* keysRead_;
};

using W = LanguageWindow;

// Keys read here without a fallback leave an empty text when missing, not an unset one. The
// window's own caption is not read here: readAll() takes it from mainWindowCaption().
void readMainWindow(SectionReader& r) {
  for (const char* label : {"Label1", "Label2", "Label3", "Label4", "Label6", "Label7", "Label10",
                            "Label12", "Label16", "Label17", "Label19", "Label22"})
    r.caption(W::Form1, label);
  r.caption(W::Form1, "Label24", "Contrast :");
  r.caption(W::Form1, "Label28", "Orientation : ");

  r.captionAndHint(W::Form1, "Button1");
  // Covers dxButton1 to dxButton17 without defaults. The later buttons are listed singly because
  // they have built-in texts; numbers 18 and 22 are not read.
  for (int i = 1; i <= 17; ++i) r.captionAndHint(W::Form1, "dxButton" + std::to_string(i));
  r.captionAndHint(W::Form1, "dxButton19", "Load settings",
                   "Load some preset parameters from a file");
  r.captionAndHint(W::Form1, "dxButton20", "Save settings",
                   "Save some preset parameters to a file");
  r.captionAndHint(W::Form1, "dxButton21", "", "Open a subtitle file");
  r.captionAndHint(W::Form1, "dxButton23", "Make a donation",
                   "If you want to support the author of Velmora, please make a donation");

  r.caption(W::Form1, "dxCheckbox1");
  // Kept for the default hint of dxCheckbox9 below, so it must be read first. If this hint is "Two
  // passes", a file without the other one shows "Very High Quality - Two passes".
  const std::string twoPassHint = r.hint(W::Form1, "dxCheckbox1");
  r.captionAndHint(W::Form1, "dxCheckbox2", "Framerate (fps) :", "Force the output framerate");
  r.captionAndHint(W::Form1, "dxCheckbox3", "No audio", "Create a video file with no audio stream");
  r.captionAndHint(W::Form1, "dxCheckbox6", "Direct audio stream copy", "No audio re-compression");
  r.captionAndHint(W::Form1, "dxCheckbox7", "IVTC",
                   "Useful for fixing syncing issues with NTSC movies");
  r.captionAndHint(W::Form1, "dxCheckbox8", "De-interlace", "De-interlace output");
  r.captionAndHint(W::Form1, "dxCheckbox9", "VHQ", "Very High Quality - " + twoPassHint);
  r.captionAndHint(W::Form1, "dxCheckbox10", "XviD", "Use the XviD codec as the video compressor");
  r.captionAndHint(W::Form1, "dxCheckbox12", "B-Frames",
                   "Adds Bidirectionnal Frames into the video created.");
  r.captionAndHint(W::Form1, "sCheckbox1", "Direct video stream copy",
                   "The video stream is not reencoded");
  r.captionAndHint(W::Form1, "sCheckbox2", "\"Live\" effect",
                   "Gives the audio track a \"live\" effect by increasing the differences between "
                   "the right and left audio channels");
  r.captionAndHint(W::Form1, "sCheckbox3", "Audio normalization",
                   "Dynamically raises the volume when it is low and lowers it when it is high");

  // Only the fields assigned for a dialog become set. This one gets a title alone, so
  // applyDialogTexts() leaves its filter and file name as they were.
  r.control(W::Form1, "SaveDialog1").title = r.read("SaveDialog1.Title");
  ControlTexts& openList = r.control(W::Form1, "OpenDialog2");
  openList.filter = r.read("OpenDialog2.Filter");
  openList.title = r.read("OpenDialog2.Title");
  ControlTexts& saveList = r.control(W::Form1, "SaveDialog2");
  saveList.fileName = r.read("SaveDialog2.FileName");
  saveList.filter = r.read("SaveDialog2.Filter");
  saveList.title = r.read("SaveDialog2.Title");
  ControlTexts& openOutput = r.control(W::Form1, "OpenDialog3");
  openOutput.filter = r.read("OpenDialog3.Filter");
  openOutput.title = r.read("OpenDialog3.Title");
  // The subtitle dialog's title is also the subtitle button's hint text.
  ControlTexts& subtitles = r.control(W::Form1, "OpenDialog5");
  subtitles.title = r.read("OpenDialog5.Title", "Select a subtitle file");
  r.storeMessage("Lang_ChooseSubtitles", *subtitles.title);
  // Neither filter is the language's to change: they list file types.
  subtitles.filter = kSubtitleFilter;
  r.control(W::Form1, "OpenDialog1").filter = kVideoFilter;

  for (const char* key : {"Lang_Finalsize", "Lang_ExtractSources", "Lang_EmptyField"})
    r.message(key);
  r.messageWithBreaks("Lang_ExistingFile");
  for (const char* key : {"Lang_notEnoughFreeSpace", "Lang_FreeSpace", "Lang_NeededSpace",
                          "Lang_VideoSize", "Lang_RemainingTask"})
    r.message(key);
  r.message("Lang_DeviceType", "Select Your Target Device Below : ");
  r.message("Lang_Dimensions", "Size : ");
  r.englishMessage("Lang_SubtitleDetected");
  r.message("Lang_MaximumResolution", "Maximum resolution");
  for (const char* key :
       {"Lang_MediumResolution", "Lang_HighResolution", "Lang_VeryHighResolution",
        "Lang_MediumResolution_Hint", "Lang_HighResolution_Hint", "Lang_VeryHighResolution_Hint"})
    r.englishMessage(key);

  // Keys added after the first key set: a file without them shows English.
  r.caption(W::Form1, "Label34", "Advanced video options :");
  r.caption(W::Form1, "Label35", "Advanced audio options :");
  r.caption(W::Form1, "Label40", "Cores :");
  for (const char* key : {"Lang_BarVideo", "Lang_BarBitrate", "Lang_BarFramerate",
                          "Lang_BarOriginal", "Lang_BarAudio", "Lang_Kbps", "Lang_SubtitleQuote",
                          "Lang_ZeroFilledFile", "Lang_CutPastEnd", "Lang_WorkFolderFull"})
    r.englishMessage(key);
}

// The captions and the first group of messages have no default and turn out empty when missing;
// only the minimize hint and the last three messages have a text to fall back on.
void readProgressWindow(SectionReader& r) {
  r.windowCaption(W::Form2);
  r.caption(W::Form2, "Label3");
  r.captionAndHint(W::Form2, "Button1");
  r.hint(W::Form2, "dxCheckbox3");
  r.caption(W::Form2, "dxCheckbox3");
  r.caption(W::Form2, "Label1");
  r.hint(W::Form2, "futureImage16", "Minimize Velmora...");
  for (const char* key : {"Lang_NormalPriority", "Lang_HighPriority", "Lang_HighestPriority",
                          "Lang_EncodingInProgress", "Lang_RemainingTime", "Lang_Speed",
                          "Lang_Size", "Lang_WhichFileIsEncoded"})
    r.message(key);
  // Added after the first key set, English when missing.
  for (const char* key : {"Lang_StoreWaiting", "Lang_StoreHolder", "Lang_StoreHolderUnknown"})
    r.englishMessage(key);
}

// [Form3]: the preview window in its resize role. Its caption depends on
// the role, so the resize caption is a message like the cut one.
void readPreviewResize(SectionReader& r) {
  r.storeMessage("Lang_ResizeVideo", r.read("Caption"));
  r.captionAndHint(W::Form3, "dxButton1");
  r.captionAndHint(W::Form3, "dxButton3");
  r.captionAndHint(W::Form3, "dxButton4", "Maximize video",
                   "Use this option if you want to maximize the picture by cropping the left and "
                   "right borders");
  r.captionAndHint(W::Form3, "dxCheckbox1");
  // Form1 has already stored a message named Lang_VideoSize. The prefix keeps this section's text
  // from overwriting it, while the key looked up and recorded is still the plain one in Form3.
  r.storeMessage("Form3.Lang_VideoSize", r.read("Lang_VideoSize"));
}

// [Form4]: the same window in its cut role; the mark button starts as the
// beginning mark.
void readPreviewCut(SectionReader& r) {
  ControlTexts& mark = r.control(W::Form3, "dxButton2");
  // Each of these two keys is read once and kept twice, as a message and as the button's first
  // text. The matching texts for the end mark are kept as messages only.
  mark.caption = r.message("Lang_MarkBegining");
  mark.hint = r.message("Lang_DeleteVideoBeforeMark");
  for (const char* key : {"Lang_MarkEnding", "Lang_DeleteVideoAfterMark", "Lang_CuttingVideo"})
    r.message(key);
  r.messageWithBreaks("Lang_SelectionFailed");
}

void readSubtitleWindow(SectionReader& r) {
  // A copy of the prompt, needed again below: a file without a Caption key in this section gets
  // the text of Label27 as the window's title.
  const std::string audioPrompt = r.caption(W::Form5, "Label27");
  r.caption(W::Form5, "Label1", "Select the subtitle you want to use");
  r.captionAndHint(W::Form5, "dxButton1");
  // One caption for both apply buttons.
  r.control(W::Form5, "dxButton3").caption = r.caption(W::Form5, "dxButton2", "Apply");
  r.hint(W::Form5, "dxButton2", "Add these subtitles into the video picture");
  r.hint(W::Form5, "dxButton3", "Apply");
  r.windowCaption(W::Form5, audioPrompt);
  // Added after the first key set, English when missing.
  r.caption(W::Form5, "Label12", "Size:");
  r.caption(W::Form5, "Label2", "CP:");
}

// [Form6]: the help window, and the subtitle window's font controls.
void readHelpWindow(SectionReader& r, const LanguageTexts& sofar, bool graphicsOn) {
  r.windowCaption(W::Form6);
  r.caption(W::Form6, "LabelURL5", "I like this soft and I want to support its author !");
  r.caption(W::Form6, "Label4");
  r.captionAndHint(W::Form6, "dxButton1");
  // Needs Form1 to have been read already. Were it not, control() would return its empty entry and
  // the default hint below would be blank.
  const ControlTexts& mainButton1 = sofar.window(W::Form1).control("Button1");
  // The key names dxButton2, but the text goes to dxButton5 of the subtitle window. Whoever
  // renames either side must keep the pair together.
  r.control(W::Form5, "dxButton5").hint = r.read("dxButton2.Hint", mainButton1.hint.value_or(""));
  r.captionAndHint(W::Form6, "dxButton3", "Uninstall",
                   "Delete all registry entries changed by Velmora");
  r.captionAndHint(W::Form6, "dxButton4", "Add a right-click menu",
                   "Add a context menu in the Windows Explorer");
  r.captionAndHint(W::Form6, "dxButton5", "Add a shortcut on your desktop",
                   "Add a shortcut to Velmora on your desktop");
  r.caption(W::Form6, "LabelURL1");
  r.control(W::Form5, "Label11").caption =
      r.read("Label11.Caption", "Choose your subtitles font :");
  // Form1 has a control of the same name for subtitle files. Controls are kept per window, so the
  // two do not touch each other.
  ControlTexts& fontDialog = r.control(W::Form5, "OpenDialog5");
  fontDialog.filter = r.read("OpenDialog5.Filter", "Font file|*.ttf");
  fontDialog.title = r.read("OpenDialog5.Title", "Select a font file");
  // The detailed-help button and the link to the same page.
  r.control(W::Form6, "LabelURL6").caption = r.caption(W::Form6, "dxButton15", "Detailed help");
  r.hint(W::Form6, "dxButton15",
         "Show an HTML help file with screenshots and detailed informations about each VLM option");
  for (const char* key :
       {"OperationDoneSuccessfully", "EncodeWithVLMS", "PlayWithVLMS", "Help_title", "Help_astuce",
        "Help_attention", "Help_retoursommaire", "Help_Sommaire"})
    r.englishMessage(key);
  // All four texts are read whatever the state is, so both pairs are available as messages and the
  // list of keys does not depend on `graphicsOn`.
  const std::string on = r.englishMessage("GraphicsOn");
  const std::string onHint = r.englishMessage("GraphicsOnHint");
  const std::string off = r.englishMessage("GraphicsOff");
  const std::string offHint = r.englishMessage("GraphicsOffHint");
  // The graphics button offers the opposite of the current state.
  ControlTexts& graphics = r.control(W::Form6, "dxButton6");
  graphics.caption = graphicsOn ? off : on;
  graphics.hint = graphicsOn ? offHint : onHint;
}

void readFileInformationWindow(SectionReader& r) {
  r.windowCaption(W::Form7);
  r.captionAndHint(W::Form7, "dxButton15");
  r.captionAndHint(W::Form7, "dxButton5");
  // InterfaceLanguage borrows Label4, Label10 and Label11 for the duration, compressor and
  // frequency captions of the main window. Taking one out of this list would blank that caption
  // there.
  for (const char* name :
       {"GroupBox1", "GroupBox2", "GroupBox3", "Label1", "Label2", "Label3", "Label4", "Label5",
        "Label6", "Label7", "Label9", "Label10", "Label11", "Label13", "Label25"})
    r.caption(W::Form7, name);
  r.captionAndHint(W::Form7, "dxButton13", "Play this file",
                   "Press \"f\" for fullscreen mode and the keyboard arrows for forward/rewind");
  for (const char* key :
       {"Lang_AudioCodec", "Lang_VideoCodec", "Lang_VBR", "Lang_FPS", "Lang_Height", "Lang_Width"})
    r.englishMessage(key);
  r.message("Lang_Bitrate", "This bitrate is too high for your");
  r.message("Lang_PPS", "Too much pixel per second (PPS = Width x Height x Framerate) for your");
  for (const char* key : {"Lang_KO", "Lang_OK", "Lang_BOF", "Lang_FAILED", "Lang_DivideBy16"})
    r.englishMessage(key);
  // The captions of the fields with a verdict, added after the first key
  // set, English when missing.
  for (const char* key : {"Caption_Framerate", "Caption_Bitrate", "Caption_PixelsPerSecond",
                          "Caption_AspectRatio", "Caption_Streams"})
    r.englishMessage(key);
}

void readLogWindow(SectionReader& r, const LanguageTexts& sofar) {
  r.message("Lang_EncodingFinished");
  for (const char* key : {"Lang_StoreGaveUp", "Lang_StoreGaveUpDetail"}) r.englishMessage(key);
  // The close button's caption is the window's caption too.
  r.setWindowCaption(W::Form8, r.caption(W::Form8, "dxButton17"));
  // The defaults come from the button of the same name in the file-information window, so Form7
  // has to be read before Form8.
  const ControlTexts& information = sofar.window(W::Form7).control("dxButton5");
  r.captionAndHint(W::Form8, "dxButton5", information.caption.value_or(""),
                   information.hint.value_or(""));
}

void readDeviceChooser(SectionReader& r, const LanguageTexts& sofar) {
  r.captionAndHint(W::Form11, "dxCheckbox5", "Don't show this message again",
                   "Remember these settings");
  // Falls back on the message stored by Form1, which has a default of its own. With both keys
  // missing the title is "Select Your Target Device Below : ".
  r.windowCaption(W::Form11, sofar.message("Lang_DeviceType"));
}

// The order of the calls matters: Form6 and Form11 use texts of Form1, and Form8 uses texts of
// Form7. A section moved ahead of its source would get empty defaults without any error.
LanguageTexts readAll(const LanguageFile& file, bool graphicsOn, std::vector<LanguageKey>* keys) {
  LanguageTexts texts;
  texts.windows[W::Form1].caption = mainWindowCaption(file);
  // Each reader made here writes into the same `texts` and adds to the same list of keys; only the
  // section name differs.
  auto section = [&](const char* name) { return SectionReader(file, texts, name, keys); };
  SectionReader form1 = section("Form1");
  readMainWindow(form1);
  SectionReader form2 = section("Form2");
  readProgressWindow(form2);
  SectionReader form3 = section("Form3");
  readPreviewResize(form3);
  SectionReader form4 = section("Form4");
  readPreviewCut(form4);
  SectionReader form5 = section("Form5");
  readSubtitleWindow(form5);
  SectionReader form6 = section("Form6");
  // `texts` is passed along as well as written through the reader. Both are one object, so the
  // function sees what the earlier sections stored.
  readHelpWindow(form6, texts, graphicsOn);
  SectionReader form7 = section("Form7");
  readFileInformationWindow(form7);
  SectionReader form8 = section("Form8");
  readLogWindow(form8, texts);
  SectionReader form11 = section("Form11");
  readDeviceChooser(form11, texts);
  return texts;
}

}  // namespace

const ControlTexts& WindowTexts::control(std::string_view name) const {
  // One shared empty entry stands for unknown names. Callers can go straight on to
  // caption.value_or(...) without a check, and the returned reference stays valid.
  static const ControlTexts none;
  const auto found = controls.find(name);
  return found == controls.end() ? none : found->second;
}

const WindowTexts& LanguageTexts::window(LanguageWindow which) const {
  // Works like the empty control above, so window(...).control(...) can be chained even for a
  // window that got no texts.
  static const WindowTexts none;
  const auto found = windows.find(which);
  return found == windows.end() ? none : found->second;
}

const std::string& LanguageTexts::message(std::string_view name) const {
  // An unknown message and one stored as empty look the same to the caller.
  static const std::string none;
  const auto found = messages.find(name);
  return found == messages.end() ? none : found->second;
}

// An unset field leaves the dialog's value alone, but a set and empty one overwrites it: a title
// key missing from the file and read without a fallback clears the title.
void applyDialogTexts(const ControlTexts& texts, FileDialogSpec& dialog) {
  if (texts.title) dialog.title = *texts.title;
  if (texts.filter) dialog.filter = *texts.filter;
  if (texts.fileName) dialog.fileName = *texts.fileName;
}

std::string mainWindowCaption(const LanguageFile& file) {
  std::string caption = "Velmora (" + versionNumber() + ")";
  // Asks the file directly instead of going through a SectionReader, so this key is not among
  // those languageKeysRead() returns. A nickname that is present but empty still adds the words
  // before it.
  if (const auto nickname = file.value("Form1", "Nickname"))
    caption += " - translated by " + *nickname;
  return caption;
}

LanguageTexts readLanguageTexts(const LanguageFile& file, bool graphicsOn) {
  return readAll(file, graphicsOn, nullptr);
}

std::vector<LanguageKey> languageKeysRead() {
  std::vector<LanguageKey> keys;
  // An empty file is enough, because keys are recorded whether found or not. The texts built on
  // the way are discarded, and passing false for the graphics state would give the same list.
  readAll(LanguageFile::parse(u""), true, &keys);
  return keys;
}

}  // namespace velmora
