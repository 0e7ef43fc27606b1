#pragma once

// File names matched without regard to letter case. The sources this
// system handles were named on case-blind file systems (a DVD's
// VTS_01_1.VOB is the same part as vts_01_1.vob), so every test of
// "does this file exist" on a source, a title-set part, an information file
// or an output goes through here rather than through an exact lookup. Only
// the last component of a path is matched loosely; its folder must exist as
// written.

#include <string>

#include "core/Result.h"

namespace velmora {

// The existing non-folder entry named `path`: `path` itself when it exists
// as written, else the first entry of its folder whose name differs only in
// letter case. "" when there is none.
std::string findFileIgnoringCase(const std::string& path);

bool fileExistsIgnoringCase(const std::string& path);

// Renames `from` to `to` but never over an existing file, whatever the
// letter case of its name (across file systems: a copy, then the removal
// of the original). Fails with a message naming both files.
Status moveWithoutReplacing(const std::string& from, const std::string& to);

// Removes every file of `folder` named `name` in any letter case.
void removeIgnoringCase(const std::string& folder, const std::string& name);

}  // namespace velmora
