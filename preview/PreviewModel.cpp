// The preview window's opening, closing, player, playback and cut marks.
// The size controls are in PreviewModelSize.cpp.

#include "preview/PreviewModel.h"

#include <algorithm>

#include "core/DeviceProfiles.h"
#include "core/LangTexts.h"
#include "core/Sarouk.h"
#include "core/SourceNames.h"
#include "core/Text.h"
#include "media/CaseBlindFiles.h"
#include "preview/PreviewSizing.h"

namespace velmora {
namespace {

constexpr int kSeekTimerMs = 1000;
constexpr int kArrowRepeatMs = 100;
// How long the main window stays disabled after the preview has been hidden.
constexpr int kCloseDelayMs = 100;
constexpr int kSliderWidth = 12;  // the seek slider, pixels
// The main window's caption while the application closes.
constexpr const char* kClosingCaption = "Fermer";

}  // namespace

const char* timerName(PreviewTimer timer) {
  switch (timer) {
    case PreviewTimer::SeekTimer:
      return "SeekTimer";
    case PreviewTimer::Timer1:
      return "Timer1";
    case PreviewTimer::Timer2:
      return "Timer2";
    case PreviewTimer::Timer3:
      return "Timer3";
    case PreviewTimer::Timer4:
      return "Timer4";
    case PreviewTimer::CloseTimer:
      return "CloseTimer";
  }
  // Reached just for a value outside the enumeration; the switch has no default, so a compiler can
  // point out a timer added without a name.
  return "";
}

PreviewModel::PreviewModel(MainModel& main, Player& player, PreviewHost& host, Dialogs& dialogs)
    : main_(main), player_(player), host_(host), dialogs_(dialogs) {
  timerState(PreviewTimer::SeekTimer).intervalMs = kSeekTimerMs;
  for (PreviewTimer arrow :
       {PreviewTimer::Timer1, PreviewTimer::Timer2, PreviewTimer::Timer3, PreviewTimer::Timer4})
    timerState(arrow).intervalMs = kArrowRepeatMs;
  timerState(PreviewTimer::CloseTimer).intervalMs = kCloseDelayMs;
  controls_.dxButton3.top = 600;
  // The player holds this pointer until the destructor takes it back. The destructor also calls
  // ForceStop(), so the player must outlive the model.
  player_.setWindow(this);
}

PreviewModel::~PreviewModel() {
  // As FormDestroy(), without announcing anything to a window going away.
  timerState(PreviewTimer::SeekTimer).running = false;
  startWhenStopped_ = false;
  player_.ForceStop();
  // The player's end is reported later, from the event loop. With the window cleared it no longer
  // reaches a destroyed model.
  player_.setWindow(nullptr);
}

// ---- Timers ---------------------------------------------------------------

const TimerState& PreviewModel::timer(PreviewTimer which) const {
  return timers_[static_cast<size_t>(which)];
}

TimerState& PreviewModel::timerState(PreviewTimer which) {
  return timers_[static_cast<size_t>(which)];
}

// ---- Opening --------------------------------------------------------------

void PreviewModel::dxButton6Click() { open(PreviewMode::Resize); }

void PreviewModel::dxButton11Click() { open(PreviewMode::Cut); }

// Sets the window up for the mode and then loads the source. The mode is stored after the check
// for an empty source, so a refused opening leaves the earlier mode in place.
void PreviewModel::open(PreviewMode mode) {
  ChangeScope scope(*this, kPreviewChanged);
  controls_.dxButton4.visible = mode == PreviewMode::Resize;
  const std::string& source = main_.settings().Edit1;
  if (source.empty()) {
    dialogs_.showMessage(Lang("Lang_EmptyField"));
    return;
  }
  mode_ = mode;
  SetupForm12();
  controls_.Visible = true;
  // A preview closed a moment ago may still have its delay running; that tick would enable the
  // main window while the preview is open again.
  timerState(PreviewTimer::CloseTimer).running = false;
  host_.setMainWindowEnabled(false);
  // A path of one or two characters, such as "C:", shows the window but loads nothing.
  if (source.size() <= 2) return;
  setTrackBarMaxima();
  setTrackBarsFromScaleSize();
  DoOpen(mediaFiles());
}

// Lays the window out for a mode without loading a source. SetupForm12() overwrites the cut mark,
// the position and the picture's sizes, so these are held along with the controls for endStill()
// to put back.
void PreviewModel::beginStill(PreviewMode mode) {
  ChangeScope scope(*this, kPreviewChanged);
  // Held at the first of several calls, so endStill() returns to the state before all of them and
  // not to an earlier still.
  if (!beforeStill_)
    beforeStill_ = Held{controls_, mode_,        LMax_,       HMax_,     coeff1_,
                        coeff2_,   Coefficient_, Selection1_, Position_, waitingForEndMark_};
  mode_ = mode;
  controls_.dxButton4.visible = mode == PreviewMode::Resize;
  SetupForm12();
  setTrackBarMaxima();
  setTrackBarsFromScaleSize();
}

void PreviewModel::endStill() {
  ChangeScope scope(*this, kPreviewChanged);
  if (!beforeStill_) return;
  // A member that the still's setup changes must be part of Held and be copied back here, or it
  // keeps the still's value afterwards.
  const Held& held = *beforeStill_;
  controls_ = held.controls;
  mode_ = held.mode;
  LMax_ = held.LMax;
  HMax_ = held.HMax;
  coeff1_ = held.coeff1;
  coeff2_ = held.coeff2;
  Coefficient_ = held.Coefficient;
  Selection1_ = held.Selection1;
  Position_ = held.Position;
  waitingForEndMark_ = held.waitingForEndMark;
  // Comes last because held refers to the contents of beforeStill_.
  beforeStill_.reset();
}

// Renews the texts for the current mode without resetting anything else. A language change between
// the two cut marks therefore leaves the button asking for the end mark.
void PreviewModel::applyLanguage() {
  ChangeScope scope(*this, kPreviewChanged);
  if (mode_ == PreviewMode::Resize) {
    controls_.Caption = Lang("Lang_ResizeVideo");
    return;
  }
  controls_.Caption = Lang("Lang_CuttingVideo");
  controls_.dxButton2.caption = Lang(waitingForEndMark_ ? "Lang_MarkEnding" : "Lang_MarkBegining");
  controls_.dxButton2.hint =
      Lang(waitingForEndMark_ ? "Lang_DeleteVideoAfterMark" : "Lang_DeleteVideoBeforeMark");
}

// Brings the controls to the state of a newly opened window. It reads mode_, so callers set that
// first. A cut begun earlier is forgotten, and a selection band at -1 is left alone by
// UpdateSeekBar() until a beginning is marked.
void PreviewModel::SetupForm12() {
  controls_.Top = 0;
  controls_.Panel5Left = -1;
  controls_.Panel5Width = -1;
  Selection1_ = 0;
  // Needed before placeDevicePicture() below, which passes both limits on to choose and place the
  // picture.
  const PictureSize largest = maximumSize(main_.Device(), main_.ArchosScreen());
  LMax_ = largest.width;
  HMax_ = largest.height;

  const bool resize = mode_ == PreviewMode::Resize;
  for (PreviewButton* arrow : {&controls_.futureImage2, &controls_.futureImage3,
                               &controls_.futureImage4, &controls_.futureImage5})
    arrow->visible = resize;
  controls_.dxButton1.visible = resize;
  controls_.TrackBar1.visible = resize;
  controls_.TrackBar2.visible = resize;
  controls_.Label1.visible = resize;
  controls_.Label2.visible = resize;
  controls_.Panel3Visible = resize;
  controls_.dxCheckbox1Visible = resize;
  controls_.dxButton2.visible = !resize;
  waitingForEndMark_ = false;
  if (resize) {
    controls_.Caption = Lang("Lang_ResizeVideo");
  } else {
    controls_.Caption = Lang("Lang_CuttingVideo");
    controls_.dxButton2.caption = Lang("Lang_MarkBegining");
    controls_.dxButton2.hint = Lang("Lang_DeleteVideoBeforeMark");
  }
  // The PC's picture is the tallest: its controls stay below it in both modes.
  if (resize || normalizeDevice(main_.Device()) == "PC")
    setLayout(559, 600, 685);
  else
    setLayout(479, 520, 605);

  controls_.Label8.text = Sar_SecondsToString(0);
  // A mark made before the player's first answer therefore takes second 0.
  Position_ = 0;
  placeDevicePicture();
}

// Moves the controls whose height depends on the layout. With 559, 600 and 685 the playback
// buttons go to 561, the time label to 560, the mark and Cancel buttons to 600, and the window
// becomes 685 high.
void PreviewModel::setLayout(int seekTrackTop, int buttonsTop, int windowHeight) {
  controls_.SeekBarFrameTop = seekTrackTop;
  for (PreviewButton* button :
       {&controls_.futureImage1, &controls_.futureImage12, &controls_.futureImage6,
        &controls_.futureImage7, &controls_.futureImage8})
    button->top = seekTrackTop + 2;
  controls_.Label8.top = seekTrackTop + 1;
  controls_.dxButton2.top = buttonsTop;
  controls_.dxButton3.top = buttonsTop;
  controls_.Height = windowHeight;
}

void PreviewModel::placeDevicePicture() {
  const DevicePicture device = devicePicture(main_.Device(), main_.ArchosScreen(), LMax_, HMax_);
  controls_.Image1 = {.picture = device.picture,
                      .left = device.pictureLeft,
                      .top = device.pictureTop,
                      .darkened = false};
  controls_.Image11.picture = device.picture;
  controls_.Panel2 = device.screen;
  // Panel4 and Panel1 are placed relative to their parents, so both begin at 0, 0 with the
  // screen's size: the video fills the device's screen until the size controls change it.
  controls_.Panel4 = {0, 0, device.screen.width, device.screen.height};
  controls_.Panel1 = controls_.Panel4;
  coeff1_ = device.coeff1;
  coeff2_ = device.coeff2;
  placeOverlay();
}

std::pair<int, int> PreviewModel::sourceSize() const {
  // A source whose size is unknown or broken is shown as the device's own
  // size, so the size arithmetic never divides by zero.
  const auto width = parseWholeNumber(main_.VidInfo().dsMediaVideoWidth);
  const auto height = parseWholeNumber(main_.VidInfo().dsMediaVideoHeight);
  // One bad value replaces both, since a width from the source with a height from the device would
  // give a false shape. The upper limit also keeps the casts below within an int.
  if (!width || !height || *width <= 0 || *height <= 0 || *width > 100000 || *height > 100000)
    return {LMax_, HMax_};
  return {static_cast<int>(*width), static_cast<int>(*height)};
}

std::vector<std::string> PreviewModel::mediaFiles() const {
  const JobSettings& s = main_.settings();
  // Cutting works on the source file alone, even for a DVD; the whole title set is played for
  // resizing.
  if (mode_ != PreviewMode::Resize || !s.modeDVD) return {s.Edit1};
  // Every part of the title set, under its name on disk.
  std::vector<std::string> parts;
  for (int i = 1; i <= s.nbVobs; ++i) {
    const std::string stored = vobPartName(s.fich_vob, i);
    const std::string onDisk = findFileIgnoringCase(stored);
    // A part that is not found stays in the list under its stored name, so the parts keep their
    // number and order.
    parts.push_back(onDisk.empty() ? stored : onDisk);
  }
  // With a part count of 0 the source itself is played, so the player still has a file.
  if (parts.empty()) parts.push_back(s.Edit1);
  return parts;
}

// Replaces what is being played. ForceStop() returns before the player has ended, and Start() does
// nothing while one runs. In that case the new list is set now and startWhenStopped_ leaves the
// start to SetupStop().
void PreviewModel::DoOpen(std::vector<std::string> files) {
  ChangeScope scope(*this, kPreviewChanged);
  player_.ForceStop();
  player_.setMediaURL(std::move(files));
  if (player_.Running())
    startWhenStopped_ = true;
  else
    player_.Start();
}

// ---- Closing --------------------------------------------------------------

void PreviewModel::closeWindow() { FormClose(); }

// Hides the preview and stops its player. The main window is enabled later, by the tick of
// CloseTimer. The test of Visible makes a second call do nothing, so the delay is not begun again.
void PreviewModel::FormClose() {
  ChangeScope scope(*this, kPreviewChanged);
  if (!controls_.Visible) return;
  controls_.Visible = false;
  stopArrows();
  // Left set, it would make SetupStop() start the player again once the stop below takes effect.
  startWhenStopped_ = false;
  // While the application closes, neither the stop nor the delayed enabling of the main window is
  // begun here.
  if (main_.controls().Caption == kClosingCaption) return;
  timerState(PreviewTimer::SeekTimer).running = false;
  player_.ForceStop();
  timerState(PreviewTimer::CloseTimer).running = true;
}

// Stops the poll and the player as closing does, but leaves Visible as it is and begins no delay,
// so the main window is not enabled from here.
void PreviewModel::FormDestroy() {
  ChangeScope scope(*this, kPreviewChanged);
  timerState(PreviewTimer::SeekTimer).running = false;
  startWhenStopped_ = false;
  player_.ForceStop();
}

void PreviewModel::FormActivate() {
  ChangeScope scope(*this, kPreviewChanged);
  stopArrows();
}

void PreviewModel::setSeekTrackWidth(int width) {
  ChangeScope scope(*this, kPreviewChanged);
  controls_.SeekBarFrameWidth = width;
}

// ---- Timers ---------------------------------------------------------------

void PreviewModel::timerTick(PreviewTimer which) {
  ChangeScope scope(*this, kPreviewChanged);
  // Drops a tick that arrives after its timer was stopped, for example one already under way when
  // FormClose() ran.
  if (!timer(which).running) return;
  switch (which) {
    case PreviewTimer::SeekTimer:
      // Behind another window the file plays on, but the slider and the time stand still until the
      // preview is in front again.
      if (host_.isForegroundWindow()) QueryPosition();
      // SetupStop() leaves this timer running, so a file that has played to its end is started
      // again at the next tick.
      if (!player_.Running()) player_.Start();
      controls_.futureImage7.visible = true;
      controls_.futureImage8.visible = false;
      return;
    case PreviewTimer::Timer1:
      return arrowTick(Arrow::futureImage2);
    case PreviewTimer::Timer2:
      return arrowTick(Arrow::futureImage3);
    case PreviewTimer::Timer3:
      return arrowTick(Arrow::futureImage4);
    case PreviewTimer::Timer4:
      return arrowTick(Arrow::futureImage5);
    case PreviewTimer::CloseTimer:
      // A single shot: the timer stops itself, then the main window, disabled since open(), can be
      // used again.
      timerState(PreviewTimer::CloseTimer).running = false;
      host_.setMainWindowEnabled(true);
      return;
  }
}

// ---- The player's news ----------------------------------------------------

PlayerSettings PreviewModel::playerSettings() {
  const JobSettings& s = main_.settings();
  return {.volume = main_.slider(Slider::ScrollBar5).position,
          .normalize = s.switches.normalize,
          .live = s.switches.live,
          .audioTrack = s.nb_audio,
          .noSound = s.switches.noAudio};
}

std::string PreviewModel::sourceFile() { return main_.settings().Edit1; }

int PreviewModel::mediaDuration() { return main_.VidInfo().dsMediaDuration; }

int PreviewModel::mediaTimeShift() { return main_.VidInfo().dsMediaTimeShift; }

// The main window does not show the time shift: nothing to announce.
void PreviewModel::setMediaTimeShift(int seconds) {
  main_.edit(0).VidInfo().dsMediaTimeShift = seconds;
}

void PreviewModel::SetupStart() {
  ChangeScope scope(*this, kPreviewChanged);
  controls_.SeekBarSliderVisible = true;
  // Matches the player's percentage, which is 0 after a start.
  controls_.SeekBarSliderLeft = 0;
  // The first tick comes an interval later; from then on this timer asks for the position and
  // restarts a player that has ended.
  timerState(PreviewTimer::SeekTimer).running = true;
  controls_.futureImage7.enabled = true;
  controls_.futureImage7.down = false;
}

// Gives up a drag that was under way when playback began, so the slider follows the new playback.
void PreviewModel::SetupPlay() {
  ChangeScope scope(*this, kPreviewChanged);
  Seeking_ = false;
}

void PreviewModel::SetupStop() {
  ChangeScope scope(*this, kPreviewChanged);
  controls_.SeekBarSliderVisible = false;
  controls_.futureImage7.enabled = false;
  controls_.futureImage7.down = false;
  if (startWhenStopped_) {
    // Cleared before the start, so the end of the new playback does not count as another waiting
    // start.
    startWhenStopped_ = false;
    player_.Start();
  }
}

void PreviewModel::UpdateSeekBar() {
  ChangeScope scope(*this, kPreviewChanged);
  const int percent = player_.PercentPos();
  const int track = controls_.SeekBarFrameWidth;
  // On a track of 600 pixels, 50 percent puts the slider's left edge at (600 - 12) * 50 / 100 =
  // 294, and 100 percent still keeps the slider inside. During a drag the mouse alone moves it.
  if (!Seeking_) controls_.SeekBarSliderLeft = (track - kSliderWidth) * percent / 100;
  // The band reaches from the beginning mark to the current place. With the mark at 150 on a track
  // of 600, 50 percent gives a width of 150; a place before the mark gives 0 and not a negative
  // width.
  if (controls_.Panel5Left >= 0)
    controls_.Panel5Width = std::max(0, track * percent / 100 - controls_.Panel5Left);
}

// The cut marks take their seconds from Position_, so a mark is as recent as the player's last
// answer, not as the click.
void PreviewModel::setPosition(int seconds) {
  ChangeScope scope(*this, kPreviewChanged);
  Position_ = seconds;
  controls_.Label8.text = Sar_SecondsToString(seconds);
}

// ---- Seek bar and playback ------------------------------------------------

void PreviewModel::QueryPosition() {
  ChangeScope scope(*this, kPreviewChanged);
  askPosition();
  controls_.futureImage7.down = false;
  // After a seek made while paused this takes the poll up again, and its next tick swaps the play
  // button for the pause button.
  timerState(PreviewTimer::SeekTimer).running = true;
}

// Asks for both values because the source decides which of them gives the seconds. The prefix
// keeps a paused player on its frame. The answers come later through the event loop, so
// PercentPos() and Position_ still hold the old values when this returns.
void PreviewModel::askPosition() {
  player_.SendCommand(std::string(kKeepPaused) + "get_percent_pos");
  player_.SendCommand(std::string(kKeepPaused) + "get_time_pos");
}

// The closing 1 tells the player that the number is a percentage of the file; without it, as in
// "seek -8", the number is a step in seconds.
void PreviewModel::seekToSliderPlace(int left) {
  const int range = controls_.SeekBarFrameWidth - kSliderWidth;
  // A track no wider than the slider has no places to seek to, and the range is the divisor below.
  if (range <= 0) return;
  // Rounded to the nearest percent; a place left of the track gives a
  // negative percentage, which the player takes as the start.
  player_.SendCommand("seek " + std::to_string((left * 100 + 50) / range) + " 1");
  QueryPosition();
}

void PreviewModel::SeekBarFrameMouseDown(int x) {
  ChangeScope scope(*this, kPreviewChanged);
  if (!controls_.SeekBarSliderVisible) return;
  // Takes off half the slider's width so that its middle lands under the mouse: a click at 300
  // asks for the left edge 294.
  seekToSliderPlace(x - kSliderWidth / 2);
}

void PreviewModel::SeekBarSliderMouseDown(int x) {
  ChangeScope scope(*this, kPreviewChanged);
  // From here UpdateSeekBar() leaves the slider alone, or the answers to the poll would pull it
  // from under the mouse.
  Seeking_ = true;
  controls_.SeekBarSliderDown = true;
  SeekMouseX_ = x;
  SeekBaseX_ = controls_.SeekBarSliderLeft;
}

void PreviewModel::SeekBarSliderMouseMove(int x) {
  ChangeScope scope(*this, kPreviewChanged);
  if (!Seeking_) return;
  const int range = std::max(0, controls_.SeekBarFrameWidth - kSliderWidth);
  // Worked out from the start of the drag, not from the last move, so a mouse that ran past the
  // end finds the slider again on its way back. A slider at 100 taken at 5 stands at 140 when the
  // mouse is at 45. This needs an x that does not shift with the slider.
  controls_.SeekBarSliderLeft = std::clamp(SeekBaseX_ + x - SeekMouseX_, 0, range);
}

void PreviewModel::SeekBarSliderMouseUp() {
  ChangeScope scope(*this, kPreviewChanged);
  if (!Seeking_) return;
  // Cleared before the seek, so the answers that follow can move the slider.
  Seeking_ = false;
  controls_.SeekBarSliderDown = false;
  seekToSliderPlace(controls_.SeekBarSliderLeft);
}

void PreviewModel::futureImage1Click() {
  ChangeScope scope(*this, kPreviewChanged);
  player_.SendCommand("seek -8");
  // The seek command has no pausing prefix, so it ends a pause; the poll has to run again with it.
  timerState(PreviewTimer::SeekTimer).running = true;
}

void PreviewModel::futureImage12Click() {
  ChangeScope scope(*this, kPreviewChanged);
  player_.SendCommand("seek 8");
  timerState(PreviewTimer::SeekTimer).running = true;
}

void PreviewModel::futureImage7Click() {
  ChangeScope scope(*this, kPreviewChanged);
  controls_.futureImage7.visible = false;
  controls_.futureImage8.visible = true;
  togglePause();
}

void PreviewModel::futureImage8Click() {
  ChangeScope scope(*this, kPreviewChanged);
  controls_.futureImage8.visible = false;
  controls_.futureImage7.visible = true;
  togglePause();
}

void PreviewModel::togglePause() {
  TimerState& seek = timerState(PreviewTimer::SeekTimer);
  // With no player there is nothing to pause. Running the poll makes its next tick start the
  // player on the same files.
  if (!player_.Running()) {
    controls_.futureImage7.down = false;
    seek.running = true;
    return;
  }
  player_.SendCommand("pause");
  // "pause" is itself a toggle in the player, so both sides are flipped together. After a frame
  // step the poll is already stopped, and the play button sets it going again.
  seek.running = !seek.running;
  // The poll stops while paused: the position must be that of the picture
  // shown, which a cut mark takes.
  askPosition();
}

void PreviewModel::futureImage6Click() {
  ChangeScope scope(*this, kPreviewChanged);
  // Stopped because a step leaves the player paused, while a tick would bring the pause button
  // back.
  timerState(PreviewTimer::SeekTimer).running = false;
  player_.SendCommand("frame_step");
  // Fetches the position of the new frame, so that a cut mark made next takes it.
  askPosition();
  controls_.futureImage7.visible = false;
  controls_.futureImage8.visible = true;
}

// ---- Cut marks ------------------------------------------------------------

void PreviewModel::dxButton2Click() {
  ChangeScope scope(*this, kPreviewChanged);
  // One button sets both marks: the first click stores the beginning and opens the band, the
  // second works out the length. The flag stays set after the second click; SetupForm12() clears
  // it at the next opening.
  if (!waitingForEndMark_) {
    waitingForEndMark_ = true;
    controls_.dxButton2.caption = Lang("Lang_MarkEnding");
    controls_.dxButton2.hint = Lang("Lang_DeleteVideoAfterMark");
    Selection1_ = Position_;
    // Measured over the whole track, as the band's end is in UpdateSeekBar(), without taking off
    // the slider's width: 25 percent of 600 gives 150.
    controls_.Panel5Left = controls_.SeekBarFrameWidth * player_.PercentPos() / 100;
    controls_.Panel5Width = 0;
    return;
  }
  Selection2_ = Position_;
  const int length = Selection2_ - Selection1_;
  // Positions are whole seconds, so two marks within the same second fail as well as an end before
  // the beginning. Nothing is stored in the settings then.
  if (length <= 0) {
    closeWindow();
    dialogs_.showMessage(Lang("Lang_SelectionFailed"));
    return;
  }
  MainModel::Edit edit = main_.edit();
  JobSettings& s = edit.settings();
  s.Coup1 = std::to_string(Selection1_);
  // Coup2 holds the length, not the end: marks at 30 and 90 store "30" and "60".
  s.Coup2 = std::to_string(length);
  MainWindowControls& c = edit.controls();
  c.Label14.text = c.durationLabel + " " + Sar_SecondsToString(length);
  closeWindow();
  main_.MAJTaille();
}

}  // namespace velmora
