#include "platform/OutputChecker.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/AviFile.h"
#include "platform/MpegPsFile.h"
#include "platform/RelayedChild.h"
#include "platform/SourceIdentifier.h"

namespace velmora {
namespace {

constexpr const char* kMeasurer = "velmora-measure";

// The folder of the running program, with its trailing slash ("" when
// unknown): the helpers are installed beside each other.
std::string ownFolder() {
  std::string path(4096, '\0');
  const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
  if (length <= 0) return "";
  path.resize(static_cast<size_t>(length));
  return path.substr(0, path.rfind('/') + 1);
}

std::string measurerProgram() {
  const char* value = std::getenv("VELMORA_MEASURE");
  if (value && value[0] == '/') return value;
  const std::string folder = ownFolder();
  return folder.empty() ? "" : folder + kMeasurer;
}

}  // namespace

OutputCheckConfig OutputCheckConfig::fromEnvironment() {
  return {playerProgram(), sourceCacheDir(), measurerProgram()};
}

MeasuredFacts runMeasurer(const OutputExpectation& expectation, const OutputCheckConfig& config) {
  MeasuredFacts unmeasured;
  if (config.measurer.empty() || ::access(config.measurer.c_str(), X_OK) != 0) {
    unmeasured.notMeasured = "not measured with the media libraries (no " + std::string(kMeasurer) +
                             " at '" + config.measurer + "')";
    return unmeasured;
  }
  std::string lines;
  RelayOptions options;
  options.onStdout = [&lines](std::string_view chunk) {
    if (lines.size() < (1 << 20)) lines.append(chunk);
  };
  options.onStderr = [](std::string_view) {};
  options.stdinFromNull = true;
  const auto run = runRelayed(config.measurer, checkArguments(expectation), options);
  if (!run || run->status != 0) {
    unmeasured.notMeasured =
        "not measured with the media libraries (" + std::string(kMeasurer) +
        (run ? " ended with status " + std::to_string(run->status) : ": " + run.error()) + ")";
    return unmeasured;
  }
  return parseMeasureLines(lines);
}

OutputMeasure measureOutput(const std::string& path) {
  OutputMeasure m;
  struct stat info {};
  m.exists = ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
  if (!m.exists) return m;
  m.bytes = static_cast<uint64_t>(info.st_size);
  // An empty file returns before the AVI reader runs, so it shows as existing with 0 bytes and
  // with neither avi nor aviProblem filled in.
  if (m.bytes == 0) return m;
  auto avi = readAviSummary(path);
  if (avi)
    m.avi = std::move(avi).value();
  else
    m.aviProblem = avi.error();
  return m;
}

SourceFacts learnSource(const OutputExpectation& e, const OutputCheckConfig& config) {
  SourceFacts facts;
  if (e.sources.empty()) return facts;
  SourceIdentifier identifier(config.player, config.cacheDir);
  const SourceDescription first = identifier.identify(e.sources.front());
  if (first.identified()) facts.hasAudio = first.hasAudio();
  if (first.stream.turnsQuarter() && first.width > 0 && first.height > 0)
    facts.shownPortrait = first.width > first.height;
  // A title set's parts are one stream: its time stamps span them all.
  if (e.sources.size() > 1)
    facts.seconds = mpegPsLength(e.sources);
  else if (first.lengthSeconds > 0)
    facts.seconds = first.lengthSeconds;
  return facts;
}

OutputVerdict checkOutput(const OutputExpectation& expectation, const OutputCheckConfig& config) {
  OutputMeasure output = measureOutput(expectation.measuredFile());
  SourceFacts source = learnSource(expectation, config);
  OutputVerdict verdict = judgeOutput(expectation, output, source);
  // The helper costs a process and the media libraries' loading (25 ms):
  // it runs for what only it can tell, a cut's first picture and a copy's
  // decoding, and when the container's length fails an output that the
  // streams' own lengths may pass (a soundtrack going on after the picture).
  const bool picturesToCompare =
      expectation.videoCopy || (expectation.cutLength && expectation.geometry);
  const bool readable = output.avi && output.avi->hasIndex;
  if (!readable || (verdict.ok && !picturesToCompare)) return verdict;
  addMeasuredFacts(runMeasurer(expectation, config), output, source);
  return judgeOutput(expectation, output, source);
}

}  // namespace velmora
