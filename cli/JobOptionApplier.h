#pragma once

// Applies the command line's choices to the main window's model the way the
// window's controls would: the device through the device chooser's action,
// sliders through setSliderPosition (their change handlers run), switches
// through the check boxes' clicks (the enabling rules of the device and of
// the other switches apply), the frame rate through the frame-rate box.
//
// Every value is checked against what the window would allow at that moment
// (the slider's range for the device, a box the rules disabled, the streams
// the source has); the first refusal is returned as an error naming the
// option, and the caller runs nothing.

#include "app/MainModel.h"
#include "cli/CliRequest.h"
#include "core/Result.h"

namespace velmora::cli {

class JobOptionApplier {
 public:
  JobOptionApplier(MainModel& model, const CliRequest& request)
      : model_(model), request_(request) {}

  // Device, resolution class and orientation; before the source is chosen,
  // as a user chooses the device first.
  Status applyDevice();

  // Everything else, after the source (and destination) have been chosen:
  // source selection resets the cut, the crop, the streams and the subtitles.
  Status applyJob();

 private:
  Status applySliders();
  Status setSlider(Slider which, int position);  // named by its option on failure
  Status applyChannels();
  Status applySwitches();
  Status setSwitch(const SwitchChoice& choice);
  Status applyFramerate();
  Status applySize();
  Status applyCut();
  Status applyAudioStream();
  Status applySubtitles();

  MainModel& model_;
  const CliRequest& request_;
};

}  // namespace velmora::cli
