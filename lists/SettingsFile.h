#pragma once

// Settings files (.vlms): a preset of the main window's job settings, the
// device included, in an initialisation file with two sections.
//
//   [Options]          slider positions (ScrollBar1, 4, 9, 8, 3, 2, 6, 7, 5)
//   VideoQuality, AudioQuality, AudioFrequency, AudioBitrate, AudioChannels,
//   Brightness, Saturation, Contrast, Sound
//   [AdvancedOptions]
//   Device, Orientation, ArchosScreen, 2pass, Deinterlace, VHQ,
//   DirectAudioStreamCopy, DirectVideoStreamCopy, NoAudio, Framerate, FPS,
//   IVTC, BFrames, XviD, volnorm, live
//
// Integers in decimal, truth values 1 / 0 (any whole number other than 0
// reads as true), strings as they are. Saving writes the keys in this order
// and keeps any other content of an existing file.
//
// Two ways to load:
//   - ReadConfig (the window's load button, a file opened from the desktop):
//     a missing file, a missing key or a value that does not read takes its
//     default, silently; a missing file thus applies PDA and every default.
//   - ReadConfigChecked (the command-line front end): the file must exist,
//     parse as an initialisation file with at least one of the two sections,
//     and every key present must hold a value of its kind; otherwise nothing
//     is applied and the error names the line or the key.

#include <string>

#include "app/MainModel.h"
#include "core/Dialogs.h"
#include "core/Result.h"
#include "lists/IniDocument.h"

namespace velmora {

// Every value of a settings file; the defaults are those of a missing key.
struct SettingsFileValues {
  // [Options]
  int VideoQuality = 12;    // ScrollBar1
  int AudioQuality = 1;     // ScrollBar4
  int AudioFrequency = 5;   // ScrollBar9
  int AudioBitrate = 58;    // ScrollBar8
  int AudioChannels = 100;  // ScrollBar3
  int Brightness = 16;      // ScrollBar2
  int Saturation = 42;      // ScrollBar6
  int Contrast = 0;         // ScrollBar7
  int Sound = 0;            // ScrollBar5
  // [AdvancedOptions]
  std::string Device = "PDA";
  std::string Orientation = "Normal";
  int ArchosScreen = 0;
  bool twoPass = false;          // 2pass, dxCheckbox1
  bool deinterlace = false;      // Deinterlace, dxCheckbox8
  bool vhq = true;               // VHQ, dxCheckbox9
  bool audioCopy = false;        // DirectAudioStreamCopy, dxCheckbox6
  bool videoCopy = false;        // DirectVideoStreamCopy, sCheckBox1
  bool noAudio = false;          // NoAudio, dxCheckbox3
  bool forcedFramerate = false;  // Framerate, dxCheckbox2
  std::string FPS = "25.000";    // Edit3 as typed
  bool ivtc = false;             // IVTC, dxCheckbox7
  bool bFrames = false;          // BFrames, dxCheckbox12
  bool xvid = false;             // XviD, dxCheckbox10
  bool volnorm = false;          // volnorm, sCheckBox3
  bool live = false;             // live, sCheckBox2

  bool operator==(const SettingsFileValues&) const = default;
};

// The values of `document`, each key missing or unreadable taking its default.
SettingsFileValues readSettingsValues(const IniDocument& document);
// The same, but a document without either section, or a key present with a
// value of the wrong kind, is an error naming the key. Checked beyond their
// kind: Orientation (Normal, Gauche or Droite), ArchosScreen (0 to 2), FPS
// (a frame rate the frame-rate box accepts, at most 8 characters) and Device
// (a name of the device table, former names included).
Result<SettingsFileValues> readCheckedSettingsValues(const IniDocument& document);

// Writes every key of `values` into `document`, in the order above.
void writeSettingsValues(IniDocument& document, const SettingsFileValues& values);

// The values as the main window holds them now.
SettingsFileValues currentSettingsValues(const MainModel& model);

// Applies `values` to the main window as a loaded file does: the device
// (stored, settings restored, profile applied), orientation and resolution
// class, the option ticks without their click handlers, the frame-rate box
// (its change handler runs), the slider positions in file order (each change
// handler runs; positions are clamped to the range), the status bar, and the
// orientation and resolution-class controls with the enabling rules.
void applySettingsValues(MainModel& model, const SettingsFileValues& values);

// The window's load: reads `path` leniently and applies it. Never fails.
void ReadConfig(MainModel& model, const std::string& path);
// The checked load described above; nothing is applied on failure.
Status ReadConfigChecked(MainModel& model, const std::string& path);

// Writes the current values into `path` (created when missing, other content
// kept when it exists), atomically.
Status saveSettingsFile(const MainModel& model, const std::string& path);

// The two buttons of the advanced-options area.
inline const FileDialogSpec SaveDialog3{"Save Velmora settings", "Settings Velmora|*.vlms",
                                        "Settings_Velmora.vlms", "vlms"};
inline const FileDialogSpec OpenDialog4{" Open settings", "Velmora settings|*.vlms", "", ""};
// Save settings: the save dialog, then saveSettingsFile with no question
// about an existing file; a failed write goes to showError.
void dxButton20Click(MainModel& model, Dialogs& dialogs);
// Load settings: the open dialog, then ReadConfig.
void dxButton19Click(MainModel& model, Dialogs& dialogs);

}  // namespace velmora
