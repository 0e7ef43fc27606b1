#pragma once

// The main window without widgets: the job being prepared, the state of every
// control, the device state, the task list, and the window's handlers under
// their own names. A Qt window binds its controls to this model and forwards
// its events to the handlers; the command-line front end drives the same
// handlers. Messages and dialogs go through core/Dialogs.h, the other
// windows it opens through MainModelHost.
//
// Observation (core/Observable.h): every handler announces what it changed
// to the listeners, once, when it ends. Callers that change state directly
// (source selection, the preview windows, settings files, the queue runner)
// do it through an edit, the only way to reach the fields for writing:
//
//   MainModel::Edit edit = model.edit(kTaskListChanged);
//   edit.ListBox1().push_back(line);
//   model.MAJTaille();  // handlers called inside an edit are announced with it
//
// The listeners hear of the edit when it ends. Slider positions are set with
// setSliderPosition(), which runs the slider's change handler as the control
// would. A window watches the model through the model bridge
// (app/ModelBridge.h), which also drives the animation timer.
//
// Single-threaded: everything runs on the interface thread.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/AudioPanel.h"
#include "app/MainModelHost.h"
#include "app/MainWindowControls.h"
#include "app/SettingsStore.h"
#include "app/TaskListPanel.h"
#include "core/AddJob.h"
#include "core/Dialogs.h"
#include "core/JobSettings.h"
#include "core/MediaInfo.h"
#include "core/Observable.h"
#include "core/TimerState.h"
#include "platform/KeyValueStore.h"

namespace velmora {

enum class Slider {
  ScrollBar1,  // video quality
  ScrollBar2,  // brightness
  ScrollBar3,  // channels
  ScrollBar4,  // audio quality
  ScrollBar5,  // volume
  ScrollBar6,  // saturation
  ScrollBar7,  // contrast
  ScrollBar8,  // audio bitrate
  ScrollBar9,  // sample rate
};

enum class OptionBox {
  sCheckBox1,    // direct video stream copy
  dxCheckbox12,  // B-frames
  dxCheckbox1,   // two-pass
  dxCheckbox8,   // deinterlace
  dxCheckbox9,   // VHQ
  dxCheckbox2,   // forced frame rate
  dxCheckbox7,   // IVTC
  dxCheckbox10,  // XviD
  dxCheckbox6,   // direct audio stream copy
  dxCheckbox3,   // no audio
  sCheckBox2,    // "Live" effect
  sCheckBox3,    // audio normalisation
};

// What a change notification covers (bits).
enum ModelChange : unsigned {
  kControlsChanged = 1,   // any control state, setting or device value
  kTaskListChanged = 2,   // ListBox1 / ListBox4 / ListBox7 changed, or the view must be redrawn
  kAnimationChanged = 4,  // a panel moved; animating() tells whether ticks must go on
};

class MainModel final : public Observable {
 public:
  using FreeSpaceFunction = std::function<long long(const std::string& path)>;

  // `store` holds the settings (SaveConfig / RestoreConfig); all three must
  // outlive the model. The job settings start as the window creation sets
  // them (320x240, Vidsize 1, no cut); call RestoreConfig() and MAJDevice()
  // at the first activation.
  MainModel(KeyValueStore& store, MainModelHost& host, Dialogs& dialogs);

  // ---- Editing ------------------------------------------------------------
  // Write access to the model's state from outside its handlers. The edit's
  // `changes` (ModelChange bits) are announced when the outermost edit or
  // handler ends; touch() adds bits on the way. Edits and handlers nest.
  class Edit {
   public:
    Edit(MainModel& model, unsigned changes) : model_(model), scope_(model, changes) {}
    Edit(const Edit&) = delete;
    Edit& operator=(const Edit&) = delete;

    void touch(unsigned changes) { scope_.add(changes); }

    JobSettings& settings() { return model_.settings_; }
    MainWindowControls& controls() { return model_.controls_; }
    EnumVid& VidInfo() { return model_.VidInfo_; }
    std::vector<std::string>& ListBox1() { return model_.ListBox1_; }
    std::vector<std::string>& ListBox4() { return model_.ListBox4_; }
    std::vector<std::string>& ListBox7() { return model_.ListBox7_; }
    std::vector<std::string>& audioStreams() { return model_.audioStreams_; }
    std::vector<std::string>& subtitleStreams() { return model_.subtitleStreams_; }
    std::vector<std::string>& dvdSubtitles() { return model_.dvdSubtitles_; }

   private:
    MainModel& model_;
    ChangeScope scope_;
  };
  // `model.edit().settings().Edit1 = path;` is an edit of one statement.
  Edit edit(unsigned changes = kControlsChanged) { return Edit(*this, changes); }

