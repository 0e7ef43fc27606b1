#pragma once

// --settings FILE.vlms: the settings file applied as the window's load button
// applies it, after a checked read (a file that does not parse, or a key with
// a value of the wrong kind, is refused whole: a script must not encode with
// silently defaulted settings).
//
// The source browse applies the device profile again, which resets the
// quality and picture sliders; so that a loaded preset is what gets encoded,
// its slider positions are set once more after the source is chosen (the
// channel slider excepted: each of its moves toggles Stereo / Mono, and the
// audio preset has already set the channels).

#include <string>

#include "app/MainModel.h"
#include "core/Result.h"
#include "lists/SettingsFile.h"

namespace velmora::cli {

class SettingsFileLoader {
 public:
  // Reads and checks `path`; nothing is applied yet.
  static Result<SettingsFileLoader> read(const std::string& path);

  // Before the device options and the source: the whole file, as loading does.
  void apply(MainModel& model) const;
  // After the source browse: the slider positions again.
  void applySlidersAgain(MainModel& model) const;

 private:
  explicit SettingsFileLoader(SettingsFileValues values) : values_(std::move(values)) {}
  SettingsFileValues values_;
};

}  // namespace velmora::cli
