#pragma once

// The preview window without widgets: the source plays inside a picture of
// the device's screen. It opens in one of two modes from the main window:
//   - resize (the main window's "Resize" button): two track bars set the
//     output width and height, arrow buttons narrow the visible part of the
//     screen (the crop), Apply writes VidL, VidH, Crop1, Crop2 back;
//   - cut ("Cut clip"): one button marks the start, then the end of the part
//     to keep, which becomes Coup1 (start) and Coup2 (length).
// Both have a seek bar and playback buttons; the player is driven through
// the Player interface (Core.h runs the real one).
//
// The window binds its controls to controls() by object name, forwards its
// events to the handlers below (named after the control and event), runs a
// QTimer for each timer(), and redraws on every change notification. It
// shows itself while controls().Visible and hides itself when it is
// cleared; closing it by other means calls FormClose(). Its video panel
// Panel1 is a native child whose window id goes to the player (Core's
// outputs) before the first opening; it draws Image11 through
// darkenPixels(). Nothing of the window waits: the player stops and starts
// asynchronously, and the model hears of it through PlayerWindow.
//
// Single-threaded: everything runs on the interface thread.

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/MainModel.h"
#include "core/Dialogs.h"
#include "core/Observable.h"
#include "core/TimerState.h"
#include "preview/Player.h"
#include "preview/PreviewControls.h"
#include "preview/PreviewHost.h"

namespace velmora {

enum class PreviewMode { Resize, Cut };

// What a change notification covers: any control or timer state.
enum PreviewChange : unsigned { kPreviewChanged = 1 };

// The window's timers: SeekTimer (1000 ms) asks the player for its position
// and restarts it when it died; Timer1..Timer4 (100 ms) repeat the arrow
// buttons futureImage2..futureImage5 while held; CloseTimer (100 ms, one
// tick) enables the main window again after the window closed.
enum class PreviewTimer { SeekTimer, Timer1, Timer2, Timer3, Timer4, CloseTimer };
inline constexpr std::array<PreviewTimer, 6> kPreviewTimers = {
    PreviewTimer::SeekTimer, PreviewTimer::Timer1, PreviewTimer::Timer2,
    PreviewTimer::Timer3,    PreviewTimer::Timer4, PreviewTimer::CloseTimer};
// The timer's object name ("SeekTimer", "Timer1" ...).
const char* timerName(PreviewTimer timer);

// The four arrow buttons, by control.
enum class Arrow {
  futureImage2,  // narrow the visible area
  futureImage3,  // widen it
  futureImage4,  // lower it
  futureImage5,  // raise it
};

class PreviewModel final : public Observable, public PlayerWindow {
 public:
  // All three must outlive the model. The model makes itself the player's
  // window.
  PreviewModel(MainModel& main, Player& player, PreviewHost& host, Dialogs& dialogs);
  ~PreviewModel() override;  // stops the player as FormDestroy() does

  PreviewModel(const PreviewModel&) = delete;
  PreviewModel& operator=(const PreviewModel&) = delete;

  // ---- Observation -------------------------------------------------------
  // Listeners (Observable) hear kPreviewChanged once after each handler;
  // nested handlers announce once, when the outermost ends.

  // ---- State -------------------------------------------------------------
  const PreviewControls& controls() const { return controls_; }
  const TimerState& timer(PreviewTimer which) const;
  PreviewMode mode() const { return mode_; }
  int coeff1() const { return coeff1_; }
  int coeff2() const { return coeff2_; }
  int Coefficient() const { return Coefficient_; }  // width/height x 16000 at opening
  int Selection1() const { return Selection1_; }
  int Selection2() const { return Selection2_; }
  int Position() const { return Position_; }  // seconds from the start of the media
  bool Seeking() const { return Seeking_; }
  int timerfois() const { return timerfois_; }
  int LMax() const { return LMax_; }
  int HMax() const { return HMax_; }

  // ---- Opening (the main window's buttons) --------------------------------
  void dxButton6Click();   // "Resize": the resize and crop mode
  void dxButton11Click();  // "Cut clip": the cut mode
  // Stops the current player and plays `files` once it has ended.
  void DoOpen(std::vector<std::string> files);

