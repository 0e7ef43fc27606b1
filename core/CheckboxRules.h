#pragma once

// The enabling rules of the main window's options (MAJCheckboxes): which
// switches and sliders may be used, which switches a device forces on or
// off, and which device buttons must be hidden. Pure: from the switch states,
// the device and the source field to the new ticks and enabled states. The
// window's model applies the outcome without firing the switches' own
// reactions; the rules are idempotent, so applying them to their own outcome
// changes nothing.

#include <optional>
#include <string>

#include "core/JobSettings.h"

namespace velmora {

struct CheckboxInput {
  JobSwitches switches;
  std::string device;            // `Device`
  bool sourceFieldEmpty = true;  // source box Edit1 is empty
};

// Enabled state of each option control (true = usable).
struct OptionEnabling {
  bool videoSliders = true;  // video quality, brightness, saturation, contrast
  bool twoPass = true;
  bool vhq = true;
  bool ivtc = true;
  bool deinterlace = true;
  bool xvid = true;
  bool bFrames = true;
  bool forcedFramerate = true;
  bool framerateField = true;  // Edit3
  bool resizeButton = true;
  bool subtitleButton = true;
  bool audioQuality = true;  // ScrollBar4
  bool volume = true;
  bool audioPanelToggle = true;  // Label30
  bool live = true;
  bool normalize = true;
  bool audioCopy = true;
  bool noAudio = true;

  bool operator==(const OptionEnabling&) const = default;
};

struct CheckboxOutcome {
  JobSwitches switches;  // ticks after the rules
  OptionEnabling enabled;
  bool framerateFieldVisible = false;        // Edit3 shown only with a forced frame rate
  std::optional<std::string> framerateText;  // Edit3 text forced by the device ("10.000")
  std::optional<int> audioQualityPosition;   // ScrollBar4 forced by the device (7)
  // Label8 shows the source file's size (copiedSizeLabel) instead of the estimate.
  bool showSourceSizeAsFinalSize = false;
  // Fold the audio panel at once: left -346, Label30 ">" at 346, Label8 at top 198.
  bool foldAudioPanel = false;
  // The rules only ever hide these buttons; showing them is the settings restore's job.
  bool hideOrientationButtons = false;
  bool hideResolutionButtons = false;
};

CheckboxOutcome MAJCheckboxes(const CheckboxInput& input);

}  // namespace velmora
