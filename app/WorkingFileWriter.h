#pragma once

// Writing one file of the working directory. Both functions replace an
// existing file of that name and report success, which callers may ignore:
// a file that cannot be written is simply missing afterwards (the start-up
// check notices a missing PDA_gauche.bmp).
//
// A read-only file of the same name is left untouched, as is a folder: the
// user made it so on purpose. "Read-only" means no write permission bit at
// all, so the rule holds for the superuser too.
//
// Relative targets resolve against the current directory. Nothing here
// follows a link at the target: an existing link is replaced, not written
// through.

#include <string>

namespace velmora {

// Writes the embedded item `resourceName` (any letter case) to `target`.
// A missing item leaves an existing target as it is.
bool decompresserFichier(const std::string& resourceName, const std::string& target);

// Makes `target` a symbolic link to `program`. The program need not exist
// yet (a helper installed later is found through the same link).
bool linkProgram(const std::string& program, const std::string& target);

struct WorkingFile;
// Writes `file` of the working-file table into `folder` ("/"-ended): the
// data item, or the link to its program (installed programs are looked for
// in `programDir`).
bool writeWorkingFile(const WorkingFile& file, const std::string& folder,
                      const std::string& programDir);

}  // namespace velmora
