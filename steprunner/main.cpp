// VidIzo, the step runner: see platform/StepRunner.h. It shows nothing and
// always ends with status 0, whatever happened; the job script and the
// interface only look at the values it publishes.

#include <string>
#include <vector>

#include "platform/SqliteStore.h"
#include "platform/StepRunner.h"

int main(int argc, char** argv) {
  try {
    const std::vector<std::string> args(argv + 1, argv + argc);
    auto store = velmora::SqliteStore::openUserStore();
    velmora::StepRunner(*store).run(args);
  } catch (...) {
    // Nothing to report to: the exit status is fixed.
  }
  return 0;
}
