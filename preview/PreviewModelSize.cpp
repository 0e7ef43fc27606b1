// The preview window's size controls: the track bars with their lock, the
// arrow buttons that narrow the visible part of the screen, Maximize, Apply
// and Cancel.

#include <algorithm>
#include <array>

#include "core/LangTexts.h"
#include "core/Sarouk.h"
#include "core/Text.h"
#include "preview/PreviewModel.h"
#include "preview/PreviewSizing.h"

namespace velmora {
namespace {

constexpr int kResizeMargin = 160;
constexpr int kCutMargin = 60;
// Ratios are kept as width x 16000 / height.
constexpr int kRatioScale = 16000;
// Above this many steps so far, a tick of an arrow's repeat makes one step
// more (the longer it is held, the faster it goes).
constexpr std::array<int, 5> kArrowThresholds = {2, 4, 8, 16, 32};

// "320/400" -> {"320", "400"}; "300" -> {"300", "300"}.
std::pair<std::string, std::string> visibleAndWhole(const std::string& label) {
  return {label.substr(0, label.find('/')), label.substr(label.rfind('/') + 1)};
}

int wholeOrZero(const std::string& text) {
  const auto value = parseWholeNumber(text);
  return value ? static_cast<int>(*value) : 0;
}

}  // namespace

// ---- Track bars -----------------------------------------------------------

void PreviewModel::setTrackBarMaxima() {
  const auto [width, height] = sourceSize();
  const int margin = mode_ == PreviewMode::Resize ? kResizeMargin : kCutMargin;
  const TrackBarMaxima maxima = trackBarMaxima(width, height, LMax_, HMax_, margin);
  for (auto [bar, max] : {std::pair{&controls_.TrackBar1, maxima.width},
                          std::pair{&controls_.TrackBar2, maxima.height}}) {
    bar->max = std::max(bar->min, max);
    bar->position = std::clamp(bar->position, bar->min, bar->max);
  }
}

void PreviewModel::setTrackBarsFromScaleSize() {
  controls_.dxCheckbox1 = false;
  moveTrackBar(1, main_.settings().Crop1 / 2);
  moveTrackBar(2, main_.settings().Crop2 / 2);
  trackBarChanged(1);
  trackBarChanged(2);
  controls_.dxCheckbox1 = true;
  Coefficient_ =
      std::max(1, controls_.TrackBar1.position * kRatioScale / controls_.TrackBar2.position);
}

void PreviewModel::setTrackBarPosition(int trackBar, int position) {
  ChangeScope scope(*this, kPreviewChanged);
  moveTrackBar(trackBar, position);
}

namespace {

// One direction of the picture: across (TrackBar1, widths, coeff1) or down
// (TrackBar2, heights, coeff2).
struct SizeAxis {
  TrackBarState PreviewControls::*bar;
  TrackBarState PreviewControls::*otherBar;
  LabelState PreviewControls::*label;
  int Rect::*extent;  // width or height
  int Rect::*start;   // left or top
};
constexpr SizeAxis kAcross{&PreviewControls::TrackBar1, &PreviewControls::TrackBar2,
                           &PreviewControls::Label1, &Rect::width, &Rect::left};
constexpr SizeAxis kDown{&PreviewControls::TrackBar2, &PreviewControls::TrackBar1,
                         &PreviewControls::Label2, &Rect::height, &Rect::top};

const SizeAxis& axisOf(int trackBar) { return trackBar == 1 ? kAcross : kDown; }

}  // namespace

// Moves a bar as the control does: kept in range, and its rule runs only
// when the position changed. True when it moved.
bool PreviewModel::moveTrackBar(int trackBar, int position) {
  TrackBarState& bar = controls_.*axisOf(trackBar).bar;
  position = std::clamp(position, bar.min, bar.max);
  if (position == bar.position) return false;
  bar.position = position;
  trackBarChanged(trackBar);
  return true;
}

// The video panel takes the bar's size, centred in the visible area; with
// the lock on, the other bar follows at the locked ratio.
void PreviewModel::trackBarChanged(int trackBar) {
  const SizeAxis& axis = axisOf(trackBar);
  const TrackBarState& bar = controls_.*axis.bar;
  const int coeff = trackBar == 1 ? coeff1_ : coeff2_;
  Rect& video = controls_.Panel1;
  video.*axis.extent = bar.position * 2 * coeff / 999;
  video.*axis.start = (controls_.Panel4.*axis.extent - video.*axis.extent) / 2;
  if (controls_.dxCheckbox1) {
    const int t = trackBar == 1 ? bar.position * kRatioScale / Coefficient_
                                : bar.position * Coefficient_ / kRatioScale;
    const int other = (controls_.*axis.otherBar).position;
    if (other > t + 1 || other < t - 1) moveTrackBar(trackBar == 1 ? 2 : 1, t);
  }
  placeOverlay();
  updateSizeLabel(trackBar);
}

void PreviewModel::updateSizeLabel(int trackBar) {
  const SizeAxis& axis = axisOf(trackBar);
  (controls_.*axis.label).text =
      sizeLabel((controls_.*axis.bar).position, controls_.Panel4.*axis.extent,
                trackBar == 1 ? coeff1_ : coeff2_);
}

// The overlay covers the whole picture, wherever it falls, and shows the
// darkened device picture at the place of the device picture itself.
void PreviewModel::placeOverlay() {
  const Rect& screen = controls_.Panel2;
  const Rect& visible = controls_.Panel4;
  const Rect& video = controls_.Panel1;
  controls_.Panel3 = {screen.left + visible.left + video.left, screen.top + visible.top + video.top,
                      video.width, video.height};
  controls_.Image11.left = controls_.Image1.left - controls_.Panel3.left;
  controls_.Image11.top = controls_.Image1.top - controls_.Panel3.top;
}

void PreviewModel::dxCheckbox1Click(bool ticked) {
  ChangeScope scope(*this, kPreviewChanged);
  controls_.dxCheckbox1 = ticked;
}

// ---- Arrows ---------------------------------------------------------------

namespace {

// What an arrow button moves: the visible area across (track bar 1) or down
// (2), inwards (-1) or outwards (+1), and the timer that repeats it.
struct ArrowMove {
  int trackBar;
  int by;
  PreviewTimer repeat;
};

ArrowMove moveOf(Arrow arrow) {
  switch (arrow) {
    case Arrow::futureImage2:
      return {1, -1, PreviewTimer::Timer1};
    case Arrow::futureImage3:
      return {1, 1, PreviewTimer::Timer2};
    case Arrow::futureImage4:
      return {2, -1, PreviewTimer::Timer3};
    case Arrow::futureImage5:
      return {2, 1, PreviewTimer::Timer4};
  }
  return {1, -1, PreviewTimer::Timer1};
}

PreviewTimer repeatTimerOf(Arrow arrow) { return moveOf(arrow).repeat; }

}  // namespace

void PreviewModel::arrowMouseDown(Arrow arrow) {
  ChangeScope scope(*this, kPreviewChanged);
  arrowStep(arrow);
  timerState(repeatTimerOf(arrow)).running = true;
}

void PreviewModel::arrowMouseUp(Arrow arrow) {
  ChangeScope scope(*this, kPreviewChanged);
  timerState(repeatTimerOf(arrow)).running = false;
  timerfois_ = 0;
}

void PreviewModel::stopArrows() {
  for (Arrow arrow :
       {Arrow::futureImage2, Arrow::futureImage3, Arrow::futureImage4, Arrow::futureImage5})
    timerState(repeatTimerOf(arrow)).running = false;
  timerfois_ = 0;
}

void PreviewModel::arrowTick(Arrow arrow) {
  arrowStep(arrow);
  for (int threshold : kArrowThresholds)
    if (timerfois_ > threshold) arrowStep(arrow);
}

// One step moves both edges of the visible area by one pixel, the video
// panel the other way so the picture stays where it was on the screen. The
// area keeps at least 8 pixels and stays within the screen.
void PreviewModel::arrowStep(Arrow arrow) {
  ++timerfois_;
  const auto [trackBar, by, repeat] = moveOf(arrow);
  const SizeAxis& axis = axisOf(trackBar);
  Rect& visible = controls_.Panel4;
  const int extent = visible.*axis.extent;
  if (by < 0 ? extent > 8 : extent < controls_.Panel2.*axis.extent) {
    visible.*axis.extent += 2 * by;
    visible.*axis.start -= by;
    controls_.Panel1.*axis.start += by;
  }
  updateSizeLabel(trackBar);
}

// ---- Maximize, Apply, Cancel -----------------------------------------------

void PreviewModel::dxButton4Click() {
  ChangeScope scope(*this, kPreviewChanged);
  const auto [width, height] = sourceSize();
  // Wider than the device's screen: fill its height and crop the sides;
  // otherwise fill its width.
  if (static_cast<long long>(width) > static_cast<long long>(height) * HMax_ / LMax_) {
    if (!moveTrackBar(2, controls_.Panel4.height * 1000 / coeff2_ / 2)) trackBarChanged(2);
  } else {
    if (!moveTrackBar(1, controls_.Panel4.width * 1000 / coeff1_ / 2)) trackBarChanged(1);
  }
}

void PreviewModel::dxButton1Click() {
  ChangeScope scope(*this, kPreviewChanged);
  MainModel::Edit edit = main_.edit();
  JobSettings& s = edit.settings();
  const auto [width, scaledWidth] = visibleAndWhole(controls_.Label1.text);
  const auto [height, scaledHeight] = visibleAndWhole(controls_.Label2.text);
  s.Crop1 = wholeOrZero(scaledWidth);
  s.Crop2 = wholeOrZero(scaledHeight);
  s.VidL = width;
  s.VidH = height;
  edit.controls().Label7.text = Lang("Lang_VideoSize") + " : " + s.VidL + "x" + s.VidH;
  main_.MAJBar();
  closeWindow();
}

void PreviewModel::dxButton3Click() {
  ChangeScope scope(*this, kPreviewChanged);
  if (mode_ == PreviewMode::Cut) {
    MainModel::Edit edit = main_.edit();
    edit.settings().Coup1 = " ";
    edit.settings().Coup2 = " ";
    MainWindowControls& c = edit.controls();
    c.Label14.text = c.durationLabel + " " + Sar_SecondsToString(main_.VidInfo().dsMediaDuration);
    main_.MAJTaille();
  }
  closeWindow();
}

}  // namespace velmora
