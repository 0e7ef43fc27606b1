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
  TrackBar1Change();
  TrackBar2Change();
  controls_.dxCheckbox1 = true;
  Coefficient_ =
      std::max(1, controls_.TrackBar1.position * kRatioScale / controls_.TrackBar2.position);
}

void PreviewModel::setTrackBarPosition(int trackBar, int position) {
  Edit edit(*this);
  moveTrackBar(trackBar, position);
}

// Moves a bar as the control does: kept in range, and its rule runs only
// when the position changed. True when it moved.
bool PreviewModel::moveTrackBar(int trackBar, int position) {
  TrackBarState& bar = trackBar == 1 ? controls_.TrackBar1 : controls_.TrackBar2;
  position = std::clamp(position, bar.min, bar.max);
  if (position == bar.position) return false;
  bar.position = position;
  if (trackBar == 1)
    TrackBar1Change();
  else
    TrackBar2Change();
  return true;
}

void PreviewModel::TrackBar1Change() {
  Rect& video = controls_.Panel1;
  video.width = controls_.TrackBar1.position * 2 * coeff1_ / 999;
  video.left = (controls_.Panel4.width - video.width) / 2;
  if (controls_.dxCheckbox1) {
    const int t = controls_.TrackBar1.position * kRatioScale / Coefficient_;
    const int p2 = controls_.TrackBar2.position;
    if (p2 > t + 1 || p2 < t - 1) moveTrackBar(2, t);
  }
  placeOverlay();
  controls_.Label1.text = sizeLabel(controls_.TrackBar1.position, controls_.Panel4.width, coeff1_);
}

void PreviewModel::TrackBar2Change() {
  Rect& video = controls_.Panel1;
  video.height = controls_.TrackBar2.position * 2 * coeff2_ / 999;
  video.top = (controls_.Panel4.height - video.height) / 2;
  if (controls_.dxCheckbox1) {
    const int t = controls_.TrackBar2.position * Coefficient_ / kRatioScale;
    const int p1 = controls_.TrackBar1.position;
    if (p1 > t + 1 || p1 < t - 1) moveTrackBar(1, t);
  }
  placeOverlay();
  controls_.Label2.text = sizeLabel(controls_.TrackBar2.position, controls_.Panel4.height, coeff2_);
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
  Edit edit(*this);
  controls_.dxCheckbox1 = ticked;
}

// ---- Arrows ---------------------------------------------------------------

namespace {

PreviewTimer repeatTimerOf(Arrow arrow) {
  switch (arrow) {
    case Arrow::futureImage2:
      return PreviewTimer::Timer1;
    case Arrow::futureImage3:
      return PreviewTimer::Timer2;
    case Arrow::futureImage4:
      return PreviewTimer::Timer3;
    case Arrow::futureImage5:
      return PreviewTimer::Timer4;
  }
  return PreviewTimer::Timer1;
}

}  // namespace

void PreviewModel::arrowMouseDown(Arrow arrow) {
  Edit edit(*this);
  arrowStep(arrow);
  timerState(repeatTimerOf(arrow)).running = true;
}

void PreviewModel::arrowMouseUp(Arrow arrow) {
  Edit edit(*this);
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

namespace {

// Moves both edges of the visible area `extent` by one pixel inwards
// (`by` -1) or outwards (`by` +1), the video panel's edge `inner` the other
// way so the picture stays where it was on the screen.
void moveEdges(int& extent, int& edge, int& inner, int by) {
  extent += 2 * by;
  edge -= by;
  inner += by;
}

}  // namespace

void PreviewModel::arrowStep(Arrow arrow) {
  ++timerfois_;
  Rect& visible = controls_.Panel4;
  Rect& video = controls_.Panel1;
  const Rect& screen = controls_.Panel2;
  switch (arrow) {
    case Arrow::futureImage2:
      if (visible.width > 8) moveEdges(visible.width, visible.left, video.left, -1);
      break;
    case Arrow::futureImage3:
      if (visible.width < screen.width) moveEdges(visible.width, visible.left, video.left, 1);
      break;
    case Arrow::futureImage4:
      if (visible.height > 8) moveEdges(visible.height, visible.top, video.top, -1);
      break;
    case Arrow::futureImage5:
      if (visible.height < screen.height) moveEdges(visible.height, visible.top, video.top, 1);
      break;
  }
  if (arrow == Arrow::futureImage2 || arrow == Arrow::futureImage3)
    controls_.Label1.text = sizeLabel(controls_.TrackBar1.position, visible.width, coeff1_);
  else
    controls_.Label2.text = sizeLabel(controls_.TrackBar2.position, visible.height, coeff2_);
}

// ---- Maximize, Apply, Cancel -----------------------------------------------

void PreviewModel::dxButton4Click() {
  Edit edit(*this);
  const auto [width, height] = sourceSize();
  // Wider than the device's screen: fill its height and crop the sides;
  // otherwise fill its width.
  if (static_cast<long long>(width) > static_cast<long long>(height) * HMax_ / LMax_) {
    if (!moveTrackBar(2, controls_.Panel4.height * 1000 / coeff2_ / 2)) TrackBar2Change();
  } else {
    if (!moveTrackBar(1, controls_.Panel4.width * 1000 / coeff1_ / 2)) TrackBar1Change();
  }
}

void PreviewModel::dxButton1Click() {
  Edit edit(*this);
  MainModel::Batch batch(main_);
  JobSettings& s = main_.settings();
  const auto [width, scaledWidth] = visibleAndWhole(controls_.Label1.text);
  const auto [height, scaledHeight] = visibleAndWhole(controls_.Label2.text);
  s.Crop1 = wholeOrZero(scaledWidth);
  s.Crop2 = wholeOrZero(scaledHeight);
  s.VidL = width;
  s.VidH = height;
  main_.controls().Label7.text = Lang("Lang_VideoSize") + " : " + s.VidL + "x" + s.VidH;
  main_.MAJBar();
  closeWindow();
}

void PreviewModel::dxButton3Click() {
  Edit edit(*this);
  if (mode_ == PreviewMode::Cut) {
    MainModel::Batch batch(main_);
    main_.settings().Coup1 = " ";
    main_.settings().Coup2 = " ";
    MainWindowControls& c = main_.controls();
    c.Label14.text = c.durationLabel + " " + Sar_SecondsToString(main_.VidInfo().dsMediaDuration);
    main_.MAJTaille();
  }
  closeWindow();
}

}  // namespace velmora
