#include "media/SourceSelection.h"

#include "core/LangTexts.h"
#include "core/OutputSizeFit.h"
#include "core/Sarouk.h"
#include "core/SourceNames.h"
#include "core/StreamChoices.h"
#include "core/Text.h"
#include "core/VstripListing.h"
#include "media/CaseBlindFiles.h"
#include "media/DvdTitleSet.h"

namespace velmora {
namespace {

constexpr long long kMillisecondsPerFrame = 40;  // information files count PAL frames
constexpr int kDvdVolumeBoost = 36;

// Texts assigned from std::string: GCC 12 warns falsely (-Wrestrict) on
// short literals assigned into inlined strings.
const std::string kNone = " ";  // "no cut", "no subtitles"
const std::string kDefaultStream = "0";
const std::string kPalFramerate = "25.000";

int wholeOrZero(const std::string& text) {
  const auto value = parseWholeNumber(text);
  return value && *value > 0 && *value < (1 << 20) ? static_cast<int>(*value) : 0;
}

// Subtitle files the encoder reads, in the order the subtitle dialog lists them.
constexpr const char* kSubtitleExtensions[] = {".sub", ".srt", ".mds", ".ssa", ".ass"};

}  // namespace

SourceSelection::SourceSelection(MainModel& model, IdentifyScriptRunner& runner,
                                 std::string workDir, SourceSelectionHost& host)
    : model_(model),
      workDir_(std::move(workDir)),
      host_(host),
      identifier_(workDir_, runner),
      listing_(workDir_, runner) {
  model_.controls().dxButton21.hint = Lang("Lang_ChooseSubtitles");
  model_.setEdit1ChangeHandler([this] { (void)Edit1Change(); });
  model_.setEdit2ChangeHandler([this] { Edit2Change(); });
}

SourceSelection::~SourceSelection() {
  model_.setEdit1ChangeHandler(nullptr);
  model_.setEdit2ChangeHandler(nullptr);
}

// ---- Source browse and the start-up argument -------------------------------

void SourceSelection::Button1Click() {
  MainModel::Batch batch(model_);
  model_.MAJDevice();  // the device's largest size, before anything is fitted to it
  std::vector<std::string> files = host_.chooseSourceFiles(kVideoFileFilter);
  if (files.empty()) return;
  setEdit2("");
  (void)setEdit1("");
  state_.Lockage = true;
  // A title set is read from its first part, whichever part was picked.
  const std::string firstPart = findFileIgnoringCase(firstVobPartCandidate(files.front()));
  if (!firstPart.empty()) files = {firstPart};
  selectSources(std::move(files));
}

bool SourceSelection::openSource(const std::string& path) {
  if (path.empty()) return false;
  MainModel::Batch batch(model_);
  return selectSources({path});
}

// Handles the first file, then fills the source and destination fields for
// all of them.
bool SourceSelection::selectSources(std::vector<std::string> files) {
  JobSettings& s = model_.settings();
  if (!setEdit1(files.front()) || state_.Lockage) {
    host_.showMessage(kNotRecognized);
    abandonSource();
    return false;
  }
  s.ListBox5 = std::move(files);
  model_.controls().Edit4 = joinForDisplay(s.ListBox5);
  proposeDestinations(s.Edit2);
  offerSubtitleFile();
  model_.MAJCheckboxes();
  model_.notifyChanged();
  return true;
}

// The output name follows the title set's name when the handling found one,
// else the first source; each source gets its own name in the same folder.
void SourceSelection::proposeDestinations(const std::string& existingTitle) {
  JobSettings& s = model_.settings();
  MainWindowControls& c = model_.controls();
  const std::string shortDevice = model_.getShortDevice();
  setEdit2(
      proposedOutputName(existingTitle.empty() ? s.ListBox5.front() : existingTitle, shortDevice));
  if (s.Edit2.size() > 2) {
    warnIfOutputExists("");
    s.ListBox6 = destinationsFor(s.Edit2, s.ListBox5, shortDevice);
    c.Edit5 = joinForDisplay(s.ListBox6);
  } else {
    c.Edit5.clear();
  }
  if (s.modeDVD) c.Edit5 = s.Edit2;
}

void SourceSelection::warnIfOutputExists(const std::string& title) {
  const std::string& destination = model_.settings().Edit2;
  if (fileExistsIgnoringCase(destination) || fileExistsIgnoringCase(archosVariant(destination)))
    host_.showMessage(Lang("Lang_ExistingFile"), title);
}

// A subtitle file beside a single source, named like it, is offered for
// drawing into the picture.
void SourceSelection::offerSubtitleFile() {
  JobSettings& s = model_.settings();
  if (s.modeDVD || s.ListBox5.size() != 1) return;
  for (const char* extension : kSubtitleExtensions) {
    const std::string found = findFileIgnoringCase(removeExtension(s.Edit1) + extension);
    if (found.empty()) continue;
    // A name the option text cannot carry is not offered.
    auto option = subtitleFileOption(found);
    if (!option) continue;
    if (host_.askYesNo(Lang("Lang_SubtitleDetected"), "Velmora")) {
      s.sub = *option;
      model_.controls().dxButton21.hint = found;
    }
    return;
  }
}

// A source that could not be read leaves nothing selected, so no job can be
// added for a stale mix of the old lists and the failed source.
void SourceSelection::abandonSource() {
  JobSettings& s = model_.settings();
  MainWindowControls& c = model_.controls();
  s.Edit1.clear();
  s.ListBox5.clear();
  s.ListBox6.clear();
  s.modeDVD = false;
  c.Edit4.clear();
  setEdit2("");
  c.Label14.text = c.durationLabel + " " + Sar_SecondsToString(0);
  model_.MAJCheckboxes();
  model_.notifyChanged();
}

// ---- Source-change handling -----------------------------------------------

Status SourceSelection::setEdit1(const std::string& path) {
  if (model_.settings().Edit1 == path) return Status::success();
  model_.settings().Edit1 = path;
  return Edit1Change();
}

Status SourceSelection::Edit1Change() {
  if (handling_) {
    changedDuringHandling_ = true;
    return Status::success();
  }
  handling_ = true;
  // One notification for the whole handling: the window redraws once, with
  // every field of the new source in place.
  MainModel::Batch batch(model_);
  Status outcome;
  do {
    changedDuringHandling_ = false;
    outcome = handleSourceChange();
  } while (changedDuringHandling_);
  handling_ = false;
  model_.notifyChanged();
  return outcome;
}

Status SourceSelection::handleSourceChange() {
  JobSettings& s = model_.settings();
  MainWindowControls& c = model_.controls();
  state_.Lockage = true;
  c.dxButton11.enabled = true;
  if (s.Edit1.empty()) {
    c.Edit4.clear();
    s.ListBox5.clear();
  }
  model_.dvdSubtitles().clear();
  c.dxButton21.hint = Lang("Lang_ChooseSubtitles");
  s.nb_audio = kDefaultStream;
  s.Vidsize = 0;
  offerAudioChooser_ = false;

  if (s.Edit1.size() > 2) {
    if (Status described = describeSource(); !described) {
      host_.showError(described.error());
      return described;
    }
  }
  c.Label14.text = c.durationLabel + " " + Sar_SecondsToString(model_.VidInfo().dsMediaDuration);
  model_.MAJTaille();
  state_.Lockage = false;
  s.Crop1 = wholeOrZero(s.VidL);
  s.Crop2 = wholeOrZero(s.VidH);
  model_.MAJCheckboxes();
  if (offerAudioChooser_) host_.openAudioStreamChooser(model_.audioStreams());
  return Status::success();
}

// A new source starts from no cut, no crop, no volume boost and the device's
// largest size, then takes what identification and the title set tell.
Status SourceSelection::describeSource() {
  JobSettings& s = model_.settings();
  const MainWindowControls& c = model_.controls();
  s.Crop1 = s.Crop2 = 0;
  s.Coup1 = s.Coup2 = kNone;
  if (!c.Edit3Visible) s.Framerate = kPalFramerate;
  model_.setSliderPosition(Slider::ScrollBar5, 0);
  s.VidH = std::to_string(model_.HMax());
  s.VidL = std::to_string(model_.LMax());
  s.Vidsize = 1;

  if (Status identified = identify(); !identified) return identified;
  if (Status fitted = fitSize(); !fitted) return fitted;
  if (Status titleSet = recogniseTitleSet(); !titleSet) return titleSet;
  if (s.nbVobs < 2) {
    s.modeDVD = false;
    model_.controls().dxButton11.enabled = true;
  }
  model_.ScrollBar5Change();
  if (!c.Edit3Visible) model_.setEdit3Text(s.Framerate);
  model_.MAJBar();
  s.sub = kNone;
  return Status::success();
}

Status SourceSelection::identify() {
  auto identification = identifier_.mplayer_VidInfo(model_.settings().Edit1);
  if (!identification) {
    // Identification starts from the start values; nothing of the old
    // source may be taken for this one.
    model_.VidInfo() = EnumVid{};
    model_.audioStreams().clear();
    model_.subtitleStreams().clear();
    return identification.takeError();
  }
  applyIdentification(*identification);
  return Status::success();
}

void SourceSelection::applyIdentification(const Identification& identification) {
  JobSettings& s = model_.settings();
  MainWindowControls& c = model_.controls();
  model_.VidInfo() = identification.VidInfo;
  model_.audioStreams() = identification.audioStreams;
  model_.subtitleStreams() = identification.subtitleStreams;
  s.nb_audio = identification.nb_audio;
  c.dxButton17.enabled = c.dxButton21.enabled = true;
  offerAudioChooser_ = identification.offersAudioChooser();

  // A poor source audio lowers the audio settings; the sample rate is set
  // after the quality preset, which sets one of its own.
  const AudioAdaption adaption = adaptAudio(model_.VidInfo(), model_.Device());
  if (adaption.audioQualityPosition)
    model_.setSliderPosition(Slider::ScrollBar4, *adaption.audioQualityPosition);
  if (adaption.sampleRatePosition)
    model_.setSliderPosition(Slider::ScrollBar9, *adaption.sampleRatePosition);

  s.Vidsize = identification.Vidsize;
  s.FourCC = identification.FourCC;
  s.Framerate = identification.Framerate;
  if (!c.Edit3Visible) model_.setEdit3Text(s.Framerate);
  state_.VidsizeDVD = identification.VidsizeDVD;
}

Status SourceSelection::fitSize() {
  JobSettings& s = model_.settings();
  const EnumVid& info = model_.VidInfo();
  if (s.Vidsize == 0) s.Vidsize = 1;
  if (s.FourCC.size() < 2) s.FourCC = "none";
  auto fitted = fitOutputSize(info.dsMediaVideoWidth, info.dsMediaVideoHeight, model_.LMax(),
                              model_.HMax(), model_.Device());
  if (!fitted) return fitted.takeError();
  s.VidL = fitted->VidL;
  s.VidH = fitted->VidH;
  model_.controls().Label7.text = Lang("Lang_VideoSize") + " : " + s.VidL + "x" + s.VidH;
  return Status::success();
}

// ---- DVD title set ----------------------------------------------------------

Status SourceSelection::recogniseTitleSet() {
  JobSettings& s = model_.settings();
  s.modeDVD = false;
  const std::string source = s.Edit1;
  if (!isTitleSetSource(source)) return Status::success();

  model_.setSliderPosition(Slider::ScrollBar5, kDvdVolumeBoost);
  model_.controls().dxButton11.enabled = false;
  s.modeDVD = true;
  const TitleSetParts parts = closeUpTitleSetParts(source);
  s.fich_vob = parts.fich_vob;
  s.nbVobs = parts.nbVobs;
  for (const std::string& problem : parts.problems)
    host_.showMessage(problem + "\rOnly the first " + std::to_string(parts.nbVobs) +
                      " parts of the title set will be encoded.");

  const std::string infoFile = findFileIgnoringCase(s.fich_vob + "_INFO.txt");
  std::string title;
  if (!infoFile.empty()) {
    auto info = readTitleSetInfo(infoFile);
    if (!info) return info.takeError();
    s.Vidsize = info->frames * kMillisecondsPerFrame;
    title = info->name;
  }
  if (Status listed = listTitleSet(source); !listed) return listed;
  if (!infoFile.empty()) {
    setEdit2(Sar_ReductionChemin(source) + "/" + safeTitleFileName(title) + ".avi");
    model_.controls().Edit5 = s.Edit2;
  }
  return Status::success();
}

Status SourceSelection::listTitleSet(const std::string& source) {
  auto listing = listing_.vstrip(titleSetIfoFile(source));
  if (!listing) return listing.takeError();
  return applyVstripListing(*listing, model_.VidInfo(), model_.audioStreams(),
                            model_.dvdSubtitles(), model_.settings().Vidsize);
}

// ---- Destination ------------------------------------------------------------

void SourceSelection::setEdit2(const std::string& path) {
  if (model_.settings().Edit2 == path) return;
  model_.settings().Edit2 = path;
  Edit2Change();
}

void SourceSelection::Edit2Change() {
  if (model_.settings().Edit2.size() < 2) model_.controls().Edit5.clear();
  model_.notifyChanged();
}

void SourceSelection::dxButton2Click() {
  MainModel::Batch batch(model_);
  JobSettings& s = model_.settings();
  MainWindowControls& c = model_.controls();
  const std::string oldDestination = s.Edit2;
  const auto chosen =
      host_.chooseDestinationFile(state_.Repertoire_sortie, Sar_NomFichier(s.Edit2), "avi");
  if (!chosen || chosen->empty()) return;
  setEdit2(*chosen);
  state_.Repertoire_sortie = Sar_ReductionChemin(*chosen);
  moveChapterFile(oldDestination, *chosen);

  if (s.Edit2.size() > 2) {
    warnIfOutputExists(kAttention);
    s.ListBox6 = s.ListBox5.size() <= 1
                     ? std::vector<std::string>{s.Edit2}
                     : destinationsFor(s.Edit2, s.ListBox5, model_.getShortDevice());
    c.Edit5 = joinForDisplay(s.ListBox6);
  } else {
    c.Edit5.clear();
  }
  model_.notifyChanged();
}

// The chapter file follows its video to the new name. Only a real chapter
// name is moved: a destination without ".avi" or ".ogm" has none, and the
// rule would otherwise move the output itself.
void SourceSelection::moveChapterFile(const std::string& oldDestination,
                                      const std::string& newDestination) {
  const std::string oldChapters = chapterFileName(oldDestination);
  const std::string newChapters = chapterFileName(newDestination);
  if (oldChapters == oldDestination || newChapters == newDestination) return;
  const std::string existing = findFileIgnoringCase(oldChapters);
  if (existing.empty() || existing == findFileIgnoringCase(newChapters)) return;
  if (Status moved = moveWithoutReplacing(existing, newChapters); !moved)
    host_.showMessage(moved.error());
}

}  // namespace velmora
