/*
 * Turns mouse and window events into changes of a few plain fields, which the window reads back
 * after a kChanged notice. A click goes by index through a table to main_, whose handler may come
 * back into showArchosStage() or close() before it returns; the callers therefore test stage_ or
 * visible_ afterwards and do only what is still undone. Scrolling works in strip coordinates, so
 * viewport positions are converted first. setScreenSize() has to run before the model page opens,
 * since the centring uses its values.
 */
#include "dialogs/DeviceChooserModel.h"

#include "core/LangTexts.h"

namespace velmora {
namespace {

constexpr int kKindTop = 16;
constexpr int kKindSize = 60;
constexpr int kModelTop = 7;
constexpr int kModelSize = 200;

// The main window's handler behind each kind picture, in kindPictures() order.
using DeviceHandler = void (MainModel::*)();
// Matched to kindPictures() by position alone. The click's range check looks at the picture table,
// so a picture added there needs its handler here at the same index.
constexpr DeviceHandler kKindHandlers[] = {
    &MainModel::futureImage3Click,   // Smartphone
    &MainModel::futureImage1Click,   // PDA
    &MainModel::futureImage7Click,   // Palm Tungsten
    &MainModel::futureImage8Click,   // PC
    &MainModel::futureImage2Click,   // VGA (e800)
    &MainModel::futureImage9Click,   // Archos: the model page
    &MainModel::futureImage12Click,  // iRiver H340
    &MainModel::futureImage13Click,  // iRiver PMP100
    &MainModel::futureImage16Click,  // HomeCinema
    &MainModel::futureImage14Click,  // High Definition TV
};
// Index of the Archos entry in both kind tables; it has to move with that entry if they are
// reordered.
constexpr int kArchosKind = 5;

}  // namespace

// Built on the first call and kept, so the returned reference stays valid. The pictures stand 64
// pixels apart, 60 wide with a gap of 4: the last one starts at 16 + 9 * 64 = 592 and ends at 652,
// within the 673 of the window.
const std::array<ChooserPicture, 10>& DeviceChooserModel::kindPictures() {
  static const std::array<ChooserPicture, 10> pictures = {{
      {"futureImage3", 16, kKindTop, kKindSize, "Smartphone.bmp", "Smartphone_over.bmp",
       "Smartphone", "Smartphone"},
      {"futureImage1", 80, kKindTop, kKindSize, "PDA_normal.bmp", "PDA_normal_over.bmp", "PDA",
       "PDA"},
      {"futureImage7", 144, kKindTop, kKindSize, "Palm.bmp", "Palm_over.bmp", "Palm Tungsten",
       "Palm Tungsten"},
      {"futureImage8", 208, kKindTop, kKindSize, "Screen.bmp", "Screen_over.bmp", "PC", "PC"},
      {"futureImage2", 272, kKindTop, kKindSize, "VGA.bmp", "VGA_over.bmp", "VGA (E800)",
       "VGA (e800)"},
      {"futureImage9", 336, kKindTop, kKindSize, "Archos.bmp", "Archos_over.bmp", "Archos",
       "Archos"},
      {"futureImage12", 400, kKindTop, kKindSize, "H340.bmp", "H340_over.bmp", "iRiver H340",
       "iRiver H340"},
      {"futureImage13", 464, kKindTop, kKindSize, "PMP.bmp", "PMP_over.bmp", "iRiver PMP100",
       "iRiver PMP100"},
      {"futureImage16", 528, kKindTop, kKindSize, "HomeCinema.bmp", "HomeCinema_over.bmp",
       "HomeCinema", "HomeCinema"},
      {"futureImage17", 592, kKindTop, kKindSize, "HighDefinitionTV.bmp",
       "HighDefinitionTV_over.bmp", "High Definition TV", "High Definition TV"},
  }};
  return pictures;
}

// Positions are on the strip, 232 pixels apart from 288 on; the last picture ends at 2112. The
// device text is what modelPictureClick() passes to the main window, so it is more than a label.
const std::array<ChooserPicture, 8>& DeviceChooserModel::modelPictures() {
  static const std::array<ChooserPicture, 8> pictures = {{
      {"futureImage5", 288, kModelTop, kModelSize, "AV300.bmp", "AV300_over.bmp",
       "Archos AV100/AV300 series", "Archos AV100/AV300 series"},
      {"futureImage6", 520, kModelTop, kModelSize, "AV400.bmp", "AV400_over.bmp",
       "Archos AV400/PMA400 series", "Archos AV400/PMA400 series"},
      {"futureImage11", 752, kModelTop, kModelSize, "Gmini400.bmp", "Gmini400_over.bmp",
       "Archos Gmini400", "Archos Gmini400"},
      {"futureImage14", 984, kModelTop, kModelSize, "AV500.bmp", "AV500_over.bmp",
       "Archos AV500/Gmini500 series", "Archos AV500/Gmini500 series"},
      {"futureImage15", 1216, kModelTop, kModelSize, "AV700.bmp", "AV700_over.bmp",
       "Archos AV700 series", "Archos AV700 series"},
      {"futureImage18", 1448, kModelTop, kModelSize, "A404.bmp", "A404_over.bmp",
       "Archos 404 series", "Archos 404 series"},
      {"futureImage19", 1680, kModelTop, kModelSize, "A504.bmp", "A504_over.bmp",
       "Archos 504 series", "Archos 504 series"},
      {"futureImage20", 1912, kModelTop, kModelSize, "A604.bmp", "A604_over.bmp",
       "Archos 604 series", "Archos 604 series"},
  }};
  return pictures;
}

DeviceChooserModel::DeviceChooserModel(MainModel& main, DeviceChooserHost& host)
    : main_(main), host_(host), caption_(Lang("Lang_DeviceType")) {}

bool DeviceChooserModel::opensAtStart(SettingsStore& settings, const std::string& firstArgument) {
  // Only the presence of the stored value counts here, not whether it is 0 or 1. The extension is
  // looked for anywhere in the argument, in lower case only.
  return !settings.SeenDeviceWarningExists() && firstArgument.find(".vlms") == std::string::npos;
}

void DeviceChooserModel::openAtStart() {
  ChangeScope scope(*this, kChanged);
  host_.setMainWindowEnabled(false);
  showKindStage(false);
}

void DeviceChooserModel::open(bool dontShowAgainTicked) {
  ChangeScope scope(*this, kChanged);
  showKindStage(dontShowAgainTicked);
}

void DeviceChooserModel::showKindStage(bool ticked) {
  stage_ = ChooserStage::Kinds;
  width_ = kKindsWidth;
  height_ = kKindsHeight;
  // Clears the position a model page may have set earlier, which gives the centring back to the
  // window.
  left_.reset();
  top_.reset();
  checkBoxTop_ = kCheckBoxTopKinds;
  dontShowAgain_ = ticked;
  caption_ = restingCaption();
  hovered_.reset();
  visible_ = true;
}

std::string DeviceChooserModel::restingCaption() const {
  // The fallback is looked up at each call, so it follows the texts loaded at that moment.
  return languageCaption_.value_or(Lang("Lang_DeviceType"));
}

void DeviceChooserModel::applyLanguage(const WindowTexts& texts) {
  ChangeScope scope(*this, kChanged);
  languageCaption_ = texts.caption;
  // A caption naming the picture under the mouse is left alone; the new resting text is stored and
  // used later.
  if (!hovered_) caption_ = restingCaption();
}

void DeviceChooserModel::FormActivate(const std::string& programPath) {
  ChangeScope scope(*this, kChanged);
  kindPicturesLoaded_ = true;
  if (programPath.find("Archos") == std::string::npos) return;
  main_.edit().controls().Caption = kArchosEditionTitle;
  // The same handler a click on the Archos picture runs.
  main_.futureImage9Click();
  // The main window's host normally brings the model page up itself.
  if (stage_ != ChooserStage::ArchosModels) showArchosStage();
}

void DeviceChooserModel::setScreenSize(int width, int height) {
  screenWidth_ = width;
  screenHeight_ = height;
}

void DeviceChooserModel::showArchosStage() {
  ChangeScope scope(*this, kChanged);
  stage_ = ChooserStage::ArchosModels;
  checkBoxTop_ = kCheckBoxTopModels;
  stripLeft_ = kStripStartLeft;
  modelPicturesLoaded_ = true;
  width_ = kModelsWidth;
  height_ = kModelsHeight;
  // On a 1024 x 768 screen this gives 292 and 231. With the initial screen size of 0 x 0 it would
  // give -220 and -153.
  left_ = (screenWidth_ - kModelsWidth) / 2;
  top_ = (screenHeight_ - kModelsHeight) / 2;
  // The index referred to the kind table; kept, it would point at an unrelated model picture. The
  // check box state is not touched, so a tick made on the first page carries over.
  hovered_.reset();
  visible_ = true;
}

void DeviceChooserModel::hover(int index, const char* name) {
  hovered_ = index;
  caption_ = Lang("Lang_DeviceType") + " " + name;
}

void DeviceChooserModel::kindPictureMouseMove(int index) {
  if (index < 0 || index >= static_cast<int>(kindPictures().size())) return;
  ChangeScope scope(*this, kChanged);
  hover(index, kindPictures()[index].hoverName);
}

void DeviceChooserModel::kindPictureClick(int index) {
  if (index < 0 || index >= static_cast<int>(kindPictures().size())) return;
  ChangeScope scope(*this, kChanged);
  (main_.*kKindHandlers[index])();
  if (index == kArchosKind) {
    // A second call would be more than a repeat: it would put the strip back to its start
    // position.
    if (stage_ != ChooserStage::ArchosModels) showArchosStage();
    return;
  }
  close();
}

void DeviceChooserModel::Panel1MouseMove(int x) {
  ChangeScope scope(*this, kChanged);
  // Multiplies before dividing, as 6 / 7 alone is 0 in integers. Position 464 gives 2784 / 7 =
  // 397, so the strip's left becomes -397.
  stripLeft_ = -(x * 6 / 7);
}

void DeviceChooserModel::modelPictureMouseMove(int index, int x) {
  if (index < 0 || index >= static_cast<int>(modelPictures().size())) return;
  ChangeScope scope(*this, kChanged);
  const ChooserPicture& picture = modelPictures()[index];
  hover(index, picture.hoverName);
  // Adding the picture's left turns the position back into a strip position, so scrolling is the
  // same over a picture as between pictures.
  Panel1MouseMove(x + picture.left);
}

void DeviceChooserModel::viewportMouseMove(int x, int y) {
  // The strip's left is zero or negative in normal use, so subtracting it adds the hidden part. At
  // the start, x = 200 gives 464, which lies in the first picture (288 to 487) at 176. Each move
  // shifts the strip and so the next conversion; with the mouse held near x the strip position
  // settles around 7 * x.
  const int stripX = x - stripLeft_;
  const auto& pictures = modelPictures();
  for (int i = 0; i < static_cast<int>(pictures.size()); ++i) {
    const ChooserPicture& p = pictures[i];
    if (stripX >= p.left && stripX < p.left + p.size && y >= p.top && y < p.top + p.size) {
      modelPictureMouseMove(i, stripX - p.left);
      return;
    }
  }
  Panel1MouseMove(stripX);
}

void DeviceChooserModel::modelPictureClick(int index) {
  if (index < 0 || index >= static_cast<int>(modelPictures().size())) return;
  ChangeScope scope(*this, kChanged);
  main_.setArchosScreen(0);
  main_.chooseArchosModel(modelPictures()[index].device);
  // The main window's host normally closes the chooser itself.
  if (visible_) close();
}

void DeviceChooserModel::setDontShowAgain(bool ticked) {
  ChangeScope scope(*this, kChanged);
  dontShowAgain_ = ticked;
}

void DeviceChooserModel::close() {
  // Makes a repeated close harmless: the tick is stored and the main window enabled once per
  // opening. visible_ is cleared before those calls, so a close() arriving during them returns at
  // once.
  if (!visible_) return;
  ChangeScope scope(*this, kChanged);
  visible_ = false;
  hovered_.reset();
  // The main window's caption serves as the sign that the application is closing, so this text has
  // to match the one set there.
  if (main_.controls().Caption != "Fermer")
    main_.settingsStore().setSeenDeviceWarning(dontShowAgain_);
  // Done whichever way the chooser was opened, although only openAtStart() disables the main
  // window.
  host_.setMainWindowEnabled(true);
}

}  // namespace velmora
