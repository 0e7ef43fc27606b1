#pragma once

// Runs the DVD listing program on a title set's IFO file, as the one-line
// script `vstrip -l -i<ifo> > Temp.txt` of the working directory, and returns
// what it listed (core/VstripListing.h reads it).

#include <string>

#include "core/Result.h"
#include "media/IdentifyScriptRunner.h"

namespace velmora {

class TitleSetListing {
 public:
  // `workDir` is the working directory (with or without the final "/"); it
  // must hold the interpreter link `mencodersh` and the program link `vstrip`.
  TitleSetListing(std::string workDir, IdentifyScriptRunner& runner);
  // Without a runner: prepare() and finish() only.
  explicit TitleSetListing(std::string workDir);

  // The listing of `ifoPath`. Any Temp.txt left from before is removed
  // first, so an earlier title set's listing is never read. Fails when the
  // program is missing, the script cannot run, or nothing was listed (the
  // program failed on this IFO file).
  Result<std::string> vstrip(const std::string& ifoPath) const;

  // The same in two halves, for a caller that runs the script itself without
  // waiting (ScriptLauncher): prepare() writes the script and returns its
  // name; once it has run, finish() reads the listing.
  Result<std::string> prepare(const std::string& ifoPath) const;
  Result<std::string> finish(const std::string& ifoPath) const;

 private:
  std::string workDir_;
  IdentifyScriptRunner* runner_ = nullptr;  // for the one-call form only
};

}  // namespace velmora
