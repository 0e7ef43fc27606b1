#pragma once

// The command that plays an encoded file turned upright for the chosen
// screen orientation. The turns are the opposite of those used when
// encoding, so a file encoded for a turned screen plays upright.

#include <string>
#include <vector>

#include "jobs/PlayerLauncher.h"

namespace velmora {

// "" for "Normal" (and any unknown text), "-vf rotate=1 " for "Droite",
// "-vf rotate=2 " for "Gauche" (each with its trailing space).
std::string rotationOption(const std::string& orientation);

// The command as one line in the batch dialect's spelling:
// <workDir>mplayer.exe <rotation>"<file>".
std::string playCommandText(const std::string& workDir, const std::string& orientation,
                            const std::string& file);

// The same command as it runs here: the player of the working directory,
// the rotation option's words, "--" (the end of the options, so a file
// named "-x.avi" is played, not read as an option) and the file as one
// argument.
std::vector<std::string> playArguments(const std::string& workDir, const std::string& orientation,
                                       const std::string& file);

void playEncodedFile(PlayerLauncher& launcher, const std::string& workDir,
                     const std::string& orientation, const std::string& file);

}  // namespace velmora
