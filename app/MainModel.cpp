#include "app/MainModel.h"

#include <algorithm>

#include "core/AddJob.h"
#include "core/DeviceProfiles.h"
#include "core/LangTexts.h"
#include "core/QueueCollisions.h"
#include "core/ScriptBuilder.h"
#include "core/Text.h"
#include "platform/CoresSetting.h"
#include "platform/FileIdentity.h"
#include "platform/SystemUtils.h"

namespace velmora {

MainModel::MainModel(KeyValueStore& store, MainModelHost& host, Dialogs& dialogs)
    : host_(host),
      dialogs_(dialogs),
      settingsStore_(store),
      freeSpace_([](const std::string& path) { return Sar_EspaceLibreMo(path); }) {
  // The window creation's start values: a 320x240 picture, no source
  // duration yet, audio normalisation on (no cut is the settings' default).
  settings_.VidL = "320";
  settings_.VidH = "240";
  settings_.Crop1 = 320;
  settings_.Crop2 = 240;
  settings_.Vidsize = 1;
  settings_.switches.normalize = true;
  // Bring every label in line with its slider before anyone looks at them.
  ChangeScope scope(*this, kControlsChanged);
  for (Slider s : {Slider::ScrollBar1, Slider::ScrollBar2, Slider::ScrollBar4, Slider::ScrollBar5,
                   Slider::ScrollBar6, Slider::ScrollBar7})
    runSliderChange(s);
  controls_.Label7.text = Lang("Lang_VideoSize") + " : 320x240";
  controls_.Label27.text = Lang("Lang_DeviceType") + " " + Device_;
  MAJCheckboxes();
  MAJBar();
  showCores();
}

void MainModel::showCores() {
  const int usable = usableCores();
  controls_.ComboBox2Items.clear();
  for (int n = 1; n <= usable; ++n) controls_.ComboBox2Items.push_back(std::to_string(n));
  const int stored = settingsStore_.Cores();
  controls_.ComboBox2Index = (stored > 0 && stored < usable ? stored : usable) - 1;
}

void MainModel::ComboBox2Change(int index) {
  ChangeScope scope(*this, kControlsChanged);
  const int last = static_cast<int>(controls_.ComboBox2Items.size()) - 1;
  if (index < 0 || index > last) return;
  controls_.ComboBox2Index = index;
  settingsStore_.setCores(index == last ? 0 : index + 1);
}

// ---- State ----------------------------------------------------------------

void MainModel::setDevice(std::string device) {
  Device_ = std::move(device);
  changed(kControlsChanged);
}

void MainModel::setOrientation(std::string orientation) {
  Orientation_ = std::move(orientation);
  changed(kControlsChanged);
}

void MainModel::setArchosScreen(int archosScreen) {
  ArchosScreen_ = archosScreen;
  changed(kControlsChanged);
}

std::string MainModel::getShortDevice() {
  Device_ = normalizeDevice(Device_);
  return velmora::getShortDevice(Device_);
}

std::string MainModel::getResolution() {
  Device_ = normalizeDevice(Device_);
  return velmora::getResolution(Device_, ArchosScreen_);
}

EncodeContext MainModel::encodeContext(bool preview) const {
  EncodeContext context;
  context.Device = Device_;
  context.Orientation = Orientation_;
  context.FontFile = FontFile;
  context.encoding = encoding;
  context.SubSize = SubSize;
  context.audioFormatTag = VidInfo_.dsMediaAudioFormatTag;
  context.Framerate = settings_.Framerate;
  context.preview = preview;
  return context;
}

void MainModel::setFreeSpaceFunction(FreeSpaceFunction function) {
  freeSpace_ = std::move(function);
}

// ---- Settings -------------------------------------------------------------

SavedSettings MainModel::savedSettings() const {
  const JobSwitches& s = settings_.switches;
  SavedSettings saved;
  saved.Device = Device_;
  saved.Orientation = Orientation_;
  saved.ArchosScreen = ArchosScreen_;
  saved.Brightness = controls_.ScrollBar2.position;
  saved.Volume = controls_.ScrollBar5.position;
  saved.Colors = controls_.ScrollBar6.position;
  saved.QualVid = controls_.ScrollBar1.position;
  saved.QualAud = controls_.ScrollBar4.position;
  saved.twoPass = s.twoPass;
  saved.noAudio = s.noAudio;
  saved.audioCopy = s.audioCopy;
  saved.ivtc = s.ivtc;
  saved.deinterlace = s.deinterlace;
  saved.vhq = s.vhq;
  saved.xvid = s.xvid;
  return saved;
}

void MainModel::SaveConfig() { settingsStore_.SaveConfig(savedSettings()); }

bool MainModel::saveConfigAtClose() { return settingsStore_.saveAtClose(savedSettings()); }

void MainModel::RestoreConfig() {
  ChangeScope scope(*this, kControlsChanged);
  JobSwitches cleared;
  cleared.normalize = true;  // audio normalisation is on by default
  settings_.switches = cleared;

  Device_ = kDefaultDevice;
  Orientation_ = "Normal";
  ArchosScreen_ = 0;
  const StoredDeviceSettings stored = settingsStore_.readDeviceSettings();
  if (stored.Orientation) Orientation_ = *stored.Orientation;
  if (stored.ArchosScreen) ArchosScreen_ = *stored.ArchosScreen;
  if (stored.Device) Device_ = *stored.Device;

  showDeviceControls();
  MAJCheckboxes();
}

// ---- Jobs and other buttons -----------------------------------------------

bool MainModel::dxButton3Click() {
  ChangeScope scope(*this, kControlsChanged);
  const std::string oldEdit1 = settings_.Edit1;
  const std::string oldEdit2 = settings_.Edit2;
  const bool boxesFilled = !settings_.Edit1.empty() && !settings_.Edit2.empty();
  // Measured only when the job can get as far as the free-space check.
  const long long freeMb = boxesFilled ? freeSpace_(settings_.Edit2) : 0;
  AddJobOutcome outcome = addJob(settings_, Device_, {LMax_, HMax_}, freeMb);
  const bool spaceRefusal =
      !outcome.added && startsWith(outcome.message, Lang("Lang_notEnoughFreeSpace"));
  // The task list opens as soon as the fields are found complete, so the
  // user sees the list the job goes to, even when the disk then refuses it.
  if ((outcome.added || spaceRefusal) && !taskListPanel_.openOrOpening()) {
    taskListPanel_.startOpening();
    changed(kAnimationChanged);
  }
  if (outcome.added) refuseCollisions(outcome);
  settings_ = std::move(outcome.settings);
  if (!outcome.added) {
    dialogs_.showMessage(outcome.message);
    return false;
  }
  ListBox1_.insert(ListBox1_.end(), outcome.taskLines.begin(), outcome.taskLines.end());
  ListBox4_.insert(ListBox4_.end(), outcome.displayLines.begin(), outcome.displayLines.end());
  controls_.Label8.text.clear();
  changed(kTaskListChanged);
  fireSourceFieldChanges(oldEdit1, oldEdit2);
  return true;
}

// A job whose files collide with the list's (or with each other) is refused
// as the run would refuse it, and changes nothing.
void MainModel::refuseCollisions(AddJobOutcome& outcome) const {
  std::vector<std::string> lines = ListBox1_;
  lines.insert(lines.end(), outcome.taskLines.begin(), outcome.taskLines.end());
  Status apart = checkQueueCollisions(lines, usesContainerStep(Device_, false), fileIdentityKey,
                                      ListBox1_.size());
  if (apart) return;
  outcome.added = false;
  outcome.message = apart.error();
  outcome.settings = settings_;
}

// The boxes' change events, for the emptying done here rather than by the
// user: whoever handles a new source (its lists, labels, stream lists) must
// see the source go, or a later job would mix the old source's values in.
void MainModel::fireSourceFieldChanges(const std::string& oldEdit1, const std::string& oldEdit2) {
  if (settings_.Edit1 != oldEdit1 && edit1Changed_) edit1Changed_();
  if (settings_.Edit2 != oldEdit2 && edit2Changed_) edit2Changed_();
}

void MainModel::dxButton15Click() { host_.openHelp(InterfaceGraphique); }

void MainModel::dxButton17Click() { host_.openFileInformation(); }

void MainModel::dxButton23Click() {
  dialogs_.openUrl(settingsStore_.linkAddresses().donationPage(french()));
}

}  // namespace velmora
