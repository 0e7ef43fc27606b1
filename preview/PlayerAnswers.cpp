/*
 * Turns one line of the player's output into a percentage, a position or the news that playback
 * has begun. The caller keeps percentPos and timeShift from line to line, while the returned
 * effects tell what this line changed. For a given source, positionFromPercent() decides which of
 * the two position answers supplies the seconds, so they do not compete.
 */
#include "preview/PlayerAnswers.h"

#include <algorithm>

#include "core/Text.h"

namespace velmora {
namespace {

constexpr std::string_view kPercentAnswer = "ANS_PERCENT_POSITION=";
constexpr std::string_view kTimeAnswer = "ANS_TIME_POSITION=";
constexpr std::string_view kPlaybackStarts = "Starting playback...";

std::string_view trimControls(std::string_view line) {
  while (!line.empty() && static_cast<unsigned char>(line.front()) <= ' ') line.remove_prefix(1);
  while (!line.empty() && static_cast<unsigned char>(line.back()) <= ' ') line.remove_suffix(1);
  return line;
}

// The whole seconds of "12.8" (the text before the first "."; the whole text
// when it has none).
std::optional<long long> wholeSeconds(std::string_view value) {
  return parseWholeNumber(value.substr(0, value.find('.')));
}

}  // namespace

bool positionFromPercent(const AnswerSource& source) {
  return endsWith(toLowerAscii(source.sourceFile), ".vob") && source.duration < 600;
}

AnswerEffects handleAnswerLine(std::string_view raw, const AnswerSource& source, int& percentPos,
                               int& timeShift) {
  const std::string_view line = trimControls(raw);
  AnswerEffects effects;
  if (startsWith(line, kPercentAnswer)) {
    const auto value = parseWholeNumber(line.substr(kPercentAnswer.size(), 4));
    if (!value || *value < 0 || *value > 100) return effects;
    percentPos = static_cast<int>(*value);
    effects.percentChanged = true;
    // 45 percent of a 500 s source gives second 225; the division drops the fraction.
    if (positionFromPercent(source))
      effects.position =
          static_cast<int>(static_cast<long long>(percentPos) * source.duration / 100);
    return effects;
  }
  if (startsWith(line, kTimeAnswer)) {
    // Returns before the shift is touched, so timeShift keeps its value for such a source.
    if (positionFromPercent(source)) return effects;
    const auto value = wholeSeconds(line.substr(kTimeAnswer.size()));
    if (!value) return effects;
    // A few hours at most: anything past an int is a broken answer.
    const int seconds = static_cast<int>(std::clamp<long long>(*value, 0, 1'000'000'000));
    // A first answer of 3600.4 stores the shift 3600 and reports 0; a later 3725.9 then reports
    // 125.
    if (timeShift == -1) {
      timeShift = seconds;
      effects.position = 0;
    } else {
      effects.position = seconds - timeShift;
    }
    return effects;
  }
  if (line == kPlaybackStarts) effects.playbackStarted = true;
  return effects;
}

}  // namespace velmora
