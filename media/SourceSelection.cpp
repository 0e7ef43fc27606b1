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

SourceSelection::SourceSelection(MainModel& model, ScriptLauncher& launcher, std::string workDir,
                                 SourceSelectionHost& host, Dialogs& dialogs)
    : model_(model),
      launcher_(launcher),
      workDir_(std::move(workDir)),
      host_(host),
      dialogs_(dialogs),
      identifier_(workDir_),
      listing_(workDir_) {
  model_.edit().controls().dxButton21.hint = Lang("Lang_ChooseSubtitles");
  model_.setEdit1ChangeHandler([this] { Edit1Change(); });
  model_.setEdit2ChangeHandler([this] { Edit2Change(); });
}

SourceSelection::~SourceSelection() {
  *alive_ = false;
  model_.setEdit1ChangeHandler(nullptr);
  model_.setEdit2ChangeHandler(nullptr);
}

ScriptLauncher::Done SourceSelection::whileAlive(std::function<void(Status)> step) {
  return [alive = std::weak_ptr<bool>(alive_), step = std::move(step)](Status ran) {
    const auto still = alive.lock();
    if (still && *still) step(std::move(ran));
  };
}

void SourceSelection::runIdentification(const std::string& script, ScriptLauncher::Done done) {
  if (script.empty())
    done(Status::success());
  else
    launcher_.start(workDir_, script, std::move(done));
}

// ---- Source browse and the start-up argument -------------------------------

void SourceSelection::Button1Click() {
  if (busy()) return;
  MainModel::Edit edit = model_.edit();
  model_.MAJDevice();  // the device's largest size, before anything is fitted to it
  std::vector<std::string> files = dialogs_.openFiles({.filter = kVideoFileFilter});
  if (files.empty()) return;
  setEdit2("");
  setEdit1("");
  state_.Lockage = true;
  // A title set is read from its first part, whichever part was picked.
  const std::string firstPart = findFileIgnoringCase(firstVobPartCandidate(files.front()));
  if (!firstPart.empty()) files = {firstPart};
  selectSources(std::move(files), {});
}

void SourceSelection::openSource(const std::string& path, std::function<void(bool)> done) {
  if (path.empty() || busy()) {
    if (done) done(false);
    return;
  }
  MainModel::Edit edit = model_.edit();
  selectSources({path}, std::move(done));
}

// Handles the first file; once that ended, fills the source and destination
// fields for all of them.
void SourceSelection::selectSources(std::vector<std::string> files,
                                    std::function<void(bool)> done) {
  const std::string first = files.front();
  setEdit1(first, [this, first, files = std::move(files), done = std::move(done)](Status outcome) {
    MainModel::Edit edit = model_.edit();
    // Someone put another source in the box meanwhile: that one wins.
    if (model_.settings().Edit1 != first) {
      if (done) done(false);
      return;
    }
    const bool read = outcome.ok() && !state_.Lockage;
    if (!read) {
      dialogs_.showMessage(kNotRecognized);
      abandonSource();
      if (done) done(false);
      return;
    }
    describeOtherSources(std::move(files), std::move(done));
  });
}

// Every further source of a multiple selection is identified for its own
// size, length and rate (the first was by the handling), one after the
// other; then the fields are filled. One that cannot be read leaves nothing
// selected, as a first one does.
void SourceSelection::describeOtherSources(std::vector<std::string> files,
                                           std::function<void(bool)> done) {
  const JobSettings& s = model_.settings();
  otherSources_ = {};
  if (files.size() < 2 || s.modeDVD) {
    fillSelection(std::move(files), {});
    if (done) done(true);
    return;
  }
  otherSources_.files = std::move(files);
  otherSources_.values = {{s.VidL, s.VidH, s.Vidsize, s.Framerate, s.FourCC}};
  otherSources_.done = std::move(done);
  describing_ = true;
  state_.Lockage = true;
  describeNextSource();
}

void SourceSelection::describeNextSource() {
  const size_t next = otherSources_.values.size();
  if (next == otherSources_.files.size()) {
    endDescribingOthers(Status::success());
    return;
  }
  const std::string file = otherSources_.files[next];
  auto script = identifier_.prepare(file);
  if (!script) {
    endDescribingOthers(script.takeError());
    return;
  }
  runIdentification(*script, whileAlive([this, file](Status ran) {
    if (yieldToNewSource()) return;
    Result<Identification> id =
        ran.ok() ? identifier_.finish(file) : Result<Identification>(ran.takeError());
    if (!id) {
      endDescribingOthers(id.takeError());
      return;
    }
    const EnumVid& info = id->VidInfo;
    auto fitted = fitOutputSize(info.dsMediaVideoWidth, info.dsMediaVideoHeight, model_.LMax(),
                                model_.HMax(), model_.Device());
    if (!fitted) {
      endDescribingOthers(fitted.takeError());
      return;
    }
    otherSources_.values.push_back(
        {fitted->VidL, fitted->VidH, id->Vidsize, id->Framerate, id->FourCC});
    describeNextSource();
  }));
}