  // The animation timer's state: 36 ms ticks of tickAnimations() while a
  // panel moves (announced with kAnimationChanged).
  static constexpr int kAnimationTickMs = 36;
  TimerState animationTimer() const { return {animating(), kAnimationTickMs}; }

  // ---- Source and destination boxes ---------------------------------------
  // The change events of Edit1 and Edit2 for the emptying the model does
  // itself ("Add to the list" after adding, the device choice): the handler
  // runs right after the box's text changed, Edit1's before Edit2's, inside
  // the model's handler (so its changes are notified with the handler's).
  // Only a text that really changed fires, as a box's change event does.
  // Source selection registers itself; one handler each, nullptr removes it.
  using FieldChangeHandler = std::function<void()>;
  void setEdit1ChangeHandler(FieldChangeHandler handler) { edit1Changed_ = std::move(handler); }
  void setEdit2ChangeHandler(FieldChangeHandler handler) { edit2Changed_ = std::move(handler); }

  // ---- State (read; write through edit()) --------------------------------
  const JobSettings& settings() const { return settings_; }
  const MainWindowControls& controls() const { return controls_; }
  const EnumVid& VidInfo() const { return VidInfo_; }  // the last identified source
  const std::vector<std::string>& ListBox1() const { return ListBox1_; }  // queue of task lines
  const std::vector<std::string>& ListBox4() const { return ListBox4_; }  // task list display lines
  const std::vector<std::string>& ListBox7() const { return ListBox7_; }  // saved copy of the queue
  const TaskListPanel& taskListPanel() const { return taskListPanel_; }
  const AudioPanel& audioPanel() const { return audioPanel_; }
  SettingsStore& settingsStore() { return settingsStore_; }
  // The streams of the current source, for the audio and subtitle windows:
  // audio streams ("Stream 1: eng (ac3)"), embedded subtitle streams
  // ("Subtitle 0: ger") and a DVD title set's subtitle tracks (one per
  // listing line). Filled by the source-change handling.
  const std::vector<std::string>& audioStreams() const { return audioStreams_; }
  const std::vector<std::string>& subtitleStreams() const { return subtitleStreams_; }
  const std::vector<std::string>& dvdSubtitles() const { return dvdSubtitles_; }

  // Device state, as stored and as the scripts read it.
  const std::string& Device() const { return Device_; }
  const std::string& Orientation() const { return Orientation_; }
  int ArchosScreen() const { return ArchosScreen_; }
  // Set without any reaction (loading settings); follow with MAJDevice().
  void setDevice(std::string device);
  void setOrientation(std::string orientation);
  void setArchosScreen(int archosScreen);
  int LMax() const { return LMax_; }
  int HMax() const { return HMax_; }
  std::string getShortDevice();  // normalises Device first
  std::string getResolution();   // "320x240", normalises Device first

  // Settings outside the task line, kept for the scripts.
  std::string Langue = "en";  // interface language code
  std::string FontFile;
  std::string SubSize = "auto";
  std::string encoding = "latin1";
  // The user named `encoding` (rather than the language or the system
  // choosing it): a subtitle file that is not UTF-8 is read in it, before
  // any guess of a detector (core/SubtitleEncoding.h).
  bool encodingChosen = false;
  bool InterfaceGraphique = true;
  bool french() const { return Langue == "fr"; }

  // The settings outside the task line for building a job's script.
  EncodeContext encodeContext(bool preview = false) const;

  // Free space (MB) of the destination's file system; Sar_EspaceLibreMo by default.
  void setFreeSpaceFunction(FreeSpaceFunction function);

  // ---- Settings ----------------------------------------------------------
  // Writes the settings (see SettingsStore.h for the values).
  void SaveConfig();
  // Clears the switches (normalisation on), reads Device, Orientation and
  // ArchosScreen back (defaults when absent), shows the device-dependent
  // controls and applies the enabling rules.
  void RestoreConfig();
  // The close sequence's save: nothing after the uninstall command. False
  // when nothing was written (uninstalled, or the store refused).
  bool saveConfigAtClose();

  // ---- Device ------------------------------------------------------------
  // Applies the profile of Device: output size, quality sliders, labels,
  // pictures, then the enabling rules.
  void MAJDevice();
  // Device-kind buttons of the chooser.
  void futureImage1Click();   // PDA
  void futureImage2Click();   // VGA (e800)
  void futureImage3Click();   // Smartphone
  void futureImage7Click();   // Palm Tungsten
  void futureImage8Click();   // PC
  void futureImage9Click();   // Archos: stores the AV100/AV300 and opens the model page
  void futureImage12Click();  // iRiver H340
  void futureImage13Click();  // iRiver PMP100
  void futureImage14Click();  // High Definition TV
  void futureImage16Click();  // HomeCinema
  // Any device by name, as the chooser's kind buttons do.
  void chooseDevice(const std::string& device);
  // After the chooser's model page stored a model name in the store value Device.
  void enregArchos();
  // The chooser's model buttons: store `model` as Device, then enregArchos().
  void chooseArchosModel(const std::string& model);
  void futureImage4Click();   // any orientation button: Normal -> Droite -> Gauche
  void futureImage17Click();  // any resolution-class button: 0 -> 1 -> 2 -> 0
  void futureImage18Click();
  void futureImage19Click();
  void futureImage11Click();  // device-type button: opens the chooser

