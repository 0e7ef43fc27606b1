/*
 * Obtains the text vstrip prints for an IFO file by way of a script and a listing file in the
 * working directory. vstrip() chains prepare(), the runner and finish(), and stops at the first
 * error. The two halves share nothing but that directory, so the script has to run between them.
 */
#include "media/TitleSetListing.h"

#include <unistd.h>

#include <fstream>
#include <sstream>

#include "core/MediaCommands.h"
#include "core/ScriptDialect.h"
#include "core/Text.h"
#include "media/CaseBlindFiles.h"
#include "platform/ScriptWriter.h"

namespace velmora {

TitleSetListing::TitleSetListing(std::string workDir, IdentifyScriptRunner& runner)
    : workDir_(std::move(workDir)), runner_(&runner) {}

TitleSetListing::TitleSetListing(std::string workDir) : workDir_(std::move(workDir)) {}

Result<std::string> TitleSetListing::vstrip(const std::string& ifoPath) const {
  auto script = prepare(ifoPath);
  if (!script) return script.takeError();
  // Tested after prepare(), so the script has already been written when this fails.
  if (!runner_) return fail("No program runner was given for " + workDir_ + ".");
  if (Status ran = runner_->runScript(workDir_, *script); !ran) return ran.takeError();
  return finish(ifoPath);
}

Result<std::string> TitleSetListing::prepare(const std::string& ifoPath) const {
  const ScriptDialect& dialect = ScriptDialect::posix();
  removeIgnoringCase(workDir_, "Temp.txt");
  if (::access(workFilePath(workDir_, "vstrip").c_str(), X_OK) != 0)
    return fail("The DVD listing program vstrip is missing from the working directory.");
  if (Status written = writeScriptFile(workDir_, {vstripScriptLine(dialect, ifoPath)}, dialect);
      !written)
    return written.takeError();
  return std::string(dialect.scriptFileName());
}

Result<std::string> TitleSetListing::finish(const std::string& ifoPath) const {
  const std::string listingFile = findFileIgnoringCase(workFilePath(workDir_, "Temp.txt"));
  std::string listing;
  if (!listingFile.empty()) {
    std::ifstream in(listingFile, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    listing = text.str();
  }
  // A missing file, one that cannot be opened and one holding only blanks all end here. The
  // trimmed text serves the test alone; the listing is returned with its blanks.
  if (trim(listing).empty())
    return fail("The DVD title set \"" + ifoPath + "\" could not be listed by vstrip.");
  return listing;
}

}  // namespace velmora
