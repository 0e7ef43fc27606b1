#pragma once

// Stands in for the interpreter that runs the working directory's scripts:
// records each script and writes what the player or the DVD listing program
// would have written. An identify script gets the log registered for the
// source it names (`logs`, by a part of the name), else `log`; a listing
// script gets `listing` in Temp.txt.

#include <map>
#include <string>

#include "media/IdentifyScriptRunner.h"
#include "tests/support/TestEnvironment.h"

namespace velmora::test {

class FakeScriptRunner final : public IdentifyScriptRunner {
 public:
  Status runScript(const std::string& workDir, const std::string& scriptName) override {
    ++runs;
    script = readFile(workDir + "/" + scriptName);
    if (script.find("vstrip") != std::string::npos) {
      ++listings;
      listingScript = script;
      if (writeListing) writeFile(workDir + "/Temp.txt", listing);
      return Status::success();
    }
    ++identifications;
    logExistedBefore = fileExists(workDir + "/log.txt");
    if (!failure.empty()) return fail(failure);
    std::string answer = log;
    for (const auto& [name, text] : logs)
      if (script.find(name) != std::string::npos) answer = text;
    if (writeLog) writeFile(workDir + "/log.txt", answer);
    return Status::success();
  }

  // What the player writes.
  std::string log;                          // for any source ...
  std::map<std::string, std::string> logs;  // ... unless its name holds a key here
  bool writeLog = true;
  std::string failure;  // an identify run that could not run or did not end
  // What the listing program writes.
  std::string listing;
  bool writeListing = true;

  // What was asked.
  int runs = 0;
  int identifications = 0;
  int listings = 0;
  std::string script;         // the last script
  std::string listingScript;  // the last listing script
  bool logExistedBefore = false;
};

}  // namespace velmora::test
