#pragma once

// The job being prepared, as the main window holds it: the job settings, the
// texts its controls show, and its switches. The task-line writer reads this;
// source selection, the device profile, the preview windows, the subtitle
// options and the sliders set it. Values are kept as the controls show them
// (texts stay texts) because the task line serialises those texts.

#include <string>
#include <vector>

namespace velmora {

// The twelve codec switches of the main window, in task-line order (switch
// group positions 2 to 13).
struct JobSwitches {
  bool videoCopy = false;        // sCheckBox1  "Direct video stream copy"
  bool bFrames = false;          // dxCheckbox12 "B-Frames"
  bool twoPass = false;          // dxCheckbox1  "Use 2-pass encoding"
  bool deinterlace = false;      // dxCheckbox8  "Deinterlace"
  bool vhq = false;              // dxCheckbox9  "VHQ"
  bool forcedFramerate = false;  // dxCheckbox2 "Framerate (fps) :"
  bool ivtc = false;             // dxCheckbox7  "IVTC"
  bool xvid = false;             // dxCheckbox10 "XviD"
  bool audioCopy = false;        // dxCheckbox6  "Direct audio stream copy"
  bool noAudio = false;          // dxCheckbox3  "No audio"
  bool live = false;             // sCheckBox2   "Live" effect
  bool normalize = false;        // sCheckBox3   "Audio normalization"

  bool operator==(const JobSwitches&) const = default;
};

// Texts of the value controls, as shown.
struct JobControls {
  std::string label5 = "0";              // video quality index
  std::string staticText1 = "Original";  // sample rate: "Original" or Hz
  std::string staticText2 = "128";       // audio bitrate, kbit/s
  std::string staticText3 = "Stereo";    // "Stereo" or "Mono"
  std::string label18 = "0";             // volume slider position, 0..360
  int scrollBar6 = 36;                   // saturation slider position, 0..72 (neutral 36)
  std::string label25 = "0";             // contrast slider position, 0..60
  std::string label9 = "0";              // brightness slider position, 0..80
  std::string edit3 = "25.000";          // frame-rate box text

  bool operator==(const JobControls&) const = default;
};

// What a source of a multiple selection brings from its own identification:
// its output size fitted to the device, its length and frame rate, its
// FourCC. The first source's values are the job settings themselves.
struct SourceValues {
  std::string VidL = "0";
  std::string VidH = "0";
  long long Vidsize = 0;  // ms
  std::string Framerate = "25.000";
  std::string FourCC = "none";

  bool operator==(const SourceValues&) const = default;
};

struct JobSettings {
  std::string VidL = "0";    // output width (visible picture after cropping)
  std::string VidH = "0";    // output height
  int Crop1 = 0;             // scaled width before cropping
  int Crop2 = 0;             // scaled height before cropping
  std::string Coup1 = " ";   // cut start, whole seconds, or " "
  std::string Coup2 = " ";   // cut length, whole seconds, or " "
  long long Vidsize = 0;     // source duration, ms (0 or 1: unknown)
  double sourceSeconds = 0;  // the source's length as precisely as known, s; 0: unknown
  std::string Framerate = "25.000";
  std::string FourCC = "none";
  std::string nb_audio = "0";  // chosen audio stream, "0" = default
  std::string sub = " ";       // subtitle options, " " when none
  bool modeDVD = false;
  std::string fich_vob;       // DVD: VOB path without "_N.vob"
  int nbVobs = 0;             // DVD: number of VOB parts
  double Taille_estimee = 0;  // estimated output size, MB

  JobControls controls;
  JobSwitches switches;

  // Source box Edit1, destination box Edit2, and the lists of the sources
  // (ListBox5) and destinations (ListBox6) of a multiple selection.
  std::string Edit1;
  std::string Edit2;
  std::vector<std::string> ListBox5;
  std::vector<std::string> ListBox6;
  // One entry per source of ListBox5 (the first included) when source
  // selection identified each; empty: every source takes the settings above.
  std::vector<SourceValues> sourceValues;
};

// Settings outside the task line, read from the current settings when a
// job's script is built; they apply to every job of the queue.
struct EncodeContext {
  std::string Device = "PDA";
  std::string Orientation = "Normal";  // "Normal", "Droite" or "Gauche"
  std::string FontFile;                // subtitle font path
  std::string encoding = "latin1";     // subtitle text encoding
  std::string SubSize = "auto";        // subtitle size, "auto" or a number
  std::string audioFormatTag;          // of the most recently identified source
  // The main window's current frame rate: a job whose frame-rate text is
  // longer than 8 characters keeps it (the frame-rate box refuses such texts).
  std::string Framerate = "25.000";
  bool preview = false;  // the ten-second preview encode
};

}  // namespace velmora