// A source put in the box while the further sources were identified wins:
// the selection is dropped (its caller hears so) and that source is handled
// now that the player is free.
bool SourceSelection::yieldToNewSource() {
  if (!changedDuringHandling_) return false;
  describing_ = false;
  OtherSources dropped = std::move(otherSources_);
  otherSources_ = {};
  handling_ = true;
  startHandling();
  if (dropped.done) dropped.done(false);
  return true;
}

void SourceSelection::endDescribingOthers(Status outcome) {
  describing_ = false;
  OtherSources others = std::move(otherSources_);
  otherSources_ = {};
  state_.Lockage = false;
  if (outcome) {
    fillSelection(std::move(others.files), std::move(others.values));
  } else {
    dialogs_.showError(outcome.error());
    dialogs_.showMessage(kNotRecognized);
    abandonSource();
  }
  if (others.done) others.done(outcome.ok());
}

void SourceSelection::fillSelection(std::vector<std::string> files,
                                    std::vector<SourceValues> values) {
  MainModel::Edit edit = model_.edit();
  JobSettings& s = edit.settings();
  s.ListBox5 = std::move(files);
  s.sourceValues = std::move(values);
  edit.controls().Edit4 = joinForDisplay(s.ListBox5);
  proposeDestinations(s.Edit2);
  offerSubtitleFile();
  model_.MAJCheckboxes();
}

// The output name follows the title set's name when the handling found one,
// else the first source; each source gets its own name in the same folder.
void SourceSelection::proposeDestinations(const std::string& existingTitle) {
  MainModel::Edit edit = model_.edit();
  JobSettings& s = edit.settings();
  MainWindowControls& c = edit.controls();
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
  if (fileExistsIgnoringCase(destination)) dialogs_.showMessage(Lang("Lang_ExistingFile"), title);
}

// A subtitle file beside a single source, named like it, is offered for
// drawing into the picture.
void SourceSelection::offerSubtitleFile() {
  const JobSettings& s = model_.settings();
  if (s.modeDVD || s.ListBox5.size() != 1) return;
  for (const char* extension : kSubtitleExtensions) {
    const std::string found = findFileIgnoringCase(removeExtension(s.Edit1) + extension);
    if (found.empty()) continue;
    // A name the option text cannot carry is not offered.
    auto option = subtitleFileOption(found);
    if (!option) continue;
    if (dialogs_.askYesNo(Lang("Lang_SubtitleDetected"), "Velmora")) {
      MainModel::Edit edit = model_.edit();
      edit.settings().sub = *option;
      edit.controls().dxButton21.hint = found;
    }
    return;
  }
}

// A source that could not be read leaves nothing selected, so no job can be
// added for a stale mix of the old lists and the failed source.
void SourceSelection::abandonSource() {
  MainModel::Edit edit = model_.edit();
  JobSettings& s = edit.settings();
  MainWindowControls& c = edit.controls();
  s.Edit1.clear();
  s.ListBox5.clear();
  s.ListBox6.clear();
  s.sourceValues.clear();
  s.modeDVD = false;
  c.Edit4.clear();
  setEdit2("");
  c.Label14.text = c.durationLabel + " " + Sar_SecondsToString(0);
  model_.MAJCheckboxes();
}

// ---- Source-change handling -----------------------------------------------

void SourceSelection::setEdit1(const std::string& path, Completion done) {
  if (model_.settings().Edit1 == path) {
    if (done) done(Status::success());
    return;
  }
  // One announcement for the new text and the handling's start (its whole
  // run when the launcher is synchronous).
  MainModel::Edit edit = model_.edit();
  edit.settings().Edit1 = path;
  Edit1Change(std::move(done));
}

void SourceSelection::Edit1Change(Completion done) {
  if (done) waiting_.push_back(std::move(done));
  if (handling_ || describing_) {
    changedDuringHandling_ = true;
    return;
  }
  handling_ = true;
  startHandling();
}

