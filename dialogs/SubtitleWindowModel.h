#pragma once

// The stream and subtitle window without widgets: one window in four
// layouts. Audio: choose the audio stream to encode. DVD subtitles: choose a
// track of the title set. Embedded subtitles: choose a stream of the source,
// with the font controls. Font: the font, size and code page used to draw an
// external subtitle file. Choices go into the main window's values (`sub`,
// `nb_audio`, FontFile, SubSize, encoding); the texts are built by
// core/StreamChoices.h.
//
// The window binds each control to the member of the same object name,
// follows Timer1 (800 ms) and calls Timer1Timer() on its ticks. Opening
// disables the main window; closing enables it again.
// Single-threaded: the interface thread.

#include <optional>
#include <string>
#include <vector>

#include "app/LanguageTexts.h"
#include "app/MainModel.h"
#include "core/Dialogs.h"
#include "core/Observable.h"
#include "core/TimerState.h"

namespace velmora {

// What the window and the main window's subtitle button ask of their
// surroundings beyond the dialogs (the font dialog, the subtitle file dialog
// and the messages go through core/Dialogs.h).
class SubtitleWindowHost {
 public:
  virtual ~SubtitleWindowHost() = default;
  virtual void setMainWindowEnabled(bool enabled) = 0;
};

enum class SubtitleLayout { Audio, DvdSubtitles, EmbeddedSubtitles, Font };

// A label, button or field of the window.
struct SubtitleControl {
  std::string text{};  // caption or field text
  std::string hint{};
  bool visible = false;
  bool enabled = true;
  int top = 0;

  bool operator==(const SubtitleControl&) const = default;
};

// A list box or drop-down list; `selected` -1 = none.
struct SubtitleList {
  std::vector<std::string> items;
  int selected = -1;
  bool visible = false;
  int top = 0;

  const std::string* selectedItem() const {
    return selected >= 0 && selected < static_cast<int>(items.size()) ? &items[selected] : nullptr;
  }
  bool operator==(const SubtitleList&) const = default;
};

class SubtitleWindowModel final : public Observable {
 public:
  // The one change bit: the window redraws everything it shows.
  static constexpr unsigned kChanged = 1;
  static constexpr int kTimerMs = 800;
  static constexpr int kWidth = 296;
  static constexpr int kListTop = 48, kListWidth = 257, kListHeight = 121;
  // The subtitle sizes and code pages offered, in list order.
  static const std::vector<std::string>& sizes();      // "1".."9", "auto"
  static const std::vector<std::string>& codePages();  // 39 entries

  SubtitleWindowModel(MainModel& main, SubtitleWindowHost& host, Dialogs& dialogs);

  // ---- opening: each lays the window out, shows it, disables the main window
  void openAudio();              // the source's audio streams (after identification)
  void openDvdSubtitles();       // the title set's subtitle tracks
  void openEmbeddedSubtitles();  // the source's subtitle streams, with the font controls
  void openFont();               // after a subtitle file was chosen

  // ---- the main window's subtitle button (dxButton21) ----------------------
  // A title set: its track layout, or "" in `sub` when it has no track.
  // Else a source with subtitle streams: their layout. Else the subtitle
  // file dialog: a chosen file becomes `sub` and the button's hint, and the
  // font layout opens; a name the encoder cannot be given is refused with a
  // message; cancelling keeps `sub` and puts back the button's hint.
  void dxButton21Click();

  // ---- this window's controls ----------------------------------------------
  void selectAudio(int index);                    // ListBox1
  void selectDvdSubtitle(int index);              // ListBox2
  void selectEmbeddedSubtitle(int index);         // ListBox3
  void Timer1Timer();                             // enables the apply buttons
  void dxButton1Click();                          // apply the audio stream
  void dxButton2Click();                          // apply the subtitle choice
  void dxButton3Click();                          // close the font layout
  void dxButton5Click();                          // font file dialog
  void ComboBox3Change(const std::string& text);  // size
  void ComboBox2Change(const std::string& text);  // code page
  void close();                                   // any way the window closes
  // The interface language's texts of this window ([Form5]): the controls'
  // captions and hints, and with them the layout's caption; the font
  // dialog's texts.
  void applyLanguage(const WindowTexts& texts);

  // ---- state ---------------------------------------------------------------
  bool visible() const { return visible_; }
  SubtitleLayout layout() const { return layout_; }
  int width() const { return kWidth; }
  int height() const { return height_; }
  const std::string& caption() const { return caption_; }
  const TimerState& Timer1() const { return Timer1_; }

  SubtitleList ListBox1, ListBox2, ListBox3;  // audio, DVD tracks, embedded streams
  SubtitleList ComboBox3, ComboBox2;          // size, code page
  SubtitleControl Label27, Label1;            // audio and subtitle prompts
  SubtitleControl dxButton1, dxButton2, dxButton3, dxButton5;
  SubtitleControl Label11, Edit1, Label12, Label2;  // font prompt, font path, "Size:", "CP:"
  FileDialogSpec OpenDialog5;                       // the font dialog: any file

 private:
  void layOut(SubtitleLayout layout);
  void setCaption();
  void showFontControls(int labelTop);
  void showWindow();

  MainModel& main_;
  SubtitleWindowHost& host_;
  Dialogs& dialogs_;

  bool visible_ = false;
  SubtitleLayout layout_ = SubtitleLayout::Audio;
  int height_ = 266;
  std::string caption_;
  TimerState Timer1_{false, kTimerMs};
};

}  // namespace velmora
