/*
 * Carries settings between INI text, a plain value struct and the main model. Loading reads the
 * text into the struct, where absent keys keep their defaults, and then applies it to the model in
 * a fixed order; the checked load validates everything before the model is touched. Saving
 * collects the model's values and writes them into the document of the existing file, so its other
 * lines survive. Two tables tie keys to fields and controls, and reading, checking, writing and
 * applying all walk them.
 */
#include "lists/SettingsFile.h"

#include <unistd.h>

#include <iterator>
#include <utility>

#include "core/DeviceProfiles.h"
#include "core/TaskLine.h"
#include "core/Text.h"
#include "platform/TextFile.h"

namespace velmora {
namespace {

constexpr const char* kOptions = "Options";
constexpr const char* kAdvanced = "AdvancedOptions";
constexpr size_t kLongestFrameRateText = 8;  // the frame-rate box keeps no longer text

// The [Options] keys, in file order, with the slider each one sets.
struct SliderKey {
  const char* key;
  // A member pointer: v.*k.field reaches this field in whichever struct is at hand, so one row
  // serves both reading and writing.
  int SettingsFileValues::*field;
  Slider slider;
};
constexpr SliderKey kSliderKeys[] = {
    {"VideoQuality", &SettingsFileValues::VideoQuality, Slider::ScrollBar1},
    {"AudioQuality", &SettingsFileValues::AudioQuality, Slider::ScrollBar4},
    {"AudioFrequency", &SettingsFileValues::AudioFrequency, Slider::ScrollBar9},
    {"AudioBitrate", &SettingsFileValues::AudioBitrate, Slider::ScrollBar8},
    {"AudioChannels", &SettingsFileValues::AudioChannels, Slider::ScrollBar3},
    {"Brightness", &SettingsFileValues::Brightness, Slider::ScrollBar2},
    {"Saturation", &SettingsFileValues::Saturation, Slider::ScrollBar6},
    {"Contrast", &SettingsFileValues::Contrast, Slider::ScrollBar7},
    {"Sound", &SettingsFileValues::Sound, Slider::ScrollBar5},
};

// The truth values of [AdvancedOptions] with their check boxes. FPS sits
// between Framerate and IVTC in the file; `fpsAfter` marks the place.
struct SwitchKey {
  const char* key;
  bool SettingsFileValues::*field;
  OptionBox box;
};
constexpr SwitchKey kSwitchKeys[] = {
    {"2pass", &SettingsFileValues::twoPass, OptionBox::dxCheckbox1},
    {"Deinterlace", &SettingsFileValues::deinterlace, OptionBox::dxCheckbox8},
    {"VHQ", &SettingsFileValues::vhq, OptionBox::dxCheckbox9},
    {"DirectAudioStreamCopy", &SettingsFileValues::audioCopy, OptionBox::dxCheckbox6},
    {"DirectVideoStreamCopy", &SettingsFileValues::videoCopy, OptionBox::sCheckBox1},
    {"NoAudio", &SettingsFileValues::noAudio, OptionBox::dxCheckbox3},
    {"Framerate", &SettingsFileValues::forcedFramerate, OptionBox::dxCheckbox2},
    {"IVTC", &SettingsFileValues::ivtc, OptionBox::dxCheckbox7},
    {"BFrames", &SettingsFileValues::bFrames, OptionBox::dxCheckbox12},
    {"XviD", &SettingsFileValues::xvid, OptionBox::dxCheckbox10},
    {"volnorm", &SettingsFileValues::volnorm, OptionBox::sCheckBox3},
    {"live", &SettingsFileValues::live, OptionBox::sCheckBox2},
};
// Has to be adjusted when a row is added, removed or moved ahead of "Framerate". Both the place of
// a newly added FPS key and the moment the frame-rate text is applied depend on it.
constexpr size_t kFpsAfter = 6;  // index of "Framerate" above

bool isKnownDevice(const std::string& device) {
  // A normalised result of "PDA" is taken to mean an unknown name, so "PDA" itself is accepted by
  // the direct comparison. Any other spelling that normalises to it is refused.
  return device == "PDA" || normalizeDevice(device) != "PDA";
}

// A key present with a value of the wrong kind, for the checked load.
Status checkWholeNumber(const IniDocument& document, const char* section, const char* key) {
  const auto text = document.value(section, key);
  // Reads the value with two different fallbacks. "12" gives 12 both times and passes; "12x" gives
  // 0 and then 1, and the difference exposes it. A missing key would differ as well, hence the
  // test of `text` first.
  if (text && document.readInteger(section, key, 0) != document.readInteger(section, key, 1))
    return fail("[" + std::string(section) + "] " + key + ": \"" + *text +
                "\" is not a whole number");
  return Status::success();
}

Status checkValues(const IniDocument& document, const SettingsFileValues& v) {
  // One of the two sections is enough; the keys of the other then keep their defaults.
  if (!document.hasSection(kOptions) && !document.hasSection(kAdvanced))
    return fail("neither an [Options] nor an [AdvancedOptions] section");
  // The document is asked because `v` cannot show the mistake: reading has already replaced a
  // malformed number with its default.
  for (const auto& k : kSliderKeys)
    if (Status s = checkWholeNumber(document, kOptions, k.key); !s) return s;
  for (const auto& k : kSwitchKeys)
    if (Status s = checkWholeNumber(document, kAdvanced, k.key); !s) return s;
  if (Status s = checkWholeNumber(document, kAdvanced, "ArchosScreen"); !s) return s;

  const std::string where = "[AdvancedOptions] ";
  if (!isKnownDevice(v.Device)) return fail(where + "Device: \"" + v.Device + "\" is not a device");
  if (v.Orientation != "Normal" && v.Orientation != "Gauche" && v.Orientation != "Droite")
    return fail(where + "Orientation: \"" + v.Orientation + "\" is not Normal, Gauche or Droite");
  if (v.ArchosScreen < 0 || v.ArchosScreen > 2)
    return fail(where + "ArchosScreen: " + std::to_string(v.ArchosScreen) + " is not 0, 1 or 2");
  // A comma is accepted as the decimal sign, so "23,976" is checked as "23.976". Only this copy is
  // changed: the length limit applies to the text as written, and the model receives it with its
  // comma.
  const std::string fps = replaceAll(v.FPS, ",", ".");
  if (!isFrameRateText(fps) || v.FPS.size() > kLongestFrameRateText)
    return fail(where + "FPS: \"" + v.FPS + "\" is not a frame rate");
  return Status::success();
}

void showOrientationAndClass(MainModel::Edit& edit, const MainModel& model,
                             const SettingsFileValues& v) {
  MainWindowControls& c = edit.controls();
  const std::string& o = v.Orientation;
  // Orientation and class buttons sit under the task-list panel: the model
  // shows them only while it is folded, and only for their device kind.
  const bool uncovered = model.taskListPanel().folded();
  // Any other orientation, which the unchecked load lets through, leaves the three buttons as they
  // stand. Otherwise at most one is visible, and none when the panel is unfolded or the device is
  // of another kind.
  if (o == "Gauche" || o == "Normal" || o == "Droite") {
    const bool shown = uncovered && isPdaType(model.Device());
    c.futureImage4.visible = shown && o == "Gauche";
    c.futureImage5.visible = shown && o == "Normal";
    c.futureImage6.visible = shown && o == "Droite";
  }
  // The range is tested for the same reason as the orientation. The two labels are set for any
  // device, while the buttons show only for an Archos type.
  if (v.ArchosScreen >= 0 && v.ArchosScreen <= 2) {
    const ResolutionClassLabels labels = resolutionClassLabels(model.Device(), v.ArchosScreen);
    c.Label15.text = labels.caption;
    c.Label36.text = labels.hint;
    const bool shown = uncovered && isArchosType(model.Device());
    c.futureImage17.visible = shown && v.ArchosScreen == 0;
    c.futureImage18.visible = shown && v.ArchosScreen == 1;
    c.futureImage19.visible = shown && v.ArchosScreen == 2;
  }
}

}  // namespace

SettingsFileValues readSettingsValues(const IniDocument& d) {
  SettingsFileValues v;
  // Each field is passed as its own fallback. A key that is missing or holds no whole number
  // therefore keeps the struct's default, not the value the model has at the moment.
  for (const auto& k : kSliderKeys) v.*k.field = d.readInteger(kOptions, k.key, v.*k.field);
  v.Device = d.readString(kAdvanced, "Device", v.Device);
  v.Orientation = d.readString(kAdvanced, "Orientation", v.Orientation);
  v.ArchosScreen = d.readInteger(kAdvanced, "ArchosScreen", v.ArchosScreen);
  for (const auto& k : kSwitchKeys) v.*k.field = d.readBool(kAdvanced, k.key, v.*k.field);
  v.FPS = d.readString(kAdvanced, "FPS", v.FPS);
  return v;
}

Result<SettingsFileValues> readCheckedSettingsValues(const IniDocument& document) {
  SettingsFileValues values = readSettingsValues(document);
  if (Status checked = checkValues(document, values); !checked) return checked.takeError();
  return values;
}

void writeSettingsValues(IniDocument& d, const SettingsFileValues& v) {
  for (const auto& k : kSliderKeys) d.writeInteger(kOptions, k.key, v.*k.field);
  d.writeString(kAdvanced, "Device", v.Device);
  d.writeString(kAdvanced, "Orientation", v.Orientation);
  d.writeInteger(kAdvanced, "ArchosScreen", v.ArchosScreen);
  // The order matters only for keys the file lacks, as those are added after the section's last
  // value line. Keys already present are replaced where they stand.
  for (size_t i = 0; i < std::size(kSwitchKeys); ++i) {
    d.writeBool(kAdvanced, kSwitchKeys[i].key, v.*kSwitchKeys[i].field);
    if (i == kFpsAfter) d.writeString(kAdvanced, "FPS", v.FPS);
  }
}

SettingsFileValues currentSettingsValues(const MainModel& model) {
  SettingsFileValues v;
  for (const auto& k : kSliderKeys) v.*k.field = model.slider(k.slider).position;
  v.Device = model.Device();
  v.Orientation = model.Orientation();
  v.ArchosScreen = model.ArchosScreen();
  for (const auto& k : kSwitchKeys) v.*k.field = model.checked(k.box);
  v.FPS = model.settings().controls.edit3;
  return v;
}

void applySettingsValues(MainModel& model, const SettingsFileValues& v) {
  // Lives until the function returns, because showOrientationAndClass() writes the window's
  // controls through it near the end.
  MainModel::Edit edit = model.edit(kControlsChanged);
  // The device goes through the store so that the restore finds it with the
  // current orientation and class; the profile then sets the sliders.
  model.setDevice(v.Device);
  model.SaveConfig();
  model.RestoreConfig();
  // A store that refused the write must not lose the choice for this session.
  if (model.Device() != v.Device) model.setDevice(v.Device);
  model.MAJDevice();

  // Taken as read; the next save of the settings stores them. The profile
  // above was computed with the previous class.
  model.setOrientation(v.Orientation);
  model.setArchosScreen(v.ArchosScreen);

  for (size_t i = 0; i < std::size(kSwitchKeys); ++i) {
    model.setChecked(kSwitchKeys[i].box, v.*kSwitchKeys[i].field);
    if (i == kFpsAfter) model.setEdit3Text(v.FPS);
  }
  // Has to come after MAJDevice(): the device profile sets the sliders too and would overwrite the
  // positions from the file.
  for (const auto& k : kSliderKeys) model.setSliderPosition(k.slider, v.*k.field);
  model.MAJBar();
  // Reads the device back from the model to choose buttons and labels, so the device must be
  // settled by now.
  showOrientationAndClass(edit, model, v);
  model.MAJCheckboxes();
}

void ReadConfig(MainModel& model, const std::string& path) {
  const Result<std::string> text = readTextFile(path);
  // A file that cannot be read counts as an empty one: the defaults are applied to the model and
  // no error is returned. ReadConfigChecked() is the form that reports it.
  const IniDocument document = IniDocument::parse(text ? *text : std::string());
  applySettingsValues(model, readSettingsValues(document));
}

Status ReadConfigChecked(MainModel& model, const std::string& path) {
  const Result<std::string> text = readTextFile(path);
  if (!text) return text.takeError();
  const Result<IniDocument> document = IniDocument::parseStrict(*text);
  if (!document) return fail("Settings file \"" + path + "\", " + document.error());
  const Result<SettingsFileValues> values = readCheckedSettingsValues(*document);
  if (!values) return fail("Settings file \"" + path + "\", " + values.error());
  // The first step that changes the model. A failed read, parse or check has returned by now with
  // the current settings untouched.
  applySettingsValues(model, *values);
  return Status::success();
}

Status saveSettingsFile(const MainModel& model, const std::string& path) {
  // An existing file keeps its other content, so it is read first; one that
  // exists but cannot be read must not be replaced by our keys alone.
  IniDocument document;
  // `text` stays in scope for the else branch, which needs its error. When the path does not
  // exist, neither branch runs and the empty document becomes a new file holding just our keys.
  if (const Result<std::string> text = readTextFile(path); text) {
    document = IniDocument::parse(*text);
  } else if (::access(path.c_str(), F_OK) == 0) {
    return fail("Cannot update settings file: " + text.error());
  }
  writeSettingsValues(document, currentSettingsValues(model));
  return replaceTextFile(path, document.text());
}

void dxButton20Click(MainModel& model, Dialogs& dialogs) {
  const auto path = dialogs.saveFile(SaveDialog3);
  // Cancelling the dialog is not an error, so nothing is written or shown.
  if (!path) return;
  if (Status saved = saveSettingsFile(model, *path); !saved) dialogs.showError(saved.error());
}

void dxButton19Click(MainModel& model, Dialogs& dialogs) {
  // Uses the lenient load: a malformed number in the chosen file becomes its default without a
  // message.
  if (const auto path = dialogs.openFile(OpenDialog4)) ReadConfig(model, *path);
}

}  // namespace velmora
