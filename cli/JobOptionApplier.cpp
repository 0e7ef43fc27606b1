/*
 * Puts the command line's choices into the main window's model and checks them against the limits
 * the device and source set there. The device step runs before the source is chosen, the job step
 * after it, because stream lists, duration and picture size depend on the source. Each step
 * returns at its first refusal with a message naming the option. What was applied before that
 * stays in the model, so the caller has to give up the job. Sliders and switches go through the
 * model's own operations, while sizes, cut and streams are written straight into its settings.
 */
#include "cli/JobOptionApplier.h"

#include <algorithm>
#include <cmath>

#include "app/MainWindowControlTable.h"
#include "core/AddJob.h"
#include "core/DeviceProfiles.h"
#include "core/StreamChoices.h"
#include "core/Text.h"
#include "media/DvdTitleSet.h"

namespace velmora::cli {
namespace {

// Both ends are allowed values: a slider from 1 to 9 reads "1..9".
std::string range(const SliderState& slider) {
  return std::to_string(slider.min) + ".." + std::to_string(slider.max);
}

}  // namespace

// ---- device ----------------------------------------------------------------

Status JobOptionApplier::applyDevice() {
  if (request_.device) {
    // Archos models have their own way of being chosen in the model, so the name decides which
    // call is made.
    if (isArchosDevice(*request_.device))
      model_.chooseArchosModel(*request_.device);
    else
      model_.chooseDevice(*request_.device);
  }
  // Read after the choice above. Without a device option this is the device the model already had,
  // and the two checks below apply to that one.
  const std::string& device = model_.Device();
  if (request_.archosScreen) {
    if (!isArchosType(device))
      return fail("--class: the resolution class applies to Archos-type devices, not to '" +
                  device + "'");
    model_.setArchosScreen(*request_.archosScreen);
  }
  if (request_.orientation) {
    if (!isPdaType(device))
      return fail("--orientation: the picture can be turned for PDA-type devices, not for '" +
                  device + "'");
    model_.setOrientation(*request_.orientation);
  }
  if (request_.archosScreen || request_.orientation) {
    // As the class and orientation buttons do: store, then restore, which
    // shows the matching buttons and labels.
    model_.SaveConfig();
    model_.RestoreConfig();
  }
  model_.MAJDevice();
  // Set last, after the restore and the device update, so the requested encoding stands whatever
  // those calls leave there.
  if (request_.subtitleEncoding) {
    model_.encoding = *request_.subtitleEncoding;
    model_.encodingChosen = true;
  }
  return Status::success();
}

// ---- job -------------------------------------------------------------------

Status JobOptionApplier::applyJob() {
  MainModel::Edit edit = model_.edit();  // announced once, when everything is applied
  // The order matters: switches can depend on sliders, and the frame rate turns on a switch of its
  // own. The first failure ends the loop.
  for (auto step : {&JobOptionApplier::applySliders, &JobOptionApplier::applySwitches,
                    &JobOptionApplier::applyFramerate, &JobOptionApplier::applySize,
                    &JobOptionApplier::applyCut}) {
    if (Status done = (this->*step)(); !done) return done;
  }
  if (Status done = applyAudioStream(); !done) return done;
  if (Status done = applySubtitles(); !done) return done;
  model_.MAJTaille();
  model_.MAJCheckboxes();
  model_.MAJBar();
  // The rules may have undone a switch asked for earlier on the line (no
  // audio clears audio copy, say): say so rather than encode something else.
  for (const SwitchChoice& choice : request_.switches) {
    // Every choice is compared with the final state, so contradictory ones are refused too: if the
    // same box is asked on and then off, it ends off and the first choice fails here.
    if (model_.checked(choice.box) != choice.on)
      return fail(choice.option + ": the device or another option turns it " +
                  (model_.checked(choice.box) ? "on" : "off"));
  }
  return Status::success();
}

// The limits are read from the model at the moment of the call, so a change made by an earlier
// slider or by the device counts. Both ends are accepted; a value outside is refused, not moved to
// the nearest end.
Status JobOptionApplier::setSlider(Slider which, int position) {
  const char* option = controlOf(which).option;
  const SliderState& slider = model_.slider(which);
  if (!slider.enabled)
    return fail(std::string(option) + " cannot be set: the window disables it for this job");
  if (position < slider.min || position > slider.max)
    return fail(std::string(option) + ": " + std::to_string(position) + " is outside " +
                range(slider) + " for the device '" + model_.Device() + "'");
  model_.setSliderPosition(which, position);
  return Status::success();
}

// The quality presets first (they set the audio details), then the details,
// then the picture and volume sliders.
Status JobOptionApplier::applySliders() {
  // Holds a reference to the request's optional, not a copy, so the tables stay valid only as long
  // as the request does.
  struct Step {
    const std::optional<int>& value;
    Slider slider;
  };
  const Step before[] = {
      {request_.videoQuality, Slider::ScrollBar1},
      {request_.audioQuality, Slider::ScrollBar4},
      {request_.sampleRatePosition, Slider::ScrollBar9},
      {request_.audioBitratePosition, Slider::ScrollBar8},
  };
  for (const Step& step : before)
    if (step.value)
      if (Status set = setSlider(step.slider, *step.value); !set) return set;
  if (Status channels = applyChannels(); !channels) return channels;
  const Step after[] = {
      {request_.volume, Slider::ScrollBar5},
      {request_.brightness, Slider::ScrollBar2},
      {request_.contrast, Slider::ScrollBar7},
      {request_.saturation, Slider::ScrollBar6},
  };
  for (const Step& step : after)
    if (step.value)
      if (Status set = setSlider(step.slider, *step.value); !set) return set;
  return Status::success();
}

// The channel slider toggles Stereo / Mono on every move: one step when the
// shown channels differ.
Status JobOptionApplier::applyChannels() {
  // When the wanted channels are already shown nothing may move, since a move would switch to the
  // other one.
  if (!request_.channels || model_.settings().controls.staticText3 == *request_.channels)
    return Status::success();
  const SliderState& s = model_.slider(Slider::ScrollBar3);
  // Goes up unless the slider is at its end: with a range of 0 to 1, position 0 goes to 1 and 1
  // goes back to 0. If there is only one position, the step falls below the minimum and setSlider
  // refuses it.
  if (Status moved =
          setSlider(Slider::ScrollBar3, s.position < s.max ? s.position + 1 : s.position - 1);
      !moved)
    return moved;
  return Status::success();
}

// Keeps the order given, because turning one switch can decide whether the model lets a later one
// change.
Status JobOptionApplier::applySwitches() {
  for (const SwitchChoice& choice : request_.switches)
    if (Status set = setSwitch(choice); !set) return set;
  return Status::success();
}

Status JobOptionApplier::setSwitch(const SwitchChoice& choice) {
  // A box already in the wanted state is not touched, so asking for what a device has locked
  // succeeds. It also keeps a repeated option from toggling the box back.
  if (model_.checked(choice.box) == choice.on) return Status::success();
  if (!model_.toggleCheckBox(choice.box)) {
    const std::string name = choice.option.empty() ? controlOf(choice.box).option : choice.option;
    return fail(name + " cannot be turned " + (choice.on ? "on" : "off") + " for the device '" +
                model_.Device() + "' with these options (the window disables it)");
  }
  return Status::success();
}

Status JobOptionApplier::applyFramerate() {
  if (!request_.fps) return Status::success();
  // The switch comes first, so the rate is entered with the forced frame rate on; if the device
  // refuses the switch, the rate is not tried.
  if (Status on =
          setSwitch({OptionBox::dxCheckbox2, true, controlOf(OptionBox::dxCheckbox2).option});
      !on)
    return on;
  model_.setEdit3Text(*request_.fps);
  // The box reports no failure of its own, so the setting is read back: a text that was not taken
  // over exactly shows as a difference.
  if (model_.settings().Framerate != *request_.fps)
    return fail("--fps: the frame-rate box refused '" + *request_.fps + "'");
  return Status::success();
}

Status JobOptionApplier::applySize() {
  MainModel::Edit edit = model_.edit();
  JobSettings& s = edit.settings();
  if (request_.size) {
    const SizeValue& size = *request_.size;
    // A size equal to the maximum passes; either side alone being too large is enough to refuse.
    if (size.width > model_.LMax() || size.height > model_.HMax())
      return fail("--size: " + std::to_string(size.width) + "x" + std::to_string(size.height) +
                  " is larger than the largest picture of '" + model_.Device() + "', " +
                  std::to_string(model_.LMax()) + "x" + std::to_string(model_.HMax()));
    s.VidL = std::to_string(size.width);
    s.VidH = std::to_string(size.height);
    // The scaled size starts equal to the output size, which leaves nothing to crop unless a scale
    // is given below.
    s.Crop1 = size.width;
    s.Crop2 = size.height;
    // Asked for every file of the job.
    for (SourceValues& source : s.sourceValues) {
      source.VidL = s.VidL;
      source.VidH = s.VidH;
    }
  }
  if (request_.scale) {
    const SizeValue& scale = *request_.scale;
    // Runs after the size step, so the comparison uses a size given on the same command line. With
    // an output of 320x240, a scale of 426x240 passes and leaves 106 columns to crop, while
    // 300x240 is refused because 300 is below 320.
    const int width = parseWholeNumber(s.VidL).value_or(0);
    const int height = parseWholeNumber(s.VidH).value_or(0);
    if (scale.width < width || scale.height < height)
      return fail("--scale: " + std::to_string(scale.width) + "x" + std::to_string(scale.height) +
                  " is smaller than the output size " + s.VidL + "x" + s.VidH +
                  " (the picture is scaled, then cropped to the output size)");
    s.Crop1 = scale.width;
    s.Crop2 = scale.height;
  }
  return Status::success();
}

Status JobOptionApplier::applyCut() {
  if (!request_.cutStart && !request_.cutLength) return Status::success();
  MainModel::Edit edit = model_.edit();
  JobSettings& s = edit.settings();
  if (s.modeDVD) return fail("--start/--length: a DVD title set cannot be cut");
  const std::optional<double> seconds = knownSourceSeconds(s);
  // A length alone cuts from the beginning of the source.
  const int start = request_.cutStart.value_or(0);
  long long length = 0;
  if (request_.cutLength) {
    length = *request_.cutLength;
  } else if (seconds) {
    // Rounding up keeps the last part of a second: 90.4 seconds with a start at 30 gives 91 - 30 =
    // 61. A start past the end would give zero or less; the minimum of 1 keeps the length positive
    // and leaves the refusal to the check below.
    length = std::max(1LL, static_cast<long long>(std::ceil(*seconds)) - start);  // to the end
  } else {
    return fail("--start: the source's duration is unknown; give --length too");
  }
  // The check below reads the cut from the settings, so both values have to be stored before it is
  // made.
  s.Coup1 = std::to_string(start);
  s.Coup2 = std::to_string(length);
  // The window's "Add to the list" refuses the same cut with the same words.
  if (auto past = cutPastEndMessage(s)) return fail("--start: " + *past);
  return Status::success();
}

Status JobOptionApplier::applyAudioStream() {
  if (!request_.audioStream) return Status::success();
  const std::string wanted = std::to_string(*request_.audioStream);
  const std::vector<std::string>& streams = model_.audioStreams();
  bool found = streams.empty();  // nothing listed: the encoder is trusted with it
  std::string offered;
  for (const std::string& item : streams) {
    // Every stream is visited even after a match, so the list of offered ids is complete for the
    // message.
    found = found || audioStreamId(item) == wanted;
    offered += (offered.empty() ? "" : ", ") + audioStreamId(item);
  }
  if (!found)
    return fail("--aid: the source has no audio stream " + wanted + " (it has " + offered + ")");
  model_.edit().settings().nb_audio = wanted;
  return Status::success();
}

Status JobOptionApplier::applySubtitles() {
  MainModel::Edit edit = model_.edit();
  JobSettings& s = edit.settings();
  // A subtitle file takes precedence: when a stream is given as well, the stream is not looked at.
  if (request_.subtitleFile) {
    auto option = subtitleFileOption(*request_.subtitleFile);
    if (!option) return fail("--sub: " + replaceAll(option.error(), "\r", "\n"));
    s.sub = *option;
    return Status::success();
  }
  if (!request_.subtitleStream) return Status::success();
  const int n = *request_.subtitleStream;
  if (s.modeDVD) {
    const size_t tracks = model_.dvdSubtitles().size();
    // Numbers count from 0, so three tracks allow 0 to 2. The cast turns a negative number into a
    // very large one, which is refused here as well.
    if (static_cast<size_t>(n) >= tracks)
      return fail("--sid: the title set has " + std::to_string(tracks) + " subtitle track(s)");
    // For a title set the option is built from its IFO file, found from the source path, and this
    // can fail even for a number within range.
    auto option = dvdSubtitleOption(titleSetIfoFile(s.Edit1), n);
    if (!option) return fail("--sid: " + option.error());
    s.sub = *option;
    return Status::success();
  }
  const size_t streams = model_.subtitleStreams().size();
  if (static_cast<size_t>(n) >= streams)
    return fail("--sid: the source has " + std::to_string(streams) + " subtitle stream(s)");
  // The streams of an ordinary file need only the number, checked above against the model's list,
  // so no further failure is possible here.
  s.sub = embeddedSubtitleOption(n);
  return Status::success();
}

}  // namespace velmora::cli
