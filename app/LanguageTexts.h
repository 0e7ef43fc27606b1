#pragma once

// What a language file says, window by window: the texts of the controls
// (by object name), each window's own caption, and the message and named
// texts. Built from a parsed file with every rule of the language layer:
// the built-in default of a missing key (mostly "", so a file lacking a key
// blanks that text), the defaults taken from another key, the keys that feed
// several controls, the line breaks of the two messages that have them, the
// fixed dialog filters, the main window's caption with its translator.
//
// The result holds every text the file governs, set or blanked; a window
// applies its table whole. Texts that depend on the main window's state (the
// device caption, the resolution-class labels, the duration label) are not
// here: InterfaceLanguage sets them on the main window's model.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Dialogs.h"

namespace velmora {

class LanguageFile;

// The windows, by the name of their section in the file. Form3 is the
// preview window; it also takes its mark button's first texts from [Form4],
// whose other texts are messages.
enum class LanguageWindow {
  Form1,   // main window
  Form2,   // progress window
  Form3,   // preview window
  Form5,   // subtitle and audio-stream window
  Form6,   // help window
  Form7,   // file-information window
  Form8,   // log window
  Form11,  // device chooser
};

// The texts one control takes; an unset member is not the language's to set.
// `filter`, `title` and `fileName` belong to file dialogs, which are not
// widgets: the window reads them when it opens the dialog. A filter is
// written as "Description|*.ext1;*.ext2".
struct ControlTexts {
  std::optional<std::string> caption;
  std::optional<std::string> hint;
  std::optional<std::string> filter;
  std::optional<std::string> title;
  std::optional<std::string> fileName;

  bool operator==(const ControlTexts&) const = default;
};

struct WindowTexts {
  std::optional<std::string> caption;  // the window's own caption
  std::map<std::string, ControlTexts, std::less<>> controls;

  // The control's texts; an empty set when the table has none for it.
  const ControlTexts& control(std::string_view name) const;
};

struct LanguageTexts {
  std::map<LanguageWindow, WindowTexts> windows;
  // "Lang_..." variables and named texts, by name (see core/LangTexts.h).
  std::map<std::string, std::string, std::less<>> messages;

  const WindowTexts& window(LanguageWindow which) const;
  const std::string& message(std::string_view name) const;  // "" when not set
};

// Sets the title, filter and proposed file name of `dialog` that `texts`
// holds; the default extension is not the language's.
void applyDialogTexts(const ControlTexts& texts, FileDialogSpec& dialog);

// The main window's caption: "Velmora (<version>)", and " - translated by "
// and the `Nickname` of [Form1] when the file has that key.
std::string mainWindowCaption(const LanguageFile& file);

// Every text `file` governs. `graphicsOn` picks the help window's graphics
// button texts (the button offers the opposite).
LanguageTexts readLanguageTexts(const LanguageFile& file, bool graphicsOn);

// The keys read, section and key as the program asks for them, in reading
// order: what a complete language file holds.
struct LanguageKey {
  std::string section;
  std::string key;
};
std::vector<LanguageKey> languageKeysRead();

}  // namespace velmora
