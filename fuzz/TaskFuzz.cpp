// Task lines and task lists: read from list files, the pending queue and the
// command line, turned into encoder options and scripts.

#include "fuzz/TaskFuzz.h"

#include "core/JobSettings.h"
#include "core/OptionDeriver.h"
#include "core/ScriptBuilder.h"
#include "core/ScriptDialect.h"
#include "core/TaskLine.h"
#include "lists/TaskListFile.h"

namespace velmora::fuzz {
namespace {

// A device without and one with the container step, so both script shapes
// are built.
const EncodeContext& context(bool archos) {
  static const EncodeContext pda;
  static const EncodeContext av400 = [] {
    EncodeContext c;
    c.Device = "Archos AV400/PMA400 series";
    return c;
  }();
  return archos ? av400 : pda;
}

// The options and the script of a record that reads: building them may
// refuse the record, but never crash.
void buildScripts(TaskRecord record) {
  if (!record.percentage) record.percentage = 100;
  for (const bool archos : {false, true}) {
    for (const ScriptDialect* dialect : {&ScriptDialect::posix(), &ScriptDialect::batch()}) {
      Result<EncoderOptions> options = deriveOptions(record, context(archos), *dialect);
      if (options) (void)buildJobScript({*options, context(archos).Device, false, *dialect});
    }
  }
}

}  // namespace

std::string taskLine(std::string_view input) {
  (void)anchorTaskLinePaths(input, "/lists, mine");
  (void)taskSizeWeight(input);
  Result<TaskRecord> record = readTaskLine(input);
  if (!record) return "";
  // A line this system writes must read back, and read the same once written.
  const std::string written = writeTaskLine(*record);
  Result<TaskRecord> again = readTaskLine(written);
  if (!again) return "the written line does not read back: " + again.error();
  if (writeTaskLine(*again) != written) return "the written line changes when read again";
  const std::string anchored = anchorTaskLinePaths(written, "/lists, mine");
  if (!readTaskLine(anchored)) return "the line does not read once anchored in a folder";
  buildScripts(*again);
  return "";
}

std::string taskList(std::string_view input) {
  std::vector<std::string> lines = splitTaskListText(input);
  if (splitTaskListText(taskListText(lines)) != lines) return "the lines change when saved";
  (void)checkTaskLines(lines);
  for (std::string& line : lines) line = anchorTaskLinePaths(line, "/lists");
  Result<std::vector<std::string>> shared = applyPercentageFields(lines);
  if (!shared) return "";
  if (shared->size() != lines.size()) return "percentage fields changed the number of lines";
  int previous = 0;
  for (const std::string& line : *shared) {
    const std::string field = line.substr(line.rfind(',') + 1);
    if (field.empty() || field.size() > 3 ||
        field.find_first_not_of("0123456789") != std::string::npos)
      return "percentage field \"" + field + "\" is not a share";
    const int percent = std::stoi(field);
    if (percent < previous || percent > 100) return "percentage " + field + " out of order";
    previous = percent;
  }
  if (!shared->empty() && previous != 100) return "the last task does not end the run at 100";
  return "";
}

}  // namespace velmora::fuzz