  // ---- Options -----------------------------------------------------------
  void MAJCheckboxes();
  void MAJTaille();
  void MAJBar();
  bool checked(OptionBox box) const;
  // Sets a tick without any reaction (loading settings); follow with MAJCheckboxes.
  void setChecked(OptionBox box, bool on);
  // The user's click: toggles an enabled box and runs its handler. False
  // when the box is disabled (nothing happens).
  bool toggleCheckBox(OptionBox box);
  // The box's click handler, its tick already set. The window also calls it
  // on the mouse-button release; running it twice changes nothing.
  void checkBoxClick(OptionBox box);

  // ---- Sliders and the frame-rate box ------------------------------------
  const SliderState& slider(Slider which) const;
  // Sets the position (clamped to the range) and runs the change handler
  // when it moved.
  void setSliderPosition(Slider which, int position);
  // Sets the range, clamping the position (the handler runs if it moved).
  void setSliderRange(Slider which, int min, int max);
  void ScrollBar1Change();
  void ScrollBar2Change();
  void ScrollBar3Change();
  void ScrollBar4Change();
  void ScrollBar5Change();
  void ScrollBar6Change();
  void ScrollBar7Change();
  void ScrollBar8Change();
  void ScrollBar9Change();
  // Whether the frame-rate box accepts a typed key.
  bool Edit3KeyPress(char key) const;
  void Edit3Change();
  // The box's text set (typed or pasted), then Edit3Change.
  void setEdit3Text(const std::string& text);

  // ---- Panels ------------------------------------------------------------
  void dxButton14Click();  // advanced options: fold / open the task-list panel
  // The cores choice (ComboBox2): saved at once as the setting Cores, 0 for
  // the last entry (all cores).
  void ComboBox2Change(int index);
  void Label30Click();     // audio panel toggle (nothing while disabled)
  bool animating() const;  // a panel animation wants ticks
  // One 36 ms period of every running animation.
  void tickAnimations();

  // ---- Jobs and other buttons --------------------------------------------
  // "Add to the list": appends one task line per source to ListBox1 and
  // ListBox4 and empties the source and output boxes, or shows the reason
  // through the host and adds nothing. A job that would write a file the
  // list's tasks write or read, or whose own tasks would (one output named
  // twice), is refused so (core/QueueCollisions.h). True when added.
  bool dxButton3Click();
  void dxButton15Click();  // help
  void dxButton17Click();  // file information
  void dxButton23Click();  // donation page (a setting), French or English

 private:
  void showCores();  // ComboBox2 from the machine and the setting
  void selectDevice(const std::string& device);
  void finishDeviceChoice();
  void clearSourceAndOutput();
  void fireSourceFieldChanges(const std::string& oldEdit1, const std::string& oldEdit2);
  void refuseCollisions(AddJobOutcome& outcome) const;
  void showDeviceControls();
  void showOrientationButton();
  void showResolutionClassButton();
  void setResolutionLabels();
  void applyTaskListTick(const TaskListTick& tick);
  void applyAudioPanel();
  void applyAudioPreset();
  void setPositionSilently(Slider which, int position);
  void runSliderChange(Slider which);
  SliderState& sliderOf(Slider which);
  bool& switchOf(OptionBox box);
  CheckBoxState& checkBoxOf(OptionBox box);
  SavedSettings savedSettings() const;

  MainModelHost& host_;
  Dialogs& dialogs_;
  SettingsStore settingsStore_;
  FreeSpaceFunction freeSpace_;

  JobSettings settings_;
  MainWindowControls controls_;
  EnumVid VidInfo_;
  std::vector<std::string> ListBox1_;
  std::vector<std::string> ListBox4_;
  std::vector<std::string> ListBox7_;
  std::vector<std::string> audioStreams_;
  std::vector<std::string> subtitleStreams_;
  std::vector<std::string> dvdSubtitles_;
  TaskListPanel taskListPanel_;
  AudioPanel audioPanel_;

  std::string Device_ = kDefaultDevice;
  std::string Orientation_ = "Normal";
  int ArchosScreen_ = 0;
  int LMax_ = 320;
  int HMax_ = 240;

  FieldChangeHandler edit1Changed_;
  FieldChangeHandler edit2Changed_;
};

}  // namespace velmora
