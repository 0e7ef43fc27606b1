#pragma once

// The source and destination fields of the main window: the source browse
// button, the source-change handling, the destination browse button and the
// destination change, working on the main window's model.
//
// The source-change handling identifies the source with the player, fits the
// output size to the device, recognises a DVD title set (closing up gaps in
// its part numbers on disk) and describes it with the listing program, and
// proposes output names. It writes the model's job settings, controls and
// media record through the model's edits, then runs the model's handlers
// that the change calls for (MAJTaille, MAJBar, MAJCheckboxes).
//
// The player and the listing program run through a ScriptLauncher, so the
// handling has a start and a completion: while the program runs the busy
// flag Lockage is set (the window shows it and refuses a second browse) and
// the interface thread is free. With a SynchronousScriptLauncher (command
// line, tests) the whole handling ends before the call returns. A change of
// the source box while the handling waits drops what the program answers for
// the old source and handles the new one.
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
// Single-threaded: everything, completions included, runs on the interface
// thread.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/MainModel.h"
#include "core/Dialogs.h"
#include "core/Result.h"
#include "media/MediaIdentifier.h"
#include "media/ScriptLauncher.h"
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

  // The outcome of a source-change handling, once it has ended.
  using Completion = std::function<void(Status outcome)>;

  // `workDir` is the working directory TempRep; `launcher` runs its scripts
  // (identification and listing). All references must outlive this object;
  // a completion still pending when it is destroyed is dropped.
  // Registers Edit1Change() and Edit2Change() as the model's change handlers
  // of its source and destination boxes, and removes them when destroyed.
  SourceSelection(MainModel& model, ScriptLauncher& launcher, std::string workDir,
                  SourceSelectionHost& host, Dialogs& dialogs);
  ~SourceSelection();
  SourceSelection(const SourceSelection&) = delete;
  SourceSelection& operator=(const SourceSelection&) = delete;

  // Source browse: applies the device profile, lets the user pick sources,
  // handles the first and, once that ended, fills the source and destination
  // fields. A source that cannot be read is reported (the handling's reason,
  // then kNotRecognized) and leaves no source selected. Does nothing while a
  // handling runs.
  void Button1Click();

  // The start-up with a video file argument: the same as a browse that
  // picked `path` alone. `done` hears whether the source could be read
  // (false after the messages, or when nothing was started).
  void openSource(const std::string& path, std::function<void(bool read)> done = {});

  // Puts `path` into Edit1 and, when that changed the text, runs the
  // handling; `done` hears its outcome (success at once when nothing changed).
  void setEdit1(const std::string& path, Completion done = {});

  // The source-change handling for the current Edit1; `done` hears its
  // outcome when it has ended. A failure has been shown in an error box;
  // Lockage then stays set and the fields filled up to the failure keep
  // their values. A change requested while the handling runs (from a dialog
  // it opened, or the model emptying the box) runs once more after it, and
  // every waiting `done` hears the outcome of that last run. A change while
  // the further sources of a multiple selection are identified drops that
  // selection and is handled once the player run in progress has ended.
  void Edit1Change(Completion done = {});

  // True from the start of a handling to its completion, and while the
  // further sources of a multiple selection are identified.
  bool busy() const { return handling_ || describing_; }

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
    model_.edit().controls().durationLabel = std::move(caption);
  }

 private:
  // The handling's steps, each ending by starting the next (or a program
  // whose completion starts it).
  void startHandling();
  void resetForNewSource();
  void identified(const std::string& source, Status ran);
  void applyIdentification(const Identification& identification);
  Status fitSize();
  Result<bool> beginTitleSet();
  void startListing(const std::string& source);
  void listed(const std::string& source, Status ran);
  void finishDescription();
  void finishHandling();
  void failHandling(Status failure);
  void complete(Status outcome);
  // A program's completion for `this`, dropped when this object is gone.
  ScriptLauncher::Done whileAlive(std::function<void(Status)> step);
  // Runs an identification's script, or, when there is none (the answer was
  // already known), goes straight on to `done`.
  void runIdentification(const std::string& script, ScriptLauncher::Done done);

  void selectSources(std::vector<std::string> files, std::function<void(bool)> done);
  void describeOtherSources(std::vector<std::string> files, std::function<void(bool)> done);
  void describeNextSource();
  bool yieldToNewSource();
  void endDescribingOthers(Status outcome);
  void fillSelection(std::vector<std::string> files, std::vector<SourceValues> values);
  void proposeDestinations(const std::string& existingTitle);
  void warnIfOutputExists(const std::string& title);
  void offerSubtitleFile();
  void abandonSource();
  void setEdit2(const std::string& path);
  void moveChapterFile(const std::string& oldDestination, const std::string& newDestination);

  MainModel& model_;
  ScriptLauncher& launcher_;
  std::string workDir_;
  SourceSelectionHost& host_;
  Dialogs& dialogs_;
  MediaIdentifier identifier_;
  TitleSetListing listing_;
  SourceSelectionState state_;
  bool handling_ = false;
  bool changedDuringHandling_ = false;
  // The further sources of a multiple selection being identified.
  struct OtherSources {
    std::vector<std::string> files;
    std::vector<SourceValues> values;  // one per file identified so far
    std::function<void(bool)> done;
  };
  OtherSources otherSources_;
  bool describing_ = false;
  bool offerAudioChooser_ = false;
  std::optional<std::string> titleSetName_;  // from the title set's information file
  std::vector<Completion> waiting_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace velmora