void SourceSelection::startHandling() {
  changedDuringHandling_ = false;
  MainModel::Edit edit = model_.edit();
  JobSettings& s = edit.settings();
  MainWindowControls& c = edit.controls();
  state_.Lockage = true;
  c.dxButton11.enabled = true;
  if (s.Edit1.empty()) {
    c.Edit4.clear();
    s.ListBox5.clear();
    s.sourceValues.clear();
  }
  edit.dvdSubtitles().clear();
  c.dxButton21.hint = Lang("Lang_ChooseSubtitles");
  s.nb_audio = kDefaultStream;
  s.Vidsize = 0;
  offerAudioChooser_ = false;
  titleSetName_.reset();

  if (s.Edit1.size() <= 2) {
    finishHandling();
    return;
  }
  resetForNewSource();
  const std::string source = s.Edit1;
  auto script = identifier_.prepare(source);
  if (!script) {
    identified(source, script.takeError());
    return;
  }
  runIdentification(*script,
                    whileAlive([this, source](Status ran) { identified(source, std::move(ran)); }));
}

// A new source starts from no cut, no crop, no volume boost and the device's
// largest size, then takes what identification and the title set tell.
void SourceSelection::resetForNewSource() {
  MainModel::Edit edit = model_.edit();
  JobSettings& s = edit.settings();
  s.Crop1 = s.Crop2 = 0;
  s.Coup1 = s.Coup2 = kNone;
  if (!model_.controls().Edit3Visible) s.Framerate = kPalFramerate;
  model_.setSliderPosition(Slider::ScrollBar5, 0);
  s.VidH = std::to_string(model_.HMax());
  s.VidL = std::to_string(model_.LMax());
  s.Vidsize = 1;
  s.sourceSeconds = 0;
}

void SourceSelection::identified(const std::string& source, Status ran) {
  // The box changed while the player ran: its answer is for a source gone.
  if (changedDuringHandling_) {
    startHandling();
    return;
  }
  MainModel::Edit edit = model_.edit();
  Result<Identification> identification =
      ran.ok() ? identifier_.finish(source) : Result<Identification>(ran.takeError());
  if (!identification) {
    // Identification starts from the start values; nothing of the old
    // source may be taken for this one.
    edit.VidInfo() = EnumVid{};
    edit.audioStreams().clear();
    edit.subtitleStreams().clear();
    failHandling(identification.takeError());
    return;
  }
  applyIdentification(*identification);
  if (Status fitted = fitSize(); !fitted) {
    failHandling(std::move(fitted));
    return;
  }
  Result<bool> titleSet = beginTitleSet();
  if (!titleSet) {
    failHandling(titleSet.takeError());
    return;
  }
  if (*titleSet)
    startListing(source);
  else
    finishDescription();
}

void SourceSelection::applyIdentification(const Identification& identification) {
  MainModel::Edit edit = model_.edit();
  JobSettings& s = edit.settings();
  MainWindowControls& c = edit.controls();
  edit.VidInfo() = identification.VidInfo;
  edit.audioStreams() = identification.audioStreams;
  edit.subtitleStreams() = identification.subtitleStreams;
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
  s.sourceSeconds = identification.lengthSeconds;
  s.FourCC = identification.FourCC;
  s.Framerate = identification.Framerate;
  if (!c.Edit3Visible) model_.setEdit3Text(s.Framerate);
  state_.VidsizeDVD = identification.VidsizeDVD;
}

Status SourceSelection::fitSize() {
  MainModel::Edit edit = model_.edit();
  JobSettings& s = edit.settings();
  const EnumVid& info = model_.VidInfo();
  if (s.Vidsize == 0) s.Vidsize = 1;
  if (s.FourCC.size() < 2) s.FourCC = "none";
  auto fitted = fitOutputSize(info.dsMediaVideoWidth, info.dsMediaVideoHeight, model_.LMax(),
                              model_.HMax(), model_.Device());
  if (!fitted) return fitted.takeError();
  s.VidL = fitted->VidL;
  s.VidH = fitted->VidH;
  edit.controls().Label7.text = Lang("Lang_VideoSize") + " : " + s.VidL + "x" + s.VidH;
  return Status::success();
}

// After the description, with or without a title set.
void SourceSelection::finishDescription() {
  MainModel::Edit edit = model_.edit();
  JobSettings& s = edit.settings();
  if (s.nbVobs < 2) {
    s.modeDVD = false;
    edit.controls().dxButton11.enabled = true;
  }
  model_.ScrollBar5Change();
  if (!model_.controls().Edit3Visible) model_.setEdit3Text(s.Framerate);
  model_.MAJBar();
  s.sub = kNone;
  finishHandling();
}

