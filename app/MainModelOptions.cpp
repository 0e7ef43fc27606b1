// MainModel: the option check boxes, the sliders, the frame-rate box, and the
// size estimate and status bar they feed.

#include <algorithm>

#include "app/MainModel.h"
#include "app/MainWindowControlTable.h"
#include "core/CheckboxRules.h"
#include "core/QualityModel.h"
#include "core/Text.h"

namespace velmora {
namespace {

// Keeps the job settings, the controls and the figures derived from them in step whenever a box,
// slider or the frame rate changes. A handler first copies its control into the settings, then
// calls MAJTaille() for the final size and MAJBar() for the status bar, while box clicks also go
// through the enabling rules of MAJCheckboxes(). These calls nest, because the rules and the audio
// preset move sliders whose handlers estimate again. Order matters where two of them write one
// field: Label8 gets either the estimate or the source's size, and the last writer wins.
long long sourceFileBytes(const EnumVid& info) {
  return static_cast<long long>(info.dsMediaFileSize) * 1048576LL;
}

// Text that is no whole number gives 0, and so does a negative one. The upper limit of 1048576
// keeps the cast to int from overflowing.
int wholeOrZero(const std::string& text) {
  const auto value = parseWholeNumber(trim(text));
  return value ? static_cast<int>(std::clamp<long long>(*value, 0, 1 << 20)) : 0;
}

}  // namespace

// ---- Enabling rules, estimate, status bar ---------------------------------

void MainModel::MAJCheckboxes() {
  ChangeScope scope(*this, kControlsChanged);
  const CheckboxOutcome out =
      velmora::MAJCheckboxes({settings_.switches, Device_, settings_.Edit1.empty()});
  // The rules can change ticks as well as enabling. The new ticks are stored before the calls
  // below, whose handlers read them for the estimate and the bar.
  settings_.switches = out.switches;
  auto& c = controls_;
  const OptionEnabling& e = out.enabled;
  c.ScrollBar1.enabled = c.ScrollBar2.enabled = e.videoSliders;
  c.ScrollBar6.enabled = c.ScrollBar7.enabled = e.videoSliders;
  c.dxCheckbox1.enabled = e.twoPass;
  c.dxCheckbox9.enabled = e.vhq;
  c.dxCheckbox7.enabled = e.ivtc;
  c.dxCheckbox8.enabled = e.deinterlace;
  c.dxCheckbox10.enabled = e.xvid;
  c.dxCheckbox12.enabled = e.bFrames;
  c.dxCheckbox2.enabled = e.forcedFramerate;
  c.Edit3Enabled = e.framerateField;
  c.dxButton6.enabled = e.resizeButton;
  c.dxButton21.enabled = e.subtitleButton;
  c.ScrollBar4.enabled = e.audioQuality;
  c.ScrollBar5.enabled = e.volume;
  c.Label30.enabled = e.audioPanelToggle;
  c.sCheckBox2.enabled = e.live;
  c.sCheckBox3.enabled = e.normalize;
  c.dxCheckbox6.enabled = e.audioCopy;
  c.dxCheckbox3.enabled = e.noAudio;
  c.Edit3Visible = out.framerateFieldVisible;

  // Setting the text runs Edit3Change() even when it is the same, so an equal text is filtered out
  // here.
  if (out.framerateText && *out.framerateText != settings_.controls.edit3)
    setEdit3Text(*out.framerateText);
  if (out.audioQualityPosition) setSliderPosition(Slider::ScrollBar4, *out.audioQualityPosition);
  // Stays after the ScrollBar4 move, whose handler calls MAJTaille() and would write the estimate
  // over this size.
  if (out.showSourceSizeAsFinalSize)
    c.Label8.text = copiedSizeLabel(sourceFileBytes(VidInfo_), french());
  if (out.foldAudioPanel) {
    audioPanel_.foldNow();
    applyAudioPanel();
  }
  // The rules only hide these buttons; showing them is left to showOrientationButton() and
  // showResolutionClassButton().
  if (out.hideOrientationButtons)
    c.futureImage4.visible = c.futureImage5.visible = c.futureImage6.visible = false;
  if (out.hideResolutionButtons)
    c.futureImage17.visible = c.futureImage18.visible = c.futureImage19.visible = false;
}

void MainModel::MAJTaille() {
  ChangeScope scope(*this, kControlsChanged);
  SizeEstimateInput in;
  in.Vidsize = settings_.Vidsize;
  in.VidL = settings_.VidL;
  in.Coup2 = settings_.Coup2;
  in.videoPosition = controls_.ScrollBar1.position;
  // Read from the displayed text, so a handler that changes the bitrate must write staticText2
  // before it asks for an estimate.
  in.audioBitrateKbps = wholeOrZero(settings_.controls.staticText2);
  in.videoCopy = settings_.switches.videoCopy;
  in.sourceFileSize = sourceFileBytes(VidInfo_);
  in.french = french();
  const SizeEstimate estimate = velmora::MAJTaille(in);
  // Without a duration there is no estimate of this source: the free-space
  // check must not weigh it by an earlier source's figure, so it needs 0.
  settings_.Taille_estimee = estimate.Taille_estimee.value_or(0);
  // The label is replaced even when there is no estimate, so no earlier figure stays on view.
  controls_.Label8.text = estimate.label;
}

void MainModel::MAJBar() {
  ChangeScope scope(*this, kControlsChanged);
  const JobControls& t = settings_.controls;
  StatusBarInput in;
  in.VidL = settings_.VidL;
  in.VidH = settings_.VidH;
  in.videoPosition = controls_.ScrollBar1.position;
  in.forcedFramerate = settings_.switches.forcedFramerate;
  in.Framerate = settings_.Framerate;
  in.sampleRate = t.staticText1;
  in.sampleRateUnit = controls_.Label32.text;
  in.channels = t.staticText3;
  in.audioBitrate = t.staticText2;
  in.videoCopy = settings_.switches.videoCopy;
  in.audioCopy = settings_.switches.audioCopy;
  in.noAudio = settings_.switches.noAudio;
  in.videoCopyCaption = controls_.sCheckBox1.caption;
  in.audioCopyCaption = controls_.dxCheckbox6.caption;
  in.noAudioCaption = controls_.dxCheckbox3.caption;
  in.frequencyLabel = controls_.frequencyLabel;
  in.compressorLabel = controls_.compressorLabel;
  const StatusBar bar = velmora::MAJBar(in);
  for (size_t i = 0; i < bar.panels.size(); ++i) {
    // A panel that comes back without a text or a width keeps its previous one.
    if (bar.panels[i].text) controls_.StatusBar1[i].text = *bar.panels[i].text;
    if (bar.panels[i].width) controls_.StatusBar1[i].width = *bar.panels[i].width;
  }
  controls_.ScrollBar1.hint = bar.videoSliderHint;
}

// ---- Check boxes ----------------------------------------------------------

bool& MainModel::switchOf(OptionBox box) { return settings_.switches.*controlOf(box).tick; }

// One controlOf() entry per box leads to both halves of its state: the tick in the job's switches
// and the enabled flag in the controls. A new OptionBox value therefore needs its entry there.
CheckBoxState& MainModel::checkBoxOf(OptionBox box) { return controls_.*controlOf(box).state; }

// The cast only lets the non-const lookup be reused; the tick is copied out and nothing is
// written.
bool MainModel::checked(OptionBox box) const { return const_cast<MainModel*>(this)->switchOf(box); }

void MainModel::setChecked(OptionBox box, bool on) {
  // Works on a disabled box too, unlike toggleCheckBox().
  switchOf(box) = on;
  changed(kControlsChanged);
}

bool MainModel::toggleCheckBox(OptionBox box) {
  // Tested before the scope opens, so a refused click announces nothing.
  if (!checkBoxOf(box).enabled) return false;
  ChangeScope scope(*this, kControlsChanged);
  bool& tick = switchOf(box);
  tick = !tick;
  checkBoxClick(box);
  return true;
}

void MainModel::checkBoxClick(OptionBox box) {
  ChangeScope scope(*this, kControlsChanged);
  if (box == OptionBox::sCheckBox1) {
    // The final-size label switches between the estimate and the source size.
    MAJTaille();
    // Follows MAJTaille() because the rules may put the source's size in Label8, which the
    // estimate would overwrite.
    MAJCheckboxes();
    SaveConfig();
    MAJBar();
    return;
  }
  MAJCheckboxes();
  // Saved after the rules, so the store receives the ticks they settled on and not the raw click.
  SaveConfig();
  // Besides direct video copy, handled above, only these three boxes feed the status bar.
  if (box == OptionBox::dxCheckbox2 || box == OptionBox::dxCheckbox3 ||
      box == OptionBox::dxCheckbox6)
    MAJBar();
}

// ---- Sliders --------------------------------------------------------------

SliderState& MainModel::sliderOf(Slider which) { return controls_.*controlOf(which).state; }

const SliderState& MainModel::slider(Slider which) const {
  return const_cast<MainModel*>(this)->sliderOf(which);
}

void MainModel::setPositionSilently(Slider which, int position) {
  SliderState& s = sliderOf(which);
  // std::clamp requires its lower bound not to exceed the upper one. With min 1 and max 0 the
  // upper bound is raised to 1, and the position becomes 1.
  s.position = std::clamp(position, s.min, std::max(s.min, s.max));
}

void MainModel::setSliderPosition(Slider which, int position) {
  ChangeScope scope(*this, kControlsChanged);
  const int before = sliderOf(which).position;
  setPositionSilently(which, position);
  // Compared after clamping: asking for 12 on a slider already at its maximum of 10 runs no
  // handler.
  if (sliderOf(which).position != before) runSliderChange(which);
}

void MainModel::setSliderRange(Slider which, int min, int max) {
  ChangeScope scope(*this, kControlsChanged);
  SliderState& s = sliderOf(which);
  s.min = min;
  s.max = std::max(min, max);
  // Setting the position again clamps it to the new range. With 1 to 5, a position of 8 becomes 5
  // and the handler runs, while 3 stays and nothing runs.
  setSliderPosition(which, s.position);
}

void MainModel::runSliderChange(Slider which) { (this->*controlOf(which).change)(); }

void MainModel::ScrollBar1Change() {
  ChangeScope scope(*this, kControlsChanged);
  const int position = controls_.ScrollBar1.position;
  settings_.controls.label5 = std::to_string(position);
  MAJTaille();
  // Label4 keeps this text; the slider's own hint is set again by MAJBar() on the next line.
  controls_.ScrollBar1.hint = controls_.Label4.hint = videoBitrateHint(position);
  MAJBar();
}

void MainModel::ScrollBar2Change() {
  settings_.controls.label9 = std::to_string(controls_.ScrollBar2.position);
  changed(kControlsChanged);
}

void MainModel::ScrollBar3Change() {
  ChangeScope scope(*this, kControlsChanged);
  // The position is not consulted: each run flips the channels, so this handler must run exactly
  // once per move.
  settings_.controls.staticText3 = toggledChannels(settings_.controls.staticText3);
  MAJBar();
}

void MainModel::ScrollBar4Change() {
  ChangeScope scope(*this, kControlsChanged);
  controls_.Label13.text = std::to_string(controls_.ScrollBar4.position);
  MAJTaille();
  // If the preset moves ScrollBar8, that handler estimates again with the new bitrate; otherwise
  // the estimate above stands.
  applyAudioPreset();
  MAJBar();
}

void MainModel::applyAudioPreset() {
  const auto preset = audioPreset(controls_.ScrollBar4.position);
  // A position without a preset leaves the hints and the detail sliders as they are.
  if (!preset) return;
  controls_.ScrollBar4.hint = controls_.Label12.hint = std::string(preset->hint);
  setSliderPosition(Slider::ScrollBar9, preset->sampleRatePosition);
  setSliderPosition(Slider::ScrollBar8, preset->bitratePosition);
  // The channel slider toggles on every move, so it is moved by one step
  // when the shown channels are not the preset's.
  const bool stereo = settings_.controls.staticText3 == "Stereo";
  if (stereo != preset->stereo) {
    // A step in either direction toggles, so at the right end it goes back: in a range of 0 to 1,
    // position 0 moves to 1 and position 1 to 0.
    const SliderState& s = controls_.ScrollBar3;
    setSliderPosition(Slider::ScrollBar3, s.position < s.max ? s.position + 1 : s.position - 1);
  }
}

void MainModel::ScrollBar5Change() {
  const int position = controls_.ScrollBar5.position;
  settings_.controls.label18 = std::to_string(position);
  controls_.Label19.left = volumeLabelShift(position);
  changed(kControlsChanged);
}

void MainModel::ScrollBar6Change() {
  const int position = controls_.ScrollBar6.position;
  // The job keeps the raw position; the two labels show it split into a distance and a sign.
  settings_.controls.scrollBar6 = position;
  const SaturationDisplay shown = saturationDisplay(position);
  controls_.Label21.text = shown.distance;
  controls_.Label29.text = shown.sign;
  changed(kControlsChanged);
}

void MainModel::ScrollBar7Change() {
  settings_.controls.label25 = std::to_string(controls_.ScrollBar7.position);
  changed(kControlsChanged);
}

void MainModel::ScrollBar8Change() {
  ChangeScope scope(*this, kControlsChanged);
  // Written before the two calls below, which both take the bitrate from this text.
  settings_.controls.staticText2 = std::to_string(audioBitrate(controls_.ScrollBar8.position));
  MAJTaille();
  MAJBar();
}

void MainModel::ScrollBar9Change() {
  ChangeScope scope(*this, kControlsChanged);
  const SampleRateDisplay shown = sampleRateDisplay(controls_.ScrollBar9.position);
  settings_.controls.staticText1 = shown.text;
  // The bar reads the number and its unit from separate fields, so both are set before it is
  // rebuilt.
  controls_.Label32.text = shown.unit;
  MAJBar();
}

// ---- Frame-rate box -------------------------------------------------------

bool MainModel::Edit3KeyPress(char key) const {
  return acceptFramerateKey(settings_.controls.edit3, key);
}

void MainModel::Edit3Change() {
  ChangeScope scope(*this, kControlsChanged);
  // The previous rate goes in with the new text, and the result may carry a replacement for the
  // text.
  const FramerateChange change = framerateBoxChanged(settings_.controls.edit3, settings_.Framerate);
  settings_.Framerate = change.Framerate;
  // Assigned directly, since setEdit3Text() would call this handler again.
  if (change.boxText) settings_.controls.edit3 = *change.boxText;
  if (change.refreshBar) MAJBar();
}

void MainModel::setEdit3Text(const std::string& text) {
  ChangeScope scope(*this, kControlsChanged);
  settings_.controls.edit3 = text;
  Edit3Change();
}

}  // namespace velmora
