#pragma once

// The state of the main window's controls that the job settings do not hold:
// slider ranges and positions, enabled and visible states, label texts,
// button pictures and the status bar. Members keep the controls' names so a
// window binds each of its controls to the member of the same name.
//
// The values the task line reads (check box ticks, the texts of Label5,
// StaticText1..3, Label18, Label25, Label9, Edit1, Edit2, Edit3, the
// saturation position) are in JobSettings (core/JobSettings.h), once.

#include <array>
#include <string>
#include <vector>

#include "app/ButtonState.h"
#include "app/CheckBoxState.h"
#include "app/LabelState.h"
#include "app/SliderState.h"
#include "app/StatusPanelState.h"

namespace velmora {

struct MainWindowControls {
  // The window caption, set by the language step; "Fermer" while the
  // application closes, which the other windows' close handlers look for.
  std::string Caption = "Velmora";

  // Sliders (ranges as at design time; the device profile sets 1 and 4).
  SliderState ScrollBar1{.min = 0, .max = 20, .position = 12};  // video quality
  SliderState ScrollBar2{.min = 0, .max = 80, .position = 0};   // brightness
  SliderState ScrollBar3{
      .min = 0, .max = 10000, .position = 100};                 // channels: every change toggles
  SliderState ScrollBar4{.min = 1, .max = 6, .position = 1};    // audio quality preset
  SliderState ScrollBar5{.min = 0, .max = 360, .position = 0};  // volume
  SliderState ScrollBar6{.min = 0, .max = 72, .position = 36};  // saturation
  SliderState ScrollBar7{.min = 0, .max = 60, .position = 0};   // contrast
  SliderState ScrollBar8{.min = 0, .max = 60, .position = 32};  // audio bitrate: 256 - position x 4
  SliderState ScrollBar9{.min = 0, .max = 7, .position = 0};    // sample rate

  // Option check boxes (ticks: JobSettings::switches).
  CheckBoxState sCheckBox1{.caption = "Direct video stream copy"};
  CheckBoxState dxCheckbox12{.caption = "B-Frames"};
  CheckBoxState dxCheckbox1{.caption = "Use 2-pass encoding"};
  CheckBoxState dxCheckbox8{.caption = "Deinterlace"};
  CheckBoxState dxCheckbox9{.caption = "VHQ"};
  CheckBoxState dxCheckbox2{.caption = "Framerate (fps) :"};
  CheckBoxState dxCheckbox7{.caption = "IVTC"};
  CheckBoxState dxCheckbox10{.caption = "XviD"};
  CheckBoxState dxCheckbox6{.caption = "Direct audio stream copy"};
  CheckBoxState dxCheckbox3{.caption = "No audio"};
  CheckBoxState sCheckBox2{.caption = "\"Live\" effect"};
  CheckBoxState sCheckBox3{.caption = "Audio normalization"};

  // The cores one encode may use (ComboBox2, beside the advanced video
  // options' title): "1" to the machine's count; the last means all of
  // them, on any machine (platform/CoresSetting.h).
  std::vector<std::string> ComboBox2Items;
  int ComboBox2Index = 0;

  // Frame-rate box Edit3 (its text: JobSettings::controls.edit3).
  bool Edit3Visible = false;
  bool Edit3Enabled = true;
  // Displayed source and output names (read-only fields).
  std::string Edit4;
  std::string Edit5;

  LabelState Label4;                           // video bitrate hint
  LabelState Label7;                           // "Output dimensions : 320x240"
  LabelState Label8{.left = 192, .top = 198};  // estimated final size
  LabelState Label12;                          // audio preset hint
  LabelState Label13;                          // audio quality position
  LabelState Label14;                          // total duration (source selection)
  LabelState Label15{.visible = false};        // maximum-resolution caption
  LabelState Label17;                          // task list title, follows the task-list panel
  LabelState Label19;  // "Sound : +"; left = pixels moved left of its design place
  LabelState Label21;  // saturation distance from 36
  // Device caption; with the device-type button, shown while the task list is folded.
  LabelState Label27{.visible = false};
  LabelState Label28{.text = "Orientation :", .visible = false};
  LabelState Label29;                            // saturation sign
  LabelState Label30{.text = ">", .left = 346};  // audio panel toggle
  LabelState Label32;                            // sample-rate unit
  LabelState Label33{.text = "kbps"};
  LabelState Label36{.visible = false};  // resolution-class hint

  ButtonState dxButton6;                     // resize
  ButtonState dxButton11;                    // cut; off for a DVD title set
  ButtonState dxButton17{.enabled = false};  // file information, once a source is chosen
  // Subtitles, once a source is chosen; its hint names the chosen subtitle
  // file, or asks for one (set by source selection).
  ButtonState dxButton21{.enabled = false};
  ButtonState futureImage4{.visible = false,
                           .picture = "PDA_gauche.bmp",
                           .pictureOver = "PDA_gauche_over.bmp"};  // orientation Gauche
  ButtonState futureImage5{.visible = false,
                           .picture = "PDA_normal.bmp",
                           .pictureOver = "PDA_normal_over.bmp"};  // orientation Normal
  ButtonState futureImage6{.visible = false,
                           .picture = "PDA_droite.bmp",
                           .pictureOver = "PDA_droite_over.bmp"};  // orientation Droite
  ButtonState futureImage11{.visible = false};  // device-type button (device picture)
  ButtonState futureImage17{.visible = false};  // class medium (device picture)
  ButtonState futureImage18{
      .visible = false, .picture = "ArchosTV.bmp", .pictureOver = "ArchosTV_over.bmp"};
  ButtonState futureImage19{
      .visible = false, .picture = "Projo.bmp", .pictureOver = "Projo_over.bmp"};

  // Panels at their design widths: video and audio headings (0, 5), size,
  // bitrate, frame rate, a gap (4), frequency, channels, audio bitrate,
  // compressor. A width of 0 hides a panel.
  std::array<StatusPanelState, 10> StatusBar1{{{"", 50},
                                               {"", 128},
                                               {"", 76},
                                               {"", 120},
                                               {"", 16},
                                               {"", 50},
                                               {"", 136},
                                               {"", 52},
                                               {"", 52},
                                               {"", 80}}};

  // Texts of the file-information window the status bar and Label14 borrow.
  std::string frequencyLabel = "Frequency :";    // Form7 Label11
  std::string compressorLabel = "Compressor :";  // Form7 Label10
  std::string durationLabel = "Duration :";      // Form7's duration caption, borrowed by Label14
  // The help window's player link (set by the device profile).
  std::string playerLink;
};

}  // namespace velmora
