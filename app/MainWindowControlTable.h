#pragma once

// The main window's option check boxes and sliders, each described once: its
// object name (the window finds its widget by it), what it means, the state
// it shows (MainWindowControls), the setting it changes, the handler its
// change runs, and the command-line option that sets it. The model looks its
// fields up here, the window binds its controls in a loop over these tables,
// and the command line takes its switch options and its slider option names
// from them.
//
// The order is the order of the command line's usage text: video, then audio.

#include <array>

#include "app/MainModel.h"

namespace velmora {

struct CheckBoxControl {
  OptionBox box;
  const char* objectName;
  const char* meaning;
  bool JobSwitches::*tick;                   // the setting the tick changes
  CheckBoxState MainWindowControls::*state;  // caption and enabled state
  // The command-line option. A switch (--two-pass[=off]) unless
  // `optionTakesValue`: the frame-rate box is set with its rate (--fps 25).
  const char* option;
  bool optionTakesValue = false;
};

struct SliderControl {
  Slider slider;
  const char* objectName;
  const char* meaning;
  SliderState MainWindowControls::*state;
  void (MainModel::*change)();  // run when the position moves
  const char* option;           // the command-line option that moves it
};

inline constexpr std::array<CheckBoxControl, 12> kCheckBoxControls{{
    {OptionBox::dxCheckbox1, "dxCheckbox1", "two-pass encoding", &JobSwitches::twoPass,
     &MainWindowControls::dxCheckbox1, "--two-pass"},
    {OptionBox::dxCheckbox10, "dxCheckbox10", "XviD video encoder", &JobSwitches::xvid,
     &MainWindowControls::dxCheckbox10, "--xvid"},
    {OptionBox::dxCheckbox12, "dxCheckbox12", "B-frames", &JobSwitches::bFrames,
     &MainWindowControls::dxCheckbox12, "--bframes"},
    {OptionBox::dxCheckbox9, "dxCheckbox9", "slower, higher-quality encoding", &JobSwitches::vhq,
     &MainWindowControls::dxCheckbox9, "--vhq"},
    {OptionBox::dxCheckbox8, "dxCheckbox8", "deinterlace", &JobSwitches::deinterlace,
     &MainWindowControls::dxCheckbox8, "--deinterlace"},
    {OptionBox::dxCheckbox7, "dxCheckbox7", "inverse telecine", &JobSwitches::ivtc,
     &MainWindowControls::dxCheckbox7, "--ivtc"},
    {OptionBox::dxCheckbox2, "dxCheckbox2", "force the output frame rate",
     &JobSwitches::forcedFramerate, &MainWindowControls::dxCheckbox2, "--fps", true},
    {OptionBox::sCheckBox1, "sCheckBox1", "copy the video stream", &JobSwitches::videoCopy,
     &MainWindowControls::sCheckBox1, "--video-copy"},
    {OptionBox::dxCheckbox6, "dxCheckbox6", "copy the audio stream", &JobSwitches::audioCopy,
     &MainWindowControls::dxCheckbox6, "--audio-copy"},
    {OptionBox::dxCheckbox3, "dxCheckbox3", "output without audio", &JobSwitches::noAudio,
     &MainWindowControls::dxCheckbox3, "--no-audio"},
    {OptionBox::sCheckBox2, "sCheckBox2", "\"Live\" stereo widening", &JobSwitches::live,
     &MainWindowControls::sCheckBox2, "--live"},
    {OptionBox::sCheckBox3, "sCheckBox3", "audio normalisation", &JobSwitches::normalize,
     &MainWindowControls::sCheckBox3, "--normalize"},
}};

inline constexpr std::array<SliderControl, 9> kSliderControls{{
    {Slider::ScrollBar1, "ScrollBar1", "video quality", &MainWindowControls::ScrollBar1,
     &MainModel::ScrollBar1Change, "--video-quality"},
    {Slider::ScrollBar4, "ScrollBar4", "audio quality preset", &MainWindowControls::ScrollBar4,
     &MainModel::ScrollBar4Change, "--audio-quality"},
    {Slider::ScrollBar9, "ScrollBar9", "audio sample rate", &MainWindowControls::ScrollBar9,
     &MainModel::ScrollBar9Change, "--sample-rate"},
    {Slider::ScrollBar8, "ScrollBar8", "audio bitrate", &MainWindowControls::ScrollBar8,
     &MainModel::ScrollBar8Change, "--audio-bitrate"},
    {Slider::ScrollBar3, "ScrollBar3", "audio channels", &MainWindowControls::ScrollBar3,
     &MainModel::ScrollBar3Change, "--channels"},
    {Slider::ScrollBar5, "ScrollBar5", "volume boost", &MainWindowControls::ScrollBar5,
     &MainModel::ScrollBar5Change, "--volume"},
    {Slider::ScrollBar2, "ScrollBar2", "brightness", &MainWindowControls::ScrollBar2,
     &MainModel::ScrollBar2Change, "--brightness"},
    {Slider::ScrollBar7, "ScrollBar7", "contrast", &MainWindowControls::ScrollBar7,
     &MainModel::ScrollBar7Change, "--contrast"},
    {Slider::ScrollBar6, "ScrollBar6", "saturation", &MainWindowControls::ScrollBar6,
     &MainModel::ScrollBar6Change, "--saturation"},
}};

// The entry of `box` / `slider`; every one has exactly one (checked by tests).
constexpr const CheckBoxControl& controlOf(OptionBox box) {
  for (const CheckBoxControl& control : kCheckBoxControls)
    if (control.box == box) return control;
  return kCheckBoxControls.back();
}

constexpr const SliderControl& controlOf(Slider slider) {
  for (const SliderControl& control : kSliderControls)
    if (control.slider == slider) return control;
  return kSliderControls.back();
}

}  // namespace velmora
