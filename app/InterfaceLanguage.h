#pragma once

// The interface language: applying a language file to every window
// (Apply_Language), the choice at start, and the switch made in the help
// window's language list.
//
// Applying reads <TempRep><code>.ini and, when it exists:
//  - keeps the texts of every window (texts(), see LanguageTexts.h);
//  - replaces the message texts (core/LangTexts.h) with the file's;
//  - sets on the main window's model what it holds of them: its caption,
//    the option boxes' captions, the labels and button hints it keeps, the
//    device caption Label27 (Lang_DeviceType and the device), the
//    resolution-class labels, the output-size label and the texts it borrows
//    from the file-information window; then redraws the size estimate and
//    the status bar in the new language.
// Without the file nothing of this changes: every window keeps what it shows
// and the messages keep their texts. In both cases the duration label Label14
// is then set when no cut is chosen: the file-information window's duration
// caption and the time it showed (00:00:00 when it showed none).
// Finally the listeners are told, so each open window re-applies its table.
//
// A code that is not a plain name (see isPlainLanguageCode) names no file.
//
// Single-threaded: the interface thread only.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/LanguageTexts.h"
#include "app/MainModel.h"
#include "core/LanguageChoice.h"

namespace velmora {

class InterfaceLanguage {
 public:
  using Listener = std::function<void()>;

  // `mainModel` holds Langue, encoding, InterfaceGraphique and the settings
  // store (value Locale); `tempRep` is the working directory, ending in "/".
  // Both must outlive this object.
  InterfaceLanguage(MainModel& mainModel, std::string tempRep);

  // Start: Langue := the stored Locale, or the system locale's language when
  // none is stored; then applies it.
  void applyAtStart(const LocaleEnvironment& environment);

  void Apply_Language(const std::string& code);

  // The help window's list chose `code`: stores it (Langue and the settings
  // value Locale), applies it, makes test.ini a copy of en.ini the first time
  // `test` is chosen (after applying, so that first choice changes no text),
  // and sets the subtitle code page `encoding` for the language.
  void ComboBox1Change(const std::string& code);

  const LanguageTexts& texts() const { return texts_; }
  const WindowTexts& window(LanguageWindow which) const { return texts_.window(which); }
  std::string languageFilePath(const std::string& code) const;

  // Called after every application (at start and at each switch).
  int addListener(Listener listener);
  void removeListener(int id);

 private:
  void applyWithoutNotice(const std::string& code);
  bool applyFile(const std::string& code);
  void applyToMainModel();
  void showDurationLabel(const std::string& previousCaption);
  void copyEnglishToTest() const;
  void notifyListeners();

  MainModel& main_;
  std::string tempRep_;
  LanguageTexts texts_;
  std::vector<std::pair<int, Listener>> listeners_;
  int nextListenerId_ = 1;
};

}  // namespace velmora
