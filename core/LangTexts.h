#pragma once

// The interface's message texts ("Lang_" + name), looked up by name.
//
// One table holds the English texts; a language file replaces entries with
// setLang(). Unknown names give "". Callers keep the names of the messages
// (Lang("Lang_EmptyField")) so a language file maps onto them one to one.

#include <string>
#include <string_view>

namespace velmora {

const std::string& Lang(std::string_view name);
void setLang(std::string_view name, std::string value);
// Puts every entry back to its English text.
void resetLangToEnglish();

}  // namespace velmora
