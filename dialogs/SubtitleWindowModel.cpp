/*
 * Runs one window as four layouts over shared controls and writes the choices made there into the
 * main model. The open functions that offer a stream list fill it and drop its old selection, then
 * call layOut() and showWindow(), which starts the timer and disables the main window. The select
 * functions record the picked row, and the timer tick enables the apply buttons from it. Applying
 * a stream turns that row into a job setting and ends in close(), which gives the main window
 * back. Font, size and code page are written as soon as they change.
 */
#include "dialogs/SubtitleWindowModel.h"

#include <algorithm>

#include "core/LangTexts.h"
#include "core/StreamChoices.h"
#include "media/DvdTitleSet.h"

namespace velmora {
namespace {

// Compares whole strings, case included. The -1 for a missing value can go straight to select(),
// which takes it as no selection.
int indexOf(const std::vector<std::string>& items, const std::string& value) {
  auto it = std::find(items.begin(), items.end(), value);
  return it == items.end() ? -1 : static_cast<int>(it - items.begin());
}

// An index outside the list becomes -1 instead of being clamped: with 10 items, 9 is kept while 10
// and -3 both clear the selection.
void select(SubtitleList& list, int index) {
  list.selected = index >= 0 && index < static_cast<int>(list.items.size()) ? index : -1;
}

}  // namespace

const std::vector<std::string>& SubtitleWindowModel::sizes() {
  static const std::vector<std::string> list = {"1", "2", "3", "4", "5",
                                                "6", "7", "8", "9", "auto"};
  return list;
}

const std::vector<std::string>& SubtitleWindowModel::codePages() {
  static const std::vector<std::string> list = {
      "cp437",      "cp737",      "cp857",       "cp866",      "cp874",      "cp942",
      "cp949",      "cp950",      "cp1250",      "cp1251",     "cp1252",     "cp1254",
      "cp1255",     "cp1255-i",   "cp1256",      "cp1257",     "cp1258",     "cp1381",
      "iso8859-1",  "iso8859-2",  "iso8859-3",   "iso8859-4",  "iso8859-5",  "iso8859-6",
      "iso8859-7",  "iso8859-8",  "iso8859-8-i", "iso8859-9",  "iso8859-10", "iso8859-11",
      "iso8859-12", "iso8859-13", "iso8859-14",  "iso8859-15", "latin1",     "latin2",
      "unicode",    "utf8",       "win1253"};
  return list;
}

SubtitleWindowModel::SubtitleWindowModel(MainModel& main, SubtitleWindowHost& host,
                                         Dialogs& dialogs)
    : main_(main), host_(host), dialogs_(dialogs) {
  // The list boxes share one fixed place. The drop-down lists are left out because
  // showFontControls() places them for each layout that has them.
  for (SubtitleList* list : {&ListBox1, &ListBox2, &ListBox3}) list->top = kListTop;
  ComboBox3.items = sizes();
  ComboBox2.items = codePages();
  Label27.text = "Select the audio stream to encode";
  Label1.text = "Select the subtitle you want to use";
  // Members not named here keep their defaults, so the buttons start hidden and enabled until
  // layOut() and showWindow() set them.
  dxButton1 = {.text = "Apply", .hint = "Use the selected audio stream."};
  dxButton2 = {.text = "Apply", .hint = "Add these subtitles into the video picture"};
  dxButton3 = {.text = "Apply"};
  dxButton5 = {.text = "..."};
  Label11.text = "Choose your subtitles font :";
  Label12.text = "Size:";
  Label2.text = "CP:";
}

// ---- layouts ----------------------------------------------------------------

void SubtitleWindowModel::layOut(SubtitleLayout layout) {
  layout_ = layout;
  // Everything is hidden first, so a case names only what it shows. Without this, going from the
  // embedded layout to the DVD one would leave the font controls on screen.
  for (SubtitleList* list : {&ListBox1, &ListBox2, &ListBox3, &ComboBox3, &ComboBox2})
    list->visible = false;
  for (SubtitleControl* control : {&Label27, &Label1, &dxButton1, &dxButton2, &dxButton3,
                                   &dxButton5, &Label11, &Edit1, &Label12, &Label2})
    control->visible = false;
  switch (layout) {
    case SubtitleLayout::Audio:
      ListBox1.visible = Label27.visible = dxButton1.visible = true;
      height_ = 266;
      break;
    case SubtitleLayout::DvdSubtitles:
      ListBox2.visible = Label1.visible = dxButton2.visible = true;
      // dxButton2 serves two layouts at different heights, so each of them has to set its top
      // again.
      dxButton2.top = 179;
      height_ = 266;
      break;
    case SubtitleLayout::EmbeddedSubtitles:
      ListBox3.visible = Label1.visible = dxButton2.visible = true;
      // The font block starts below the list, which ends at 48 + 121 = 169. From 191 the font
      // field lands at 210 and the drop-down lists at 242, above the button at 283.
      showFontControls(191);
      dxButton2.top = 283;
      height_ = 366;
      break;
    case SubtitleLayout::Font:
      showFontControls(11);
      dxButton3.visible = true;
      dxButton3.top = 103;
      height_ = 188;
      break;
  }
  setCaption();
}

// The window takes the caption of the prompt its layout shows.
void SubtitleWindowModel::setCaption() {
  switch (layout_) {
    case SubtitleLayout::Audio:
      caption_ = Label27.text;
      break;
    case SubtitleLayout::DvdSubtitles:
    case SubtitleLayout::EmbeddedSubtitles:
      caption_ = Label1.text;
      break;
    case SubtitleLayout::Font:
      caption_ = "Subtitles";
      break;
  }
}

void SubtitleWindowModel::applyLanguage(const WindowTexts& texts) {
  ChangeScope scope(*this, kChanged);
  // The names are the keys looked up in the language texts. A caption or hint the language does
  // not give leaves the present text in place.
  const std::pair<const char*, SubtitleControl*> controls[] = {
      {"Label27", &Label27},     {"Label1", &Label1},       {"dxButton1", &dxButton1},
      {"dxButton2", &dxButton2}, {"dxButton3", &dxButton3}, {"dxButton5", &dxButton5},
      {"Label11", &Label11},     {"Label12", &Label12},     {"Label2", &Label2}};
  for (const auto& [name, control] : controls) {
    const ControlTexts& t = texts.control(name);
    if (t.caption) control->text = *t.caption;
    if (t.hint) control->hint = *t.hint;
  }
  applyDialogTexts(texts.control("OpenDialog5"), OpenDialog5);
  // caption_ is a copy of a label's text, so it must be taken again after the labels change or the
  // title would stay in the former language.
  setCaption();
}

// The font controls keep their arrangement wherever they are placed.
void SubtitleWindowModel::showFontControls(int labelTop) {
  for (SubtitleControl* control : {&Label11, &Edit1, &dxButton5, &Label12, &Label2})
    control->visible = true;
  ComboBox3.visible = ComboBox2.visible = true;
  Label11.top = labelTop;
  Edit1.top = labelTop + 19;
  dxButton5.top = labelTop + 13;
  Label12.top = Label2.top = labelTop + 53;
  ComboBox3.top = ComboBox2.top = labelTop + 51;
}

// The window's show: the timer runs, the apply buttons wait for a
// selection, the font controls show the current values.
void SubtitleWindowModel::showWindow() {
  visible_ = true;
  Timer1_.running = true;
  // Both start disabled whatever the previous opening left; Timer1Timer() enables them at the
  // first tick that finds a selection. dxButton3 needs no selection and is not touched.
  dxButton1.enabled = dxButton2.enabled = false;
  Edit1.text = main_.FontFile;
  // A stored size that is not in the list shows as no selection, while the value in the main model
  // stays as it is.
  select(ComboBox3, indexOf(ComboBox3.items, main_.SubSize));
  select(ComboBox2, indexOf(ComboBox2.items, main_.encoding));
  host_.setMainWindowEnabled(false);
}

void SubtitleWindowModel::openAudio() {
  ChangeScope scope(*this, kChanged);
  ListBox1.items = main_.audioStreams();
  ListBox1.selected = -1;
  layOut(SubtitleLayout::Audio);
  showWindow();
}

void SubtitleWindowModel::openDvdSubtitles() {
  ChangeScope scope(*this, kChanged);
  ListBox2.items = main_.dvdSubtitles();
  // Both lists are cleared because they share dxButton2: a row left in either one would enable the
  // button before the user has chosen.
  ListBox2.selected = ListBox3.selected = -1;
  layOut(SubtitleLayout::DvdSubtitles);
  showWindow();
}

void SubtitleWindowModel::openEmbeddedSubtitles() {
  ChangeScope scope(*this, kChanged);
  ListBox3.items = main_.subtitleStreams();
  // A row left in ListBox2 from a DVD opening would win over the embedded choice, since
  // dxButton2Click() looks at that list first.
  ListBox2.selected = ListBox3.selected = -1;
  layOut(SubtitleLayout::EmbeddedSubtitles);
  showWindow();
}

void SubtitleWindowModel::openFont() {
  ChangeScope scope(*this, kChanged);
  layOut(SubtitleLayout::Font);
  showWindow();
}

// ---- the main window's subtitle button -------------------------------------

void SubtitleWindowModel::dxButton21Click() {
  ChangeScope scope(*this, kChanged);
  MainModel::Edit edit = main_.edit();
  JobSettings& s = edit.settings();
  // The title set is tested first and this branch returns in both cases, so a DVD source never
  // falls through to the embedded streams or the file dialog.
  if (s.modeDVD || isTitleSetSource(s.Edit1)) {
    if (!main_.dvdSubtitles().empty())
      openDvdSubtitles();
    else
      s.sub = kDvdWithoutSubtitleTracks;
    return;
  }
  if (main_.VidInfo().dsMediaSubStreams > 0) {
    openEmbeddedSubtitles();
    return;
  }
  FileDialogSpec dialog;
  dialog.title = Lang("Lang_ChooseSubtitles");
  dialog.filter = "Subtitle file|*.sub;*.srt;*.mds;*.ssa;*.ass";
  const std::vector<std::string> files = dialogs_.openFiles(dialog);
  ButtonState& button = edit.controls().dxButton21;
  if (files.empty()) {
    button.hint = Lang("Lang_ChooseSubtitles");
    return;
  }
  // The option is built before anything is stored, so a refused name leaves both `sub` and the
  // button's hint as they were.
  auto option = subtitleFileOption(files.front());
  if (!option) {
    dialogs_.showMessage(option.error());
    return;
  }
  s.sub = *option;
  button.hint = files.front();
  openFont();
}

// ---- this window's controls ------------------------------------------------

void SubtitleWindowModel::selectAudio(int index) {
  ChangeScope scope(*this, kChanged);
  select(ListBox1, index);
}

void SubtitleWindowModel::selectDvdSubtitle(int index) {
  ChangeScope scope(*this, kChanged);
  select(ListBox2, index);
}

void SubtitleWindowModel::selectEmbeddedSubtitle(int index) {
  ChangeScope scope(*this, kChanged);
  select(ListBox3, index);
}

// Reads the selections afresh on each tick, so a button follows its list within one timer
// interval, both when a row is chosen and when it is cleared.
void SubtitleWindowModel::Timer1Timer() {
  ChangeScope scope(*this, kChanged);
  dxButton1.enabled = ListBox1.selectedItem() != nullptr;
  dxButton2.enabled = ListBox2.selectedItem() != nullptr || ListBox3.selectedItem() != nullptr;
}

void SubtitleWindowModel::dxButton1Click() {
  ChangeScope scope(*this, kChanged);
  Timer1_.running = false;
  // With no row selected the audio setting keeps its value and the window still closes.
  if (const std::string* item = ListBox1.selectedItem()) {
    main_.edit().settings().nb_audio = audioStreamId(*item);
  }
  close();
}

void SubtitleWindowModel::dxButton2Click() {
  ChangeScope scope(*this, kChanged);
  MainModel::Edit edit = main_.edit();
  JobSettings& s = edit.settings();
  // The order decides which list counts when both hold a selection: the DVD track comes first.
  if (ListBox2.selectedItem()) {
    // The track is passed by its position in the list, together with the IFO file derived from the
    // source path.
    auto option = dvdSubtitleOption(titleSetIfoFile(s.Edit1), ListBox2.selected);
    if (!option) {
      dialogs_.showMessage(option.error());
      // Leaves the window open with the timer still running and `sub` unchanged, so the user can
      // pick another track or close it.
      return;
    }
    s.sub = *option;
  } else if (ListBox3.selectedItem()) {
    // Takes the row number, not the row's text, so the list must keep the order of the source's
    // subtitle streams.
    s.sub = embeddedSubtitleOption(ListBox3.selected);
  } else {
    // Applying without a selection also replaces an earlier choice.
    s.sub = kNoSubtitles;
  }
  close();
}

// There is nothing left to store here: the font, size and code page were written by their own
// change handlers.
void SubtitleWindowModel::dxButton3Click() {
  ChangeScope scope(*this, kChanged);
  Timer1_.running = false;
  close();
}

void SubtitleWindowModel::dxButton5Click() {
  // Works on a copy, so the current font is offered as the file name without being kept in
  // OpenDialog5.
  FileDialogSpec dialog = OpenDialog5;
  dialog.fileName = main_.FontFile;
  auto font = dialogs_.openFile(dialog);
  // Cancelling leaves before the change scope is opened, so the font stays and no change is
  // marked.
  if (!font) return;
  ChangeScope scope(*this, kChanged);
  MainModel::Edit edit = main_.edit();
  Edit1.text = *font;
  main_.FontFile = *font;
  main_.settingsStore().setFontFile(*font);
}

// The text itself is stored, even when it is not in the list: "12" would leave the selection at -1
// and still become SubSize.
void SubtitleWindowModel::ComboBox3Change(const std::string& text) {
  ChangeScope scope(*this, kChanged);
  MainModel::Edit edit = main_.edit();
  select(ComboBox3, indexOf(ComboBox3.items, text));
  main_.SubSize = text;
  main_.settingsStore().setSubsize(text);
}

// The code page goes into the main model only; the settings store is not written here.
void SubtitleWindowModel::ComboBox2Change(const std::string& text) {
  ChangeScope scope(*this, kChanged);
  MainModel::Edit edit = main_.edit();
  select(ComboBox2, indexOf(ComboBox2.items, text));
  main_.encoding = text;
}

// The apply buttons and the window's own closing all end here. The guard makes a repeated call do
// nothing, so the main window is enabled once for each opening.
void SubtitleWindowModel::close() {
  if (!visible_) return;
  ChangeScope scope(*this, kChanged);
  visible_ = false;
  Timer1_.running = false;
  host_.setMainWindowEnabled(true);
}

}  // namespace velmora
