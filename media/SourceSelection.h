#pragma once

// The source and destination fields of the main window: the source browse
// button, the source-change handling, the destination browse button and the
// destination change, working on the main window's model.
//
// The source-change handling identifies the source with the player, fits the
// output size to the device, recognises a DVD title set (closing up gaps in
// its part numbers on disk) and describes it with the listing program, and
// proposes output names. It writes the model's job settings, controls and
// media record, then runs the model's handlers that the change calls for
// (MAJTaille, MAJBar, MAJCheckboxes) and notifies.
//
// Who calls what:
//   - the window's buttons: Button1Click(), dxButton2Click();
//   - the start-up with a file argument: openSource();
//   - the model's own emptying of the boxes (adding a job, choosing a
//     device) runs Edit1Change() / Edit2Change() through the change handlers
//     this object registers with the model;
//   - anyone else who changes the source box Edit1 or the destination box
//     Edit2 calls Edit1Change() / Edit2Change() right after, since a change
//     of either box must run its handling; setEdit1() does both for Edit1.
//
// File names are matched without regard to letter case (CaseBlindFiles.h).
// Single-threaded: runs on the interface thread and blocks while the player
// or the listing program runs.

#include <string>
#include <vector>

#include "app/MainModel.h"
#include "core/Result.h"
#include "media/IdentifyScriptRunner.h"
#include "media/MediaIdentifier.h"
#include "media/SourceSelectionHost.h"
#include "media/TitleSetListing.h"

namespace velmora {

// What source selection keeps beside the main window's model.
struct SourceSelectionState {
  // Busy flag: set while the source-change handling runs, cleared at its
  // normal end only; it stays set after a handling that failed.
  bool Lockage = false;
  std::string Repertoire_sortie;  // folder of the last destination browsed to
  int VidsizeDVD = 60;            // duration in s at identification time
  // The rest lives in the model: the stream lists (MainModel::audioStreams(),
  // subtitleStreams(), dvdSubtitles()), the cut button (controls().dxButton11),
  // the subtitle button's hint (controls().dxButton21.hint) and the duration
  // caption (controls().durationLabel).
};

class SourceSelection {
 public:
  // The source dialog's filter, the same in every interface language.
  static constexpr const char* kVideoFileFilter =
      "Video file|*.avi;*.pva;*.nsv;*.vob;*.3gp;*.mp4;*.m4v;*.ram;*.divx;*.mpg;*.mpeg;*.qt;*.mov;"
      "*.ty;*.ogm;*.mkv;*.dv;*.m1v;*.m2v;*.dat;*.swf;*.mpe;*.264;*.vid;*.dvr-ms;*.dvrms;*.dvr;"
      "*.flv;*.ts;*.tp;*.hd;*.hdtv";
  static constexpr const char* kNotRecognized =
      "Sorry, can't open this file : file format not recognized.";
  static constexpr const char* kAttention = "Attention !";

  // `workDir` is the working directory TempRep; `runner` runs its scripts
  // (identification and listing). All references must outlive this object.
  // Registers Edit1Change() and Edit2Change() as the model's change handlers
  // of its source and destination boxes, and removes them when destroyed.
  SourceSelection(MainModel& model, IdentifyScriptRunner& runner, std::string workDir,
                  SourceSelectionHost& host);
  ~SourceSelection();
  SourceSelection(const SourceSelection&) = delete;
  SourceSelection& operator=(const SourceSelection&) = delete;

  // Source browse: applies the device profile, lets the user pick sources,
  // handles the first and fills the source and destination fields. A source
  // that cannot be read is reported (the handling's reason, then
  // kNotRecognized) and leaves no source selected.
  void Button1Click();

  // The start-up with a video file argument: the same as a browse that
  // picked `path` alone. False (after the messages) when it cannot be read.
  bool openSource(const std::string& path);

  // Puts `path` into Edit1 and, when that changed the text, runs the
  // handling. Returns the handling's outcome (success when nothing changed).
  Status setEdit1(const std::string& path);

  // The source-change handling for the current Edit1. A failure has been
  // shown in an error box; Lockage then stays set and the fields filled up
  // to the failure keep their values. A change requested while the handling
  // runs (from a dialog it opened) runs once more after it.
  Status Edit1Change();

  // Destination browse: lets the user choose the destination, moves the
  // chapter file of the old destination along, rebuilds the destination list.
  void dxButton2Click();

  // Destination change: a text shorter than 2 characters empties Edit5.
  void Edit2Change();

  const SourceSelectionState& state() const { return state_; }
  SourceSelectionState& state() { return state_; }

  // The duration caption of the file information window ("Duration :"),
  // which the duration label Label14 borrows; set when a language is applied.
  // Kept in the model's controls().durationLabel.
  void setDurationCaption(std::string caption) {
    model_.controls().durationLabel = std::move(caption);
  }

 private:
  Status handleSourceChange();
  Status describeSource();
  Status identify();
  void applyIdentification(const Identification& identification);
  Status fitSize();
  Status recogniseTitleSet();
  Status listTitleSet(const std::string& source);
  bool selectSources(std::vector<std::string> files);
  void proposeDestinations(const std::string& existingTitle);
  void warnIfOutputExists(const std::string& title);
  void offerSubtitleFile();
  void abandonSource();
  void setEdit2(const std::string& path);
  void moveChapterFile(const std::string& oldDestination, const std::string& newDestination);

  MainModel& model_;
  std::string workDir_;
  SourceSelectionHost& host_;
  MediaIdentifier identifier_;
  TitleSetListing listing_;
  SourceSelectionState state_;
  bool handling_ = false;
  bool changedDuringHandling_ = false;
  bool offerAudioChooser_ = false;
};

}  // namespace velmora