  // ---- A still of a mode (the help page's picture of the window) ----------
  // Lays the controls out as opening in `mode` would, for the chosen device,
  // the size controls from the current settings, without the player, the
  // main window or showing the window; endStill() puts back what the window
  // held before. Nothing of the main window's settings changes.
  void beginStill(PreviewMode mode);
  void endStill();

  // The interface language changed: the captions this model keeps (the
  // window's caption, the cut mark button's caption and hint) are taken
  // again from the language's texts.
  void applyLanguage();

  // ---- Window events -------------------------------------------------------
  void FormActivate();  // stops the arrow repeats
  void FormClose();     // the window closes (also after Apply, Cancel, the end mark)
  void FormDestroy();
  // The seek track's inner width as the window lays it out.
  void setSeekTrackWidth(int width);

  // ---- Size: track bars, lock, arrows, Maximize ---------------------------
  // The user moved a track bar (1 or 2): the position is kept in range and
  // the bar's rule runs when it changed.
  void setTrackBarPosition(int trackBar, int position);
  void dxCheckbox1Click(bool ticked);  // "Maintain aspect ratio"
  void arrowMouseDown(Arrow arrow);
  void arrowMouseUp(Arrow arrow);
  void dxButton4Click();  // Maximize video

  // ---- Apply, Cancel, cut mark ------------------------------------------------
  void dxButton1Click();  // Apply
  void dxButton3Click();  // Cancel
  void dxButton2Click();  // mark the beginning, then the end

  // ---- Seek bar and playback -------------------------------------------------
  // x: pixels from the seek track's left edge.
  void SeekBarFrameMouseDown(int x);
  void SeekBarSliderMouseDown(int x);
  void SeekBarSliderMouseMove(int x);
  void SeekBarSliderMouseUp();
  void futureImage1Click();   // back 8 s
  void futureImage12Click();  // forward 8 s
  void futureImage7Click();   // pause
  void futureImage8Click();   // play
  void futureImage6Click();   // one frame
  void QueryPosition();

  // ---- Timers ------------------------------------------------------------
  void timerTick(PreviewTimer which);

  // ---- PlayerWindow --------------------------------------------------------
  PlayerSettings playerSettings() override;
  std::string sourceFile() override;
  int mediaDuration() override;
  int mediaTimeShift() override;
  void setMediaTimeShift(int seconds) override;
  void SetupStart() override;
  void SetupPlay() override;
  void SetupStop() override;
  void UpdateSeekBar() override;
  void setPosition(int seconds) override;

 private:
  void open(PreviewMode mode);
  void SetupForm12();
  void placeDevicePicture();
  void setLayout(int seekTrackTop, int buttonsTop, int windowHeight);
  std::pair<int, int> sourceSize() const;
  std::vector<std::string> mediaFiles() const;
  void setTrackBarMaxima();
  void setTrackBarsFromScaleSize();
  bool moveTrackBar(int trackBar, int position);
  void trackBarChanged(int trackBar);
  void updateSizeLabel(int trackBar);
  void placeOverlay();
  void arrowStep(Arrow arrow);
  void arrowTick(Arrow arrow);
  void stopArrows();
  void askPosition();
  void togglePause();
  void seekToSliderPlace(int left);
  void closeWindow();
  TimerState& timerState(PreviewTimer which);

  MainModel& main_;
  Player& player_;
  PreviewHost& host_;
  Dialogs& dialogs_;
  PreviewControls controls_;
  std::array<TimerState, kPreviewTimers.size()> timers_{};
  PreviewMode mode_ = PreviewMode::Resize;

  int LMax_ = 320;
  int HMax_ = 240;
  int coeff1_ = 1000;
  int coeff2_ = 1000;
  int Coefficient_ = 16000;
  int Selection1_ = 0;
  int Selection2_ = 0;
  int Position_ = 0;
  bool Seeking_ = false;
  int SeekMouseX_ = 0;
  int SeekBaseX_ = 0;
  int timerfois_ = 0;
  bool waitingForEndMark_ = false;
  // DoOpen asked for a start while the previous player was still ending.
  bool startWhenStopped_ = false;

  // What a still replaced, put back by endStill().
  struct Held {
    PreviewControls controls;
    PreviewMode mode;
    int LMax, HMax, coeff1, coeff2, Coefficient, Selection1, Position;
    bool waitingForEndMark;
  };
  std::optional<Held> beforeStill_;
};

}  // namespace velmora
