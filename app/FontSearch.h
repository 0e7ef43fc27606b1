#pragma once

// The fall-back search for the subtitle font, used when no font is stored.

#include <string>
#include <vector>

namespace velmora {

// Font files tried in this order: Bitstream Vera Sans first (the font written
// into the working directory), then the common sans fonts of Linux systems,
// then the Windows fonts a user may have copied over.
const std::vector<std::string>& preferredFontFiles();

// The first existing file among: `tempRep` + "Vera.ttf" (when `tempRep` is
// not empty), then each name of preferredFontFiles() searched (letter case
// ignored) in `fontFolders` and their subfolders, folders in the order given.
// "" when none exists.
std::string findSubtitleFont(const std::string& tempRep,
                             const std::vector<std::string>& fontFolders);

}  // namespace velmora
