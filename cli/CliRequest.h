#pragma once

// What the command line asked for, every value already checked for its form
// (numbers, sizes, names, files that must exist). Checks that depend on the
// chosen device and source (slider ranges, switches the device locks, the
// streams the source has) are made by JobOptionApplier before anything runs.

#include <optional>
#include <string>
#include <vector>

#include "app/MainModel.h"

namespace velmora::cli {

enum class CliCommand { Help, Version, Devices, Identify, Encode, Run, Repair };

struct SwitchChoice {
  OptionBox box;
  bool on = true;
  std::string option;  // as written, for messages ("--two-pass")
};

struct SizeValue {
  int width = 0;
  int height = 0;
};

struct CliRequest {
  CliCommand command = CliCommand::Help;
  std::vector<std::string> files;  // absolute paths, in the order given

  // Device and output.
  std::optional<std::string> device;       // exact name from the device table
  std::optional<int> archosScreen;         // resolution class 0..2
  std::optional<std::string> orientation;  // "Normal", "Droite" or "Gauche"
  std::optional<std::string> settingsFile;
  std::optional<std::string> output;
  bool overwrite = false;
  bool useDetectedSubtitles = false;

  // What to do and show.
  bool preview = false;
  bool dryRun = false;
  bool log = false;

  // Sliders, by position; applied in a fixed order (quality presets first).
  std::optional<int> videoQuality;          // ScrollBar1
  std::optional<int> audioQuality;          // ScrollBar4, preset 1..9
  std::optional<int> sampleRatePosition;    // ScrollBar9
  std::optional<int> audioBitratePosition;  // ScrollBar8
  std::optional<std::string> channels;      // "Stereo" or "Mono"
  std::optional<int> volume;                // ScrollBar5
  std::optional<int> brightness;            // ScrollBar2
  std::optional<int> contrast;              // ScrollBar7
  std::optional<int> saturation;            // ScrollBar6

  // Switches in the order given; the forced frame rate with its value.
  std::vector<SwitchChoice> switches;
  std::optional<std::string> fps;

  // Picture size, cut, streams.
  std::optional<SizeValue> size;   // VidL x VidH
  std::optional<SizeValue> scale;  // Crop1 x Crop2
  std::optional<int> cutStart;     // whole seconds
  std::optional<int> cutLength;
  std::optional<int> audioStream;
  std::optional<std::string> subtitleFile;
  std::optional<int> subtitleStream;
  std::optional<std::string> subtitleEncoding;  // a code page name
  std::optional<int> cores;                     // for this run's encodes, not saved
};

}  // namespace velmora::cli
