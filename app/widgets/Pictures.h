#pragma once

// The pictures a window shows, by the file name the working directory holds
// them under ("PDA_gauche.bmp", "Fond.jpg"). They are read from the working
// directory, where every start writes them; a picture missing there (a file
// the user removed, a folder another run prepared) is taken from the
// program's own data, whose items are named like the working files
// ("PDA_gauche.bmp" is the item PDA_gauche, "vlm.gif" the item vlm_gif).

#include <QPixmap>
#include <string>

namespace velmora {

// A null pixmap when `fileName` is "" or found nowhere.
QPixmap loadPicture(const std::string& workDir, const std::string& fileName);

// A picture only the program's own data holds, by its item name
// ("Preview_play", "Verdict_accepted"): the windows' small buttons, never
// written into the working directory. A null pixmap when there is none.
QPixmap dataPicture(const std::string& resourceName);

}  // namespace velmora
