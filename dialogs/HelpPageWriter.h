#pragma once

// Writing the detailed help page Help.htm into the working directory: the
// screenshots first, then the page made from the help source of the
// interface language (VLM.txt in French, VLMen.txt otherwise).

#include <string>

#include "core/HelpPage.h"
#include "core/Result.h"
#include "dialogs/HelpScreenshots.h"

namespace velmora {

struct HelpPageRequest {
  std::string workDir;  // TempRep, ending in "/"
  bool french = false;
  HelpPageTexts texts;
};

// The help source's file name for the language.
std::string helpSourceName(bool french);

// Takes every screenshot of helpScreenshots() through `screenshots` and saves
// it under its name (a picture that cannot be taken or saved is skipped),
// reads the help source from the working directory (the embedded copy when
// the file has gone), and writes the page as <workDir>Help.htm, in UTF-8 with
// a byte-order mark so every browser reads its accents right. Returns the
// page's path; fails, naming the file, when the page cannot be written.
Result<std::string> writeHelpPage(const HelpPageRequest& request, ScreenshotProvider& screenshots);

}  // namespace velmora
