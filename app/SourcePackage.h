#pragma once

// The source package: the data items of the application written into a
// folder of the user's home, with the list of their resource names.

#include <string>

#include "core/Result.h"

namespace velmora {

// Creates "<homeDir>/Sources_Velmora" (the last level only) and writes into
// it, in this order: the language files, ZipRes.rc, every other data item of
// workingFiles() in table order, and the four read-me files.
// ZipRes.rc lists each item as `<resource> EXEFILE "<file name>"`. Programs
// are not part of it (the working directory only links to installed ones).
// Items that cannot be written are skipped. Returns the folder.
Result<std::string> writeSourcePackage(const std::string& homeDir);

}  // namespace velmora