void SourceSelection::finishHandling() {
  MainModel::Edit edit = model_.edit();
  JobSettings& s = edit.settings();
  MainWindowControls& c = edit.controls();
  c.Label14.text = c.durationLabel + " " + Sar_SecondsToString(model_.VidInfo().dsMediaDuration);
  model_.MAJTaille();
  state_.Lockage = false;
  s.Crop1 = wholeOrZero(s.VidL);
  s.Crop2 = wholeOrZero(s.VidH);
  model_.MAJCheckboxes();
  if (offerAudioChooser_) host_.openAudioStreamChooser(model_.audioStreams());
  complete(Status::success());
}

void SourceSelection::failHandling(Status failure) {
  dialogs_.showError(failure.error());
  complete(std::move(failure));
}

// The end of one run of the handling: once more for a change made meanwhile,
// else every waiting caller hears the outcome.
void SourceSelection::complete(Status outcome) {
  if (changedDuringHandling_) {
    startHandling();
    return;
  }
  handling_ = false;
  std::vector<Completion> waiting = std::move(waiting_);
  waiting_.clear();
  for (Completion& done : waiting) done(outcome);
}

// ---- DVD title set ----------------------------------------------------------

// True when the source is the first part of a title set, whose listing must
// then run; the parts are closed up and the information file read here.
Result<bool> SourceSelection::beginTitleSet() {
  MainModel::Edit edit = model_.edit();
  JobSettings& s = edit.settings();
  s.modeDVD = false;
  const std::string source = s.Edit1;
  if (!isTitleSetSource(source)) return false;

  model_.setSliderPosition(Slider::ScrollBar5, kDvdVolumeBoost);
  edit.controls().dxButton11.enabled = false;
  s.modeDVD = true;
  const TitleSetParts parts = closeUpTitleSetParts(source);
  s.fich_vob = parts.fich_vob;
  s.nbVobs = parts.nbVobs;
  for (const std::string& problem : parts.problems)
    dialogs_.showMessage(problem + "\rOnly the first " + std::to_string(parts.nbVobs) +
                         " parts of the title set will be encoded.");

  const std::string infoFile = findFileIgnoringCase(s.fich_vob + "_INFO.txt");
  if (!infoFile.empty()) {
    auto info = readTitleSetInfo(infoFile);
    if (!info) return info.takeError();
    s.Vidsize = info->frames * kMillisecondsPerFrame;
    titleSetName_ = info->name;
  }
  return true;
}

void SourceSelection::startListing(const std::string& source) {
  const std::string ifo = titleSetIfoFile(source);
  auto script = listing_.prepare(ifo);
  if (!script) {
    failHandling(script.takeError());
    return;
  }
  launcher_.start(workDir_, *script,
                  whileAlive([this, source](Status ran) { listed(source, std::move(ran)); }));
}

void SourceSelection::listed(const std::string& source, Status ran) {
  // The box changed while the listing ran: its answer is for a source gone.
  if (changedDuringHandling_) {
    startHandling();
    return;
  }
  MainModel::Edit edit = model_.edit();
  const std::string ifo = titleSetIfoFile(source);
  Result<std::string> listing =
      ran.ok() ? listing_.finish(ifo) : Result<std::string>(ran.takeError());
  if (!listing) {
    failHandling(listing.takeError());
    return;
  }
  JobSettings& s = edit.settings();
  if (Status applied = applyVstripListing(*listing, edit.VidInfo(), edit.audioStreams(),
                                          edit.dvdSubtitles(), s.Vidsize);
      !applied) {
    failHandling(std::move(applied));
    return;
  }
  if (titleSetName_) {
    setEdit2(Sar_ReductionChemin(source) + "/" + safeTitleFileName(*titleSetName_) + ".avi");
    edit.controls().Edit5 = s.Edit2;
  }
  finishDescription();
}

// ---- Destination ------------------------------------------------------------

void SourceSelection::setEdit2(const std::string& path) {
  if (model_.settings().Edit2 == path) return;
  MainModel::Edit edit = model_.edit();
  edit.settings().Edit2 = path;
  Edit2Change();
}

void SourceSelection::Edit2Change() {
  MainModel::Edit edit = model_.edit();
  if (model_.settings().Edit2.size() < 2) edit.controls().Edit5.clear();
}

void SourceSelection::dxButton2Click() {
  MainModel::Edit edit = model_.edit();
  JobSettings& s = edit.settings();
  MainWindowControls& c = edit.controls();
  const std::string oldDestination = s.Edit2;
  const auto chosen = dialogs_.saveFile({.fileName = Sar_NomFichier(s.Edit2),
                                         .defaultExtension = "avi",
                                         .folder = state_.Repertoire_sortie});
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
    dialogs_.showMessage(moved.error());
}

}  // namespace velmora
