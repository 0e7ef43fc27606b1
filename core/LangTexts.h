#pragma once

// The interface's message texts ("Lang_" + name) and named texts
// ("Help_title", "GraphicsOn" ...), looked up by name.
//
// One table holds the English texts; applying a language file replaces
// entries with setLang(). Unknown names give "". Callers keep the names of the
// messages (Lang("Lang_EmptyField")) so a language file maps onto them one to
// one. A text that a second window reads under the same key carries that
// window's name in front: "Form3.Lang_VideoSize" is the preview window's
// copy of the main window's "Lang_VideoSize".

#include <string>
#include <string_view>

namespace velmora {

const std::string& Lang(std::string_view name);
// The English text of `name`, whatever language is applied ("" if unknown).
const std::string& englishLang(std::string_view name);
void setLang(std::string_view name, std::string value);
// Puts every entry back to its English text.
void resetLangToEnglish();

}  // namespace velmora
