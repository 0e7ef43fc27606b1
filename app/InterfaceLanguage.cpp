#include "app/InterfaceLanguage.h"

#include <sys/stat.h>

#include "app/LanguageFile.h"
#include "core/DeviceProfiles.h"
#include "core/LangTexts.h"
#include "core/Sarouk.h"
#include "core/Text.h"
#include "platform/AtomicFile.h"
#include "platform/TextFile.h"

namespace velmora {

InterfaceLanguage::InterfaceLanguage(MainModel& mainModel, std::string tempRep)
    : main_(mainModel), tempRep_(std::move(tempRep)) {}

std::string InterfaceLanguage::languageFilePath(const std::string& code) const {
  return tempRep_ + code + ".ini";
}

// ---- Applying ---------------------------------------------------------------

void InterfaceLanguage::applyAtStart(const LocaleEnvironment& environment) {
  main_.Langue = startLanguage(environment, main_.settingsStore().Locale());
  Apply_Language(main_.Langue);
}

void InterfaceLanguage::Apply_Language(const std::string& code) {
  {
    MainModel::Edit edit = main_.edit();
    applyWithoutNotice(code);
  }
  notifyListeners();
}

void InterfaceLanguage::ComboBox1Change(const std::string& code) {
  {
    MainModel::Edit edit = main_.edit();
    main_.Langue = code;
    main_.settingsStore().setLocale(code);
    applyWithoutNotice(code);
    // After applying: the first choice of `test` finds no file and changes
    // nothing; from then on test.ini is the user's translation to edit.
    if (code == "test") copyEnglishToTest();
    main_.encoding = subtitleEncodingFor(code);
  }
  notifyListeners();
}

void InterfaceLanguage::applyWithoutNotice(const std::string& code) {
  const std::string previousDurationCaption = main_.controls().durationLabel;
  if (applyFile(code)) applyToMainModel();
  showDurationLabel(previousDurationCaption);
}

bool InterfaceLanguage::applyFile(const std::string& code) {
  if (!isPlainLanguageCode(code)) return false;
  const std::optional<LanguageFile> file = LanguageFile::read(languageFilePath(code), code);
  if (!file) return false;
  texts_ = readLanguageTexts(*file, main_.InterfaceGraphique);
  for (const auto& [name, text] : texts_.messages) setLang(name, text);
  return true;
}

// The main window's model keeps some of its controls' texts itself, because
// its rules read or rebuild them; they take the file's texts here.
void InterfaceLanguage::applyToMainModel() {
  MainModel::Edit edit = main_.edit();
  MainWindowControls& c = edit.controls();
  const WindowTexts& form1 = texts_.window(LanguageWindow::Form1);
  auto captionOf = [&form1](const char* name) { return form1.control(name).caption.value_or(""); };
  auto hintOf = [&form1](const char* name) { return form1.control(name).hint.value_or(""); };

  c.Caption = form1.caption.value_or(c.Caption);
  for (auto [name, box] : {std::pair{"sCheckbox1", &c.sCheckBox1},
                           {"dxCheckbox12", &c.dxCheckbox12},
                           {"dxCheckbox1", &c.dxCheckbox1},
                           {"dxCheckbox8", &c.dxCheckbox8},
                           {"dxCheckbox9", &c.dxCheckbox9},
                           {"dxCheckbox2", &c.dxCheckbox2},
                           {"dxCheckbox7", &c.dxCheckbox7},
                           {"dxCheckbox10", &c.dxCheckbox10},
                           {"dxCheckbox6", &c.dxCheckbox6},
                           {"dxCheckbox3", &c.dxCheckbox3},
                           {"sCheckbox2", &c.sCheckBox2},
                           {"sCheckbox3", &c.sCheckBox3}})
    box->caption = captionOf(name);
  for (auto [name, label] : {std::pair{"Label4", &c.Label4},
                             {"Label12", &c.Label12},
                             {"Label17", &c.Label17},
                             {"Label19", &c.Label19},
                             {"Label28", &c.Label28}})
    label->text = captionOf(name);
  for (auto [name, button] : {std::pair{"dxButton6", &c.dxButton6},
                              {"dxButton11", &c.dxButton11},
                              {"dxButton17", &c.dxButton17}})
    button->hint = hintOf(name);
  // A chosen subtitle file stays named in the subtitle button's hint.
  if (main_.settings().sub.find(" -sub ") == std::string::npos)
    c.dxButton21.hint = hintOf("dxButton21");

  const WindowTexts& form7 = texts_.window(LanguageWindow::Form7);
  c.durationLabel = form7.control("Label4").caption.value_or("");
  c.compressorLabel = form7.control("Label10").caption.value_or("");
  c.frequencyLabel = form7.control("Label11").caption.value_or("");

  c.Label27.text = Lang("Lang_DeviceType") + " " + main_.Device();
  const ResolutionClassLabels resolution =
      resolutionClassLabels(main_.Device(), main_.ArchosScreen());
  c.Label15.text = resolution.caption;
  c.Label36.text = resolution.hint;
  const JobSettings& s = main_.settings();
  c.Label7.text = Lang("Lang_VideoSize") + " : " + s.VidL + "x" + s.VidH;
  c.Label33.text = Lang("Lang_Kbps");
  // The video slider's reaction redraws what is built from language texts:
  // the size estimate, the status bar and the bitrate hints.
  main_.ScrollBar1Change();
}

// Without a cut the duration label shows the source's duration; a new
// caption keeps the time it showed.
void InterfaceLanguage::showDurationLabel(const std::string& previousCaption) {
  if (main_.settings().Coup2.size() >= 2) return;
  MainModel::Edit edit = main_.edit();
  std::string& label = edit.controls().Label14.text;
  const std::string prefix = previousCaption + " ";
  const std::string time = startsWith(label, prefix) && label.size() > prefix.size()
                               ? label.substr(prefix.size())
                               : Sar_SecondsToString(0);
  label = main_.controls().durationLabel + " " + time;
}

void InterfaceLanguage::copyEnglishToTest() const {
  const std::string target = languageFilePath("test");
  // Anything of that name, even a dangling link, is the user's: left alone.
  struct stat existing {};
  if (::lstat(target.c_str(), &existing) == 0) return;
  const Result<std::string> english = readTextFile(languageFilePath("en"));
  if (english) (void)writeFileAtomically(target, english.value());
}

// ---- Listeners ---------------------------------------------------------------

int InterfaceLanguage::addListener(Listener listener) {
  listeners_.emplace_back(nextListenerId_, std::move(listener));
  return nextListenerId_++;
}

void InterfaceLanguage::removeListener(int id) {
  std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

void InterfaceLanguage::notifyListeners() {
  // A listener may remove itself while being called: iterate over a copy.
  const auto listeners = listeners_;
  for (const auto& [id, listener] : listeners) listener();
}

}  // namespace velmora
