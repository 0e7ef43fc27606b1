#pragma once

// Applying a device profile (MAJDevice) as a pure computation: from the
// stored device, the resolution class and the current output size, what the
// main window must show and set. The window's model applies the result and
// then re-runs the option rules (CheckboxRules.h) and the audio preset of the
// new audio position (QualityModel.h).

#include <optional>
#include <string>

namespace velmora {

struct SliderSetting {
  int max = 0;
  int position = 0;

  bool operator==(const SliderSetting&) const = default;
};

struct DeviceApplyInput {
  std::string device;      // `Device` as stored (former names allowed)
  int archosScreen = 0;    // `ArchosScreen`
  std::string VidL = "0";  // current output size, as the job settings hold it
  std::string VidH = "0";
  bool french = false;  // interface language is French
};

struct DeviceApplication {
  std::string device;  // normalised name: store it back into `Device`
  std::string shortName;
  // Device button (and medium-class button) pictures; "" keeps the current ones.
  std::string picture;
  std::string pictureOver;
  std::string deviceLabel;                // Label27: Lang_DeviceType + " " + device
  std::optional<std::string> playerLink;  // help window link; nullopt: unchanged
  int LMax = 0;
  int HMax = 0;
  // New output size and scale size (any chosen size, crop or scale is discarded).
  std::string VidL;
  std::string VidH;
  int Crop1 = 0;
  int Crop2 = 0;
  std::string sizeLabel;             // Label7: Lang_VideoSize + " : " + VidL + "x" + VidH
  SliderSetting video;               // ScrollBar1 range 0..max and position
  int audioMax = 0;                  // ScrollBar4 range 1..audioMax
  std::optional<int> audioPosition;  // nullopt: position unchanged
  std::optional<int> brightness;     // ScrollBar2 reset, when set
  std::optional<int> saturation;     // ScrollBar6 reset, when set
};

// The profile of input.device applied to the given state.
//
// Output size: the height follows the current aspect ratio at the maximum
// width, capped at the maximum height, both rounded down to even numbers.
// When the current width is unknown (not a positive number, as before any
// source is chosen) there is no aspect ratio to keep and the height is the
// maximum height.
DeviceApplication MAJDevice(const DeviceApplyInput& input);

}  // namespace velmora
