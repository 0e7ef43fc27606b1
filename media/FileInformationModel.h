#pragma once

// The file information window without widgets: what identification learnt
// about the current source, shown in three groups of read-only fields, the
// player's and the system's version, and for an Archos player a verdict
// picture beside each judged field. The window binds each field and picture
// to the member of the same object name and forwards its events here.
//
// Entry points: show() (the main window's file-information button), the
// window's activation FormActivate(), pictureClick(), dxButton13Click()
// (play) with the player-watch timer, dxButton5Click() (close). Listeners
// are called once per handler. Single-threaded: the interface thread.

#include <string>
#include <vector>

#include "app/MainModel.h"
#include "core/Dialogs.h"
#include "core/Observable.h"
#include "core/TimerState.h"
#include "media/FileInfoVerdicts.h"
#include "media/SystemDescription.h"
#include "media/WatchedPlayer.h"

namespace velmora {

// What the window asks of its surroundings beyond its messages (a verdict's
// explanation, an error), which go through core/Dialogs.h.
class FileInformationHost {
 public:
  virtual ~FileInformationHost() = default;
  // The main window is disabled while this window is open.
  virtual void setMainWindowEnabled(bool enabled) = 0;
};

// The fields, by object name.
struct FileInfoFields {
  // Video (GroupBox1)
  std::string Edit2;   // media major type
  std::string Edit9;   // compressor
  std::string Edit5;   // FourCC
  std::string Edit6;   // width
  std::string Edit7;   // height
  std::string Edit4;   // duration, MM:SS or HH:MM:SS
  std::string Edit12;  // frame rate, 3 decimals
  std::string Edit14;  // video bit rate, kbit/s
  std::string Edit16;  // pixels per second
  std::string Edit17;  // aspect ratio, 4 decimals
  // Audio (GroupBox2)
  std::string Edit23;  // media major type
  std::string Edit10;  // compressor ("MP3" for MPEGLAYER3)
  std::string Edit15;  // bit rate + " (VBR)" / " (CBR)"
  std::string Edit13;  // channels ("Mono", "Stereo" or a number)
  std::string Edit8;   // streams
  std::string Edit11;  // frequency, Hz
  // System (GroupBox3)
  std::string Edit1;  // "DirectX version": the player's version line
  std::string Edit3;  // "Windows version": the system's name and release

  bool operator==(const FileInfoFields&) const = default;
};

class FileInformationModel final : public Observable {
 public:
  // The one change bit: the window redraws everything it shows.
  static constexpr unsigned kChanged = 1;
  // The play button's watch of the player: how often the window looks.
  static constexpr int kPlayerWatchMs = 250;

  // `main` gives the record, the device and the source; `workDir` holds the
  // player link. All references must outlive the model.
  FileInformationModel(const MainModel& main, std::string workDir, SystemDescription& system,
                       WatchedPlayer& player, FileInformationHost& host, Dialogs& dialogs);

  // ---- handlers ----------------------------------------------------------
  // Shows the window (fixed size, on top, centred) and disables the main window.
  void show();
  // Activation: clears the pictures, fills and cleans the fields, reads the
  // versions and, for an Archos player, judges every field. A width, height
  // or frequency that is not a whole number ends the judgement with an
  // error message; what was set stays.
  void FormActivate();
  // A verdict picture clicked: its hint, when it has one, in a message box.
  void pictureClick(Judged picture);
  // "Play this file": the window leaves the top while the player runs.
  void dxButton13Click();
  // The player-watch timer's tick: back on top once the player has ended.
  void playerWatchTick();
  // "Close", and any other way the window closes: enables the main window.
  void dxButton5Click();
  void close();

  // ---- state -------------------------------------------------------------
  bool visible() const { return visible_; }
  bool stayOnTop() const { return stayOnTop_; }
  const TimerState& playerWatch() const { return playerWatch_; }
  const FileInfoFields& fields() const { return fields_; }
  const VerdictPictures& pictures() const { return pictures_; }
  const VerdictPicture& picture(Judged p) const { return pictures_[p]; }
  // The arguments the play button starts the player with.
  std::vector<std::string> playArguments() const;

 private:
  void fill();
  void clean();
  void readVersions();

  const MainModel& main_;
  std::string workDir_;
  SystemDescription& system_;
  WatchedPlayer& player_;
  FileInformationHost& host_;
  Dialogs& dialogs_;

  FileInfoFields fields_;
  VerdictPictures pictures_;
  long long pixelRate_ = 0;
  bool visible_ = false;
  bool stayOnTop_ = true;
  TimerState playerWatch_{false, kPlayerWatchMs};
};

}  // namespace velmora
