/*
 * Ties each target's name to the body that checks it, in one table that callers can walk through
 * or search by name; a new body can be found by name once it has a row here.
 */
#include "fuzz/FuzzTargets.h"

#include "fuzz/FileFuzz.h"
#include "fuzz/MediaFuzz.h"
#include "fuzz/ReadFileFuzz.h"
#include "fuzz/SourceFuzz.h"
#include "fuzz/SubtitleFuzz.h"
#include "fuzz/TaskFuzz.h"

namespace velmora::fuzz {

const std::vector<Target>& targets() {
  // Built on the first call and kept until the program ends, so pointers from findTarget() stay
  // valid.
  static const std::vector<Target> all = {
      {"task-line", taskLine},
      {"task-list", taskList},
      {"settings-file", settingsFile},
      {"language-file", languageFile},
      {"identify-log", identifyLog},
      {"title-set-listing", titleSetListing},
      {"encoder-output", encoderOutput},
      {"ifo", ifoTables},
      {"avi-file", aviFile},
      {"subtitle-file", subtitleFile},
      {"source-description", sourceDescription},
      {"frame-timing", frameTiming},
      {"zero-filled", zeroFilled},
      {"task-list-folders", taskListFolders},
  };
  return all;
}

const Target* findTarget(std::string_view name) {
  for (const Target& target : targets())
    if (name == target.name) return &target;
  return nullptr;
}

}  // namespace velmora::fuzz
