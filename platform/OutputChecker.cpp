#include "platform/OutputChecker.h"

#include <sys/stat.h>

#include "platform/AviFile.h"
#include "platform/MpegPsFile.h"
#include "platform/SourceIdentifier.h"

namespace velmora {

OutputCheckConfig OutputCheckConfig::fromEnvironment() {
  return {playerProgram(), sourceCacheDir()};
}

OutputMeasure measureOutput(const std::string& path) {
  OutputMeasure m;
  struct stat info {};
  m.exists = ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
  if (!m.exists) return m;
  m.bytes = static_cast<uint64_t>(info.st_size);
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
  return judgeOutput(expectation, measureOutput(expectation.measuredFile()),
                     learnSource(expectation, config));
}

}  // namespace velmora
