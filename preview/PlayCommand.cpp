/*
 * Builds the command that plays an encoded file, as one line of text or as an argument list, both
 * with the turn from rotationOption(); playEncodedFile() hands the list to the launcher.
 */
#include "preview/PlayCommand.h"

#include "core/Text.h"
#include "platform/ScriptWriter.h"

namespace velmora {
std::string rotationOption(const std::string& orientation) {
  if (orientation == "Droite") return "-vf rotate=1 ";
  if (orientation == "Gauche") return "-vf rotate=2 ";
  return "";
}

std::string playCommandText(const std::string& workDir, const std::string& orientation,
                            const std::string& file) {
  return workDir + "mplayer.exe " + rotationOption(orientation) + "\"" + file + "\"";
}

std::vector<std::string> playArguments(const std::string& workDir, const std::string& orientation,
                                       const std::string& file) {
  std::vector<std::string> argv = {workFilePath(workDir, "mplayer")};
  // "-vf rotate=1 " becomes the two words "-vf" and "rotate=1". A screen that needs no turn gives
  // an empty text, and the check for empty words keeps a blank argument out of the list.
  for (const auto& word : split(trim(rotationOption(orientation)), ' '))
    if (!word.empty()) argv.push_back(word);
  // The file is never an option, whatever its name begins with.
  argv.push_back("--");
  argv.push_back(file);
  return argv;
}

void playEncodedFile(PlayerLauncher& launcher, const std::string& workDir,
                     const std::string& orientation, const std::string& file) {
  launcher.start(playArguments(workDir, orientation, file));
}

}  // namespace velmora
