/*
 * Builds shell lines whose output is redirected to a fixed file name in the current directory,
 * leaving program names and quoting to the dialect.
 */
#include "core/MediaCommands.h"

namespace velmora {

std::string localPlayerWord(const ScriptDialect& dialect) {
  return dialect.isPosix() ? dialect.program("mplayer") : std::string(".\\mplayer");
}

std::string identifyScriptLine(const ScriptDialect& dialect, std::string_view playerWord,
                               std::string_view source) {
  // Goes in unquoted, unlike the source, so a path with spaces must arrive already quoted.
  std::string line(playerWord);
  line += " -frames 1 -quiet -vo null -ao null -identify ";
  line += dialect.quote(source);
  line += " > log.txt";
  return line;
}

std::string vstripScriptLine(const ScriptDialect& dialect, std::string_view ifoPath) {
  return dialect.program("vstrip") + " -l -i" + dialect.quote(ifoPath) + " > Temp.txt";
}

}  // namespace velmora
