// MainModel: the device, its profile, and the device-dependent controls.

#include "app/MainModel.h"
#include "core/DeviceApplication.h"
#include "core/DeviceProfiles.h"

namespace velmora {

// Carries a device choice through to the output size, the sliders, the labels and the visible
// buttons. A choice is written to the settings store, read back by RestoreConfig(), turned into a
// profile by MAJDevice() and finished by emptying the source and output boxes. The store is the
// meeting point: a value that must outlive a RestoreConfig() has to be saved first. MAJDevice()
// ends in the handlers of the sliders and check boxes, so the size and Device_ they read are set
// before they run.
void MainModel::MAJDevice() {
  ChangeScope scope(*this, kControlsChanged);
  const DeviceApplication a =
      velmora::MAJDevice({Device_, ArchosScreen_, settings_.VidL, settings_.VidH, french()});
  Device_ = a.device;
  // Without a picture both buttons keep the one they had.
  if (!a.picture.empty()) {
    controls_.futureImage11.picture = controls_.futureImage17.picture = a.picture;
    controls_.futureImage11.pictureOver = controls_.futureImage17.pictureOver = a.pictureOver;
  }
  controls_.Label27.text = a.deviceLabel;
  if (a.playerLink) controls_.playerLink = *a.playerLink;
  LMax_ = a.LMax;
  HMax_ = a.HMax;
  // The current size went in as input and comes back as the profile allows it. It has to be in
  // place before ScrollBar1Change() below, whose estimate and status bar read it.
  settings_.VidL = a.VidL;
  settings_.VidH = a.VidH;
  settings_.Crop1 = a.Crop1;
  settings_.Crop2 = a.Crop2;
  controls_.Label7.text = a.sizeLabel;

  // The quality sliders take the profile's defaults; their reactions run
  // even when a position stays, so the audio details follow the preset again.
  controls_.ScrollBar1.min = 0;
  // The range is written directly because setSliderRange() would already run the handler if the
  // old position had to be clamped; this way it runs once, with the final position.
  controls_.ScrollBar1.max = a.video.max;
  setPositionSilently(Slider::ScrollBar1, a.video.position);
  ScrollBar1Change();
  controls_.ScrollBar4.min = 1;
  controls_.ScrollBar4.max = a.audioMax;
  // A profile without an audio position keeps the current one, clamped to the new range: with
  // audioMax 5, a position of 7 becomes 5.
  setPositionSilently(Slider::ScrollBar4, a.audioPosition.value_or(controls_.ScrollBar4.position));
  ScrollBar4Change();
  if (a.brightness) setSliderPosition(Slider::ScrollBar2, *a.brightness);
  if (a.saturation) setSliderPosition(Slider::ScrollBar6, *a.saturation);
  // Comes after the sliders, since it may move ScrollBar4 again and may replace the estimate they
  // left in Label8 with the source's size.
  MAJCheckboxes();
}

// ---- Device choice --------------------------------------------------------

void MainModel::futureImage1Click() { chooseDevice("PDA"); }
void MainModel::futureImage2Click() { chooseDevice("VGA (e800)"); }
void MainModel::futureImage3Click() { chooseDevice("Smartphone"); }
void MainModel::futureImage7Click() { chooseDevice("Palm Tungsten"); }
void MainModel::futureImage8Click() { chooseDevice("PC"); }
void MainModel::futureImage12Click() { chooseDevice("iRiver H340"); }
void MainModel::futureImage13Click() { chooseDevice("iRiver PMP100"); }
void MainModel::futureImage14Click() { chooseDevice("High Definition TV"); }
void MainModel::futureImage16Click() { chooseDevice("HomeCinema"); }

void MainModel::chooseDevice(const std::string& device) {
  ChangeScope scope(*this, kControlsChanged);
  // Devices without an orientation choice start from the medium class and
  // an upright picture; the PDA types keep the orientation the user chose.
  if (choiceResetsScreenAndOrientation(device)) {
    ArchosScreen_ = 0;
    Orientation_ = "Normal";
    controls_.Label28.visible = false;
    // Saved now because selectDevice() calls RestoreConfig(), which reads the class and
    // orientation back and would otherwise return the old ones.
    SaveConfig();
  } else {
    controls_.Label28.visible = true;
  }
  selectDevice(device);
}

void MainModel::selectDevice(const std::string& device) {
  const bool stored = settingsStore_.writeDevice(device);
  RestoreConfig();
  // The restore reads the name back from the store; when the store refused
  // the write, the choice must not be lost for this session.
  if (!stored) Device_ = device;
  finishDeviceChoice();
}

void MainModel::finishDeviceChoice() {
  MAJDevice();
  // The slider handlers in MAJDevice() refreshed the bar before MAJCheckboxes() settled the
  // switches it shows, so it is built once more.
  MAJBar();
  clearSourceAndOutput();
}

void MainModel::clearSourceAndOutput() {
  // The old texts are kept so that only a box whose text really changed fires its handler.
  const std::string oldEdit1 = settings_.Edit1;
  const std::string oldEdit2 = settings_.Edit2;
  settings_.ListBox5.clear();
  settings_.ListBox6.clear();
  settings_.sourceValues.clear();
  settings_.Edit1.clear();
  settings_.Edit2.clear();
  // After a device choice this removes the estimate MAJDevice() has just written. Both boxes and
  // this label are empty before either handler runs, so Edit1's handler already finds Edit2 empty.
  controls_.Label8.text.clear();
  fireSourceFieldChanges(oldEdit1, oldEdit2);
}

void MainModel::futureImage9Click() {
  ChangeScope scope(*this, kControlsChanged);
  ArchosScreen_ = 0;
  Orientation_ = "Normal";
  controls_.Label28.visible = false;
  SaveConfig();
  // Only the store gets the default name here; this handler leaves Device_ alone, and the chosen
  // model reaches it through enregArchos() or chooseArchosModel().
  settingsStore_.writeDevice(kDefaultDevice);
  host_.openArchosModelPage();
  for (ButtonState* b :
       {&controls_.futureImage4, &controls_.futureImage5, &controls_.futureImage6,
        &controls_.futureImage17, &controls_.futureImage18, &controls_.futureImage19})
    b->visible = false;
}

void MainModel::enregArchos() {
  ChangeScope scope(*this, kControlsChanged);
  // The chooser has already stored the model name, so the restore is what brings it into Device_.
  RestoreConfig();
  finishDeviceChoice();
  host_.closeDeviceChooser();
}

void MainModel::chooseArchosModel(const std::string& model) {
  ChangeScope scope(*this, kControlsChanged);
  // Repeats the steps of enregArchos() because a refused write needs the name put back between the
  // restore and finishDeviceChoice().
  const bool stored = settingsStore_.writeDevice(model);
  RestoreConfig();
  if (!stored) Device_ = model;
  finishDeviceChoice();
  host_.closeDeviceChooser();
}

// ---- Orientation and resolution class -------------------------------------

void MainModel::futureImage4Click() {
  ChangeScope scope(*this, kControlsChanged);
  Orientation_ = nextOrientation(Orientation_);
  // Has to precede the restore, which rereads the orientation and would undo the turn.
  SaveConfig();
  RestoreConfig();  // shows the button of the new orientation
}

void MainModel::futureImage17Click() {
  ChangeScope scope(*this, kControlsChanged);
  ArchosScreen_ = nextArchosScreen(ArchosScreen_);
  // This path does not call RestoreConfig(), so the labels and the button are updated by hand.
  // MAJDevice() comes last, and its enabling rules can still hide the button.
  setResolutionLabels();
  showResolutionClassButton();
  SaveConfig();
  MAJDevice();  // the class decides the maximum output size
}

void MainModel::futureImage18Click() { futureImage17Click(); }
void MainModel::futureImage19Click() { futureImage17Click(); }

void MainModel::futureImage11Click() {
  ChangeScope scope(*this, kControlsChanged | kAnimationChanged);
  // The panel only begins to fold here; announcing kAnimationChanged is what tells the listeners
  // that ticks are wanted.
  audioPanel_.startFolding();
  host_.openDeviceChooser(settingsStore_.SeenDeviceWarning());
}

// ---- Device-dependent controls --------------------------------------------

void MainModel::showDeviceControls() {
  auto& c = controls_;
  // Everything is hidden first, so nothing of the previous device stays. The labels then depend on
  // the device type alone, the buttons also on the folded panel.
  for (ButtonState* b : {&c.futureImage4, &c.futureImage5, &c.futureImage6, &c.futureImage17,
                         &c.futureImage18, &c.futureImage19})
    b->visible = false;
  c.Label28.visible = c.Label15.visible = c.Label36.visible = false;
  if (isPdaType(Device_)) {
    c.Label28.visible = true;
    if (Orientation_ != "Gauche" && Orientation_ != "Droite") Orientation_ = "Normal";
    // The buttons sit under the task-list panel: shown only while it is folded.
    if (taskListPanel_.folded()) showOrientationButton();
  }
  if (isArchosType(Device_)) {
    if (ArchosScreen_ != 1 && ArchosScreen_ != 2) ArchosScreen_ = 0;
    c.Label15.visible = c.Label36.visible = true;
    setResolutionLabels();
    if (taskListPanel_.folded()) showResolutionClassButton();
  }
}

void MainModel::showOrientationButton() {
  // Any other text counts as Normal and is written back, so exactly one of the three buttons
  // shows.
  if (Orientation_ != "Gauche" && Orientation_ != "Droite") Orientation_ = "Normal";
  controls_.futureImage4.visible = Orientation_ == "Gauche";
  controls_.futureImage6.visible = Orientation_ == "Droite";
  controls_.futureImage5.visible = Orientation_ == "Normal";
}

void MainModel::showResolutionClassButton() {
  if (ArchosScreen_ != 1 && ArchosScreen_ != 2) ArchosScreen_ = 0;
  controls_.futureImage17.visible = ArchosScreen_ == 0;
  controls_.futureImage18.visible = ArchosScreen_ == 1;
  controls_.futureImage19.visible = ArchosScreen_ == 2;
}

void MainModel::setResolutionLabels() {
  // The texts depend on both the device and the class, so ArchosScreen_ must be settled before
  // this is called.
  const ResolutionClassLabels labels = resolutionClassLabels(Device_, ArchosScreen_);
  controls_.Label15.text = labels.caption;
  controls_.Label36.text = labels.hint;
}

}  // namespace velmora
