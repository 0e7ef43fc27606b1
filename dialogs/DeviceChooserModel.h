#pragma once

// The device chooser without widgets. Two stages: a row of ten device-kind
// pictures (673 x 163), and after the Archos picture the Archos model page
// (440 x 306): a 401 x 217 viewport over a 3600-pixel strip of eight model
// pictures that scrolls as the mouse moves. A choice goes to the main
// window's device handlers, which store it and apply the profile.
//
// Wiring: the main window's host answers openDeviceChooser(ticked) with
// open(ticked), openArchosModelPage() with showArchosStage(), and
// closeDeviceChooser() with close(). The window binds each picture to the
// entry of the same object name, forwards mouse moves and clicks, and
// follows the state (stage, size, position, pictures, caption, check box).
// Single-threaded: the interface thread.

#include <array>
#include <optional>
#include <string>

#include "app/LanguageTexts.h"
#include "app/MainModel.h"
#include "core/Observable.h"

namespace velmora {

// What the chooser asks of its surroundings.
class DeviceChooserHost {
 public:
  virtual ~DeviceChooserHost() = default;
  // The main window is disabled while the chooser opened by itself at start.
  virtual void setMainWindowEnabled(bool enabled) = 0;
};

// A picture of either stage. Positions are pixels in the window's client
// area (kind pictures) or on the strip (model pictures).
struct ChooserPicture {
  const char* objectName;
  int left;
  int top;
  int size;                 // square
  const char* picture;      // file of the working directory
  const char* pictureOver;  // shown while the mouse is over it
  const char* hoverName;    // in the caption while the mouse is over it
  const char* device;       // the device (or model) it chooses
};

enum class ChooserStage { Kinds, ArchosModels };

class DeviceChooserModel final : public Observable {
 public:
  // The one change bit: the window redraws everything it shows.
  static constexpr unsigned kChanged = 1;
  static constexpr int kKindsWidth = 673, kKindsHeight = 163;
  static constexpr int kModelsWidth = 440, kModelsHeight = 306;
  static constexpr int kCheckBoxTopKinds = 97, kCheckBoxTopModels = 241;
  // Panel2, the viewport, and Panel1, the strip it shows a part of.
  static constexpr int kViewportLeft = 16, kViewportTop = 16;
  static constexpr int kViewportWidth = 401, kViewportHeight = 217;
  static constexpr int kStripWidth = 3600, kStripStartLeft = -264;
  // The main window's title in the Archos edition (program path holding "Archos").
  static constexpr const char* kArchosEditionTitle = "Velmora - Archos edition";

  // The ten kind pictures, left to right, and the eight model pictures.
  static const std::array<ChooserPicture, 10>& kindPictures();
  static const std::array<ChooserPicture, 8>& modelPictures();

  DeviceChooserModel(MainModel& main, DeviceChooserHost& host);

  // ---- opening -----------------------------------------------------------
  // True when the chooser opens by itself at start: no SeenDeviceWarning
  // value is stored and the first argument does not name a settings file
  // (holds ".vlms"). The start-up then arms its 360 ms one-shot timer.
  static bool opensAtStart(SettingsStore& settings, const std::string& firstArgument);
  static constexpr int kStartDelayMs = 360;
  // The start-up timer fired: disables the main window and shows the kind
  // page with the box unticked.
  void openAtStart();
  // Through the main window's device picture: the kind page, the box ticked
  // when `dontShowAgainTicked` (the stored SeenDeviceWarning is 1).
  void open(bool dontShowAgainTicked);
  // Activation. When the program's path holds "Archos" (letter case
  // significant), the main window takes the Archos edition's title and the
  // model page opens at once.
  void FormActivate(const std::string& programPath);
  // The model page (the main window's Archos handler asks for it); centred
  // on a screen of `screenWidth` x `screenHeight` (setScreenSize).
  void showArchosStage();
  void setScreenSize(int width, int height);

  // ---- the user ----------------------------------------------------------
  // The mouse over a kind picture (by index in kindPictures()).
  void kindPictureMouseMove(int index);
  // A kind picture clicked: its device handler of the main window; the
  // chooser closes, except after the Archos picture (model page).
  void kindPictureClick(int index);
  // The mouse over the strip (Panel1MouseMove) at strip position `x`, or
  // over a model picture at `x` in the picture: the strip scrolls.
  void Panel1MouseMove(int x);
  void modelPictureMouseMove(int index, int x);
  // The mouse at `x` in the viewport (Panel2): over a model picture or the
  // strip, whichever is under it.
  void viewportMouseMove(int x, int y);
  // A model clicked: stored and applied by the main window, which closes the chooser.
  void modelPictureClick(int index);
  // "Don't show this message again".
  void setDontShowAgain(bool ticked);
  // Closing (any way): unless the application closes, the box's state is
  // stored in SeenDeviceWarning; the main window is enabled again.
  void close();
  // The interface language's texts of the chooser ([Form11]): the caption
  // it shows when the mouse is over no picture.
  void applyLanguage(const WindowTexts& texts);

  // ---- state -------------------------------------------------------------
  bool visible() const { return visible_; }
  ChooserStage stage() const { return stage_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // Set when the model page centres the window; nullopt: the window's own centring.
  std::optional<int> left() const { return left_; }
  std::optional<int> top() const { return top_; }
  const std::string& caption() const { return caption_; }
  bool dontShowAgain() const { return dontShowAgain_; }
  int checkBoxTop() const { return checkBoxTop_; }
  int stripLeft() const { return stripLeft_; }  // Panel1's left in Panel2
  // The picture under the mouse (its pictureOver is shown), by index in the
  // current stage's table; nullopt when none.
  std::optional<int> hovered() const { return hovered_; }
  // The stage's pictures have been loaded (activation, model page).
  bool kindPicturesLoaded() const { return kindPicturesLoaded_; }
  bool modelPicturesLoaded() const { return modelPicturesLoaded_; }

 private:
  void showKindStage(bool ticked);
  std::string restingCaption() const;
  void hover(int index, const char* name);

  MainModel& main_;
  DeviceChooserHost& host_;

  bool visible_ = false;
  ChooserStage stage_ = ChooserStage::Kinds;
  int width_ = kKindsWidth;
  int height_ = kKindsHeight;
  std::optional<int> left_, top_;
  int screenWidth_ = 0, screenHeight_ = 0;
  std::string caption_;
  std::optional<std::string> languageCaption_;  // [Form11] Caption; Lang_DeviceType without it
  bool dontShowAgain_ = false;
  int checkBoxTop_ = kCheckBoxTopKinds;
  int stripLeft_ = kStripStartLeft;
  std::optional<int> hovered_;
  bool kindPicturesLoaded_ = false;
  bool modelPicturesLoaded_ = false;
};

}  // namespace velmora
