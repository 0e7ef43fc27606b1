#pragma once

// The one-line scripts that run the outside media tools from the working
// directory: the player's identify pass (output to log.txt) and the DVD
// title-set listing (output to Temp.txt). Paths go through the dialect's
// quote(), so no character of a file name can change what the line does.

#include <string>
#include <string_view>

#include "core/ScriptDialect.h"

namespace velmora {

// How the identify line names the player: `.\mplayer` in the batch form (the
// interpreter finds the .exe itself), `./mplayer` in the POSIX form.
std::string localPlayerWord(const ScriptDialect& dialect);

// `<player> -frames 1 -quiet -vo null -ao null -identify <source> > log.txt`.
// `playerWord` is localPlayerWord() or an already quoted path of the player.
std::string identifyScriptLine(const ScriptDialect& dialect, std::string_view playerWord,
                               std::string_view source);

// `<vstrip> -l -i<ifo> > Temp.txt`: the quoted IFO path follows "-i" directly.
std::string vstripScriptLine(const ScriptDialect& dialect, std::string_view ifoPath);

}  // namespace velmora
