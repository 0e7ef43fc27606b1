#pragma once

// The life of the window program around its main window, without widgets:
//
//  - the start-up's device chooser delay (Timer5): armed at creation when no
//    SeenDeviceWarning is stored and the first argument names no settings
//    file; 360 ms later the chooser opens;
//  - the first activation: the offer to reload the task list an interrupted
//    run left (velmoraTaches.txt), the settings restore and the device
//    profile, then the argument: a settings file is loaded, a task list
//    replaces the list, a video file becomes the source (identified without
//    blocking; the source selection reports a file it cannot read);
//  - play-only mode ("-play FILE"): the player plays the file, followed
//    without blocking; when it ends the close sequence runs in its play-only
//    form and the program ends;
//  - the close sequence: the closing caption "Fermer", the settings saved
//    (not after the uninstall command, not in play-only mode), the other
//    windows closed, the working files and numbered pictures deleted, the
//    job-state values removed. A run that still goes on (the window's own,
//    left running, or another process's) keeps its files and values, and
//    nothing of it is stopped. When the settings cannot be saved the rest is
//    skipped and only the window's own run is ended, never another process;
//  - the hidden source-package command (Label6 double-click).
//
// Its two timers (Timer5 and the player's poll) are timer states; a change
// of either is announced (kLifeTimersChanged), so the model bridge drives them.
//
// Single-threaded: the interface thread.

#include <string>

#include "app/MainModel.h"
#include "app/WorkingDirectory.h"
#include "core/Observable.h"
#include "core/StartArguments.h"
#include "core/TimerState.h"
#include "gui/ApplicationLifeHost.h"
#include "gui/RunGate.h"
#include "lists/TaskListModel.h"
#include "media/SourceSelection.h"
#include "media/WatchedPlayer.h"
#include "platform/KeyValueStore.h"

namespace velmora {

struct ApplicationLifeParts {
  MainModel& model;
  TaskListModel& taskList;
  SourceSelection& selection;
  WorkingDirectory& workingDirectory;
  KeyValueStore& store;  // job-state values
  RunGate& runs;
  WatchedPlayer& player;  // play-only mode
  ApplicationLifeHost& host;
  Dialogs& dialogs;  // the reload question and the messages
  StartArguments arguments;
};

enum ApplicationLifeChange : unsigned {
  kLifeTimersChanged = 1,
};

class ApplicationLife final : public Observable {
 public:
  static constexpr int kDeviceChooserDelayMs = 360;
  static constexpr int kPlayerPollMs = 100;
  static constexpr const char* kClosingCaption = "Fermer";
  static constexpr const char* kPendingQueue = "velmoraTaches.txt";

  // Arms Timer5 when the chooser opens by itself at this start.
  explicit ApplicationLife(const ApplicationLifeParts& parts);

  bool playOnly() const { return arguments_.kind == StartArguments::Kind::Play; }
  const StartArguments& arguments() const { return arguments_; }

  // ---- Start -------------------------------------------------------------
  // The device chooser's start-up delay, one shot.
  TimerState deviceChooserTimer() const { return {timer5Armed_, kDeviceChooserDelayMs}; }
  void Timer5Timer();

  // Every activation of the main window. The first one does the first
  // activation's work and returns true (the window then gives the keyboard
  // focus to its Quit button); later ones only redraw the task list.
  bool FormActivate();
  bool activated() const { return Fois_ == 2; }

  // ---- Play-only mode ----------------------------------------------------
  // Starts the player on the file (nothing to play: the close follows at
  // once) and follows it until it ends.
  void startPlayOnly();
  TimerState playerTimer() const { return {followingPlayer_, kPlayerPollMs}; }
  void playerTick();

  // ---- Close -------------------------------------------------------------
  // The main window's close handler. Runs once; true when every step went
  // through (false: the failure path was taken).
  bool closeSequence();
  bool closed() const { return closed_; }
  // A signal asks the program to close, and the close sequence follows as
  // soon as the dialogs open now have returned: what they return is no
  // answer of the user's (the interrupted task list is kept, not deleted),
  // and nothing new is started meanwhile (the argument is not opened, the
  // device chooser does not open by itself).
  void closeRequested();

  // ---- The hidden command ------------------------------------------------
  void Label6DblClick();

 private:
  void offerPendingQueue();
  void openArgument();
  bool closeSteps();
  void cleanUp();

  MainModel& model_;
  TaskListModel& taskList_;
  SourceSelection& selection_;
  WorkingDirectory& workingDirectory_;
  KeyValueStore& store_;
  RunGate& runs_;
  WatchedPlayer& player_;
  ApplicationLifeHost& host_;
  Dialogs& dialogs_;
  StartArguments arguments_;

  bool timer5Armed_ = false;
  int Fois_ = 0;  // "times": 2 once the first activation is done
  bool followingPlayer_ = false;
  bool closed_ = false;
  bool closeRequested_ = false;
};

}  // namespace velmora
