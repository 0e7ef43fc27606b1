// velmora-measure: the part of the output check that needs the media
// libraries, run by the step runner's check form as a process of its own so
// that the runner's other forms start without loading them. Takes the check
// form's arguments, prints what it measured as "name=value" lines
// (core/MeasureLines.h) and exits 0; 2 for arguments it cannot read.

#include <cstdio>
#include <string>
#include <vector>

#include "core/MeasureLines.h"
#include "platform/MediaMeasure.h"

int main(int argc, char** argv) {
  const std::vector<std::string> words(argv + 1, argv + argc);
  auto expectation = velmora::parseCheckArguments(words);
  if (!expectation) {
    std::fprintf(stderr, "velmora-measure: %s\n", expectation.error().c_str());
    return 2;
  }
  const std::string lines =
      velmora::formatMeasureLines(velmora::measureWithLibraries(*expectation));
  std::fwrite(lines.data(), 1, lines.size(), stdout);
  return 0;
}
