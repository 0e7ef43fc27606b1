#pragma once

// The target devices: their names, short names, maximum picture sizes per
// resolution class, button pictures and encoding traits, as one table.
//
// A device is identified by its exact name (letter case significant). Names
// that older versions stored ("PDA-VGA", "Tungsten T3", ...) and names that
// are not in the table are turned into current ones by normalizeDevice();
// every lookup below normalises first, so callers may pass a stored name
// as it is.
//
// The encoding traits restate, per device, what the option derivation and
// the script builder decide from the name by substring tests; they are kept
// here so the device rules can be read (and checked) in one place.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace velmora {

struct PictureSize {
  int width = 0;
  int height = 0;

  bool operator==(const PictureSize&) const = default;
};

enum class VideoEncoder { Lavc, Xvid, Divx4 };

enum class ContainerStep {
  None,            // the encoder's output is the final file
  Standard,        // re-multiplexed with "-audio-preload 1.0 -delay 0.1"
  WithoutPreload,  // re-multiplexed without audio timing options
};

struct DeviceProfile {
  std::string_view name;
  bool offered = false;                // the device chooser offers it
  std::string_view shortName;          // for output names and device classes
  std::array<PictureSize, 3> maxSize;  // by resolution class 0, 1, 2
  // Button picture in the working directory ("" keeps the previous one);
  // its rollover companion has "_over" before ".bmp".
  std::string_view picture;
  int macroblock = 0;                         // output sizes are rounded to it; 0 = none
  std::string_view fourCC;                    // with the XviD switch off
  bool strict = false;                        // the strictness suffix of the encoder
  VideoEncoder encoder = VideoEncoder::Lavc;  // with the XviD switch off
  bool audioTiming = false;                   // audio options start with preload 0.8 / delay 0.1
  ContainerStep container = ContainerStep::None;
  // English text of the help window's player link; nullopt leaves it as is.
  std::optional<std::string_view> playerLink;
};

// Every known device, current names only, in the order of the device table.
std::span<const DeviceProfile> allDeviceProfiles();

// The current name for `device`: a name of the table stays, a former name
// becomes its successor, anything else becomes "PDA".
std::string normalizeDevice(std::string_view device);

// Profile of `device` after normalisation (never fails: unknown is "PDA").
const DeviceProfile& deviceProfile(std::string_view device);

// Short name used in proposed output names ("PocketPC", "Archos", ...).
std::string getShortDevice(std::string_view device);

// Resolution class: 0 medium (default), 1 high, 2 very high. Any other
// value is read as 0, as the settings restore does.
int normalizeArchosScreen(int archosScreen);

// Maximum output size for the device and resolution class.
PictureSize maximumSize(std::string_view device, int archosScreen);
// The same as text, width "x" height: "320x240".
std::string getResolution(std::string_view device, int archosScreen);

// Rollover picture of a button picture: "PDA_normal.bmp" -> "PDA_normal_over.bmp".
std::string rolloverPicture(std::string_view picture);

// Device classes of the main window, by short name: PDA-type devices offer
// the orientation choice, Archos-type devices the resolution-class choice.
bool isPdaType(std::string_view device);
bool isArchosType(std::string_view device);

// Devices whose name contains "Archos": they get the container step.
bool isArchosDevice(std::string_view device);

// Devices on which B-frames are switched off and locked.
bool locksBFramesOff(std::string_view device);

// Choosing any device but PDA, VGA (e800), Smartphone and Palm Tungsten
// resets the resolution class to 0 and the orientation to "Normal" first.
bool choiceResetsScreenAndOrientation(std::string_view device);

// At source selection these devices bring the proposed size to multiples
// of 16, even past the source size.
bool proposesSixteenMultiples(std::string_view device);

// Help window player link for the interface language (French when `french`);
// nullopt: the link keeps its current text.
std::optional<std::string> playerLinkText(std::string_view device, bool french);

// Orientation after one click of the orientation button:
// Normal -> Droite -> Gauche -> Normal (anything unknown -> Droite).
std::string nextOrientation(std::string_view orientation);

// Resolution class after one click of the visible class button: 0 -> 1 -> 2 -> 0.
int nextArchosScreen(int archosScreen);

// Labels of the resolution-class choice: the caption ("Maximum dimensions :
// Medium") and the hint, with every "Archos" replaced by the short name.
struct ResolutionClassLabels {
  std::string caption;  // Label15
  std::string hint;     // Label36
};
ResolutionClassLabels resolutionClassLabels(std::string_view device, int archosScreen);

}  // namespace velmora
