/*
 * Collects the figures one encoder run prints and decides from them whether the run must be
 * repeated with other options. Lines go one at a time to onOutputLine and onErrorLine; once the
 * run has ended, decideRetry weighs the figures against the command, and retryNotice words the
 * result. Use a new EncodeOutcome for each run, because the duplicate count only grows.
 */
#include "core/EncodeOutcome.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace velmora {
namespace {

// The number that ends just before `pos` (blanks skipped), if any.
template <typename Number>
std::optional<Number> numberBefore(std::string_view line, size_t pos) {
  while (pos > 0 && line[pos - 1] == ' ') --pos;
  // Walks back over digits and dots, so the number is found from its right end, whatever text
  // stands before it.
  size_t start = pos;
  while (start > 0 &&
         (std::isdigit(static_cast<unsigned char>(line[start - 1])) || line[start - 1] == '.'))
    --start;
  if (start == pos) return std::nullopt;
  Number value{};
  auto [end, error] = std::from_chars(line.data() + start, line.data() + pos, value);
  // The whole stretch must parse: "1.2.3" is refused, and so is "3.5" when an integer is asked
  // for.
  if (error != std::errc() || end != line.data() + pos) return std::nullopt;
  return value;
}

// Uses the first occurrence of the word: in "size: 40489 bytes", " bytes" leads back to 40489.
template <typename Number>
std::optional<Number> numberBeforeWord(std::string_view line, std::string_view word) {
  const size_t at = line.find(word);
  if (at == std::string_view::npos) return std::nullopt;
  return numberBefore<Number>(line, at);
}

// Both limits must be met. 3.0 against 4.1 passes (below 3.075, 1.1 less); 0.2 against 0.6 does
// not, being only 0.4 less, which keeps very short clips from triggering a retry.
bool farShorter(double shorter, double longer) {
  return shorter < 0.75 * longer && longer - shorter >= 0.5;
}

std::string seconds(double value) {
  char buffer[32];
  auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 1);
  return std::string(buffer, written.ptr) + " s";
}

// How long the cut's output should last; nullopt when the call is no cut in
// seconds or the source ends before the cut starts.
std::optional<double> expectedCutSeconds(const MencoderCommand& command, double sourceSeconds) {
  const auto endpos = command.optionValue("-endpos");
  const auto length = endpos ? parseTimePosition(*endpos) : std::nullopt;
  if (!length || *length <= 0) return std::nullopt;
  double expected = *length;
  if (sourceSeconds > 0) {
    const auto ss = command.optionValue("-ss");
    const double start = ss ? parseTimePosition(*ss).value_or(0) : 0;
    // With "-ss 50 -endpos 30" and a source of 60 seconds, only 10 seconds can be expected, not
    // 30.
    expected = std::min(expected, sourceSeconds - start);
  }
  if (expected <= 0) return std::nullopt;
  return expected;
}

}  // namespace

// Each further field multiplies the total so far by 60: "1:30.5" gives 1, then 1 * 60 + 30.5 =
// 90.5. Fields are not limited to 59, so "90:00" is 5400.
std::optional<double> parseTimePosition(std::string_view text) {
  double total = 0;
  int fields = 0;
  size_t pos = 0;
  while (true) {
    const size_t colon = text.find(':', pos);
    const std::string_view field =
        text.substr(pos, colon == std::string_view::npos ? colon : colon - pos);
    const bool last = colon == std::string_view::npos;
    // Refuses an empty text, a leading, trailing or doubled colon, and a fourth field.
    if (field.empty() || ++fields > 3) return std::nullopt;
    // Only the last field may carry a fraction.
    const bool plain = std::all_of(field.begin(), field.end(), [&](char c) {
      return std::isdigit(static_cast<unsigned char>(c)) || (last && c == '.');
    });
    if (!plain) return std::nullopt;
    double value = 0;
    auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    // The character test lets several dots through; this check on the end pointer refuses them.
    if (error != std::errc() || end != field.data() + field.size()) return std::nullopt;
    total = total * 60 + value;
    if (last) return total;
    pos = colon + 1;
  }
}

// A later closing line replaces the figures of an earlier one. A missing duration stays nullopt,
// which decideRetry does not judge, while missing counts become 0.
void EncodeOutcome::onOutputLine(std::string_view line) {
  if (line.find("Video stream:") != std::string_view::npos) {
    videoSeconds_ = numberBeforeWord<double>(line, " secs");
    videoFrames_ = numberBeforeWord<long long>(line, " frames").value_or(0);
    videoBytes_ = numberBeforeWord<unsigned long long>(line, " bytes").value_or(0);
  } else if (line.find("Audio stream:") != std::string_view::npos) {
    audioSeconds_ = numberBeforeWord<double>(line, " secs");
    audioBytes_ = numberBeforeWord<unsigned long long>(line, " bytes").value_or(0);
  }
}

void EncodeOutcome::onErrorLine(std::string_view line) {
  // One message per frame that had to be repeated. Its count is not summed:
  // with some readers it is a running figure repeated on every message.
  if (numberBeforeWord<long long>(line, "duplicate frame(s)!")) ++duplicatedFrames_;
}

RetryDecision decideRetry(const EncodeOutcome& outcome, const MencoderCommand& command,
                          double sourceSeconds) {
  RetryDecision decision;
  const bool mayChangeReader = encodesVideo(command) && !command.hasOption("-demuxer");
  const auto cutSeconds = expectedCutSeconds(command, sourceSeconds);
  const auto video = outcome.videoSeconds();
  const auto audio = outcome.audioSeconds();
  const long long frames = outcome.videoFrames();
  const long long dups = outcome.duplicatedFrames();

  // Whole-number form of "more than a quarter": of 77 frames, 20 duplicates pass (80 > 77) and 19
  // do not (76).
  if (mayChangeReader && frames > 0 && dups * 4 > frames) {
    decision.fixes.useLavfDemuxer = true;
    decision.reason =
        std::to_string(dups) + " of its " + std::to_string(frames) + " frames were duplicates";
  } else if (mayChangeReader && video && audio && farShorter(*video, *audio)) {
    decision.fixes.useLavfDemuxer = true;
    decision.reason = "its video lasts " + seconds(*video) + ", its audio " + seconds(*audio);
  } else if (!command.hasOption("-demuxer") && !command.hasOption("-novideo") && video &&
             cutSeconds && farShorter(*video, *cutSeconds)) {
    // A reader that cannot seek fails copies as much as encodes.
    decision.fixes.useLavfDemuxer = true;
    decision.reason =
        "its video lasts " + seconds(*video) + " of the " + seconds(*cutSeconds) + " cut";
  }
  // Must come after the choice of reader, since it reads useLavfDemuxer. Short audio can also be
  // the only fault found, so the reason is joined with " and " only when one is already there.
  if (command.hasOption("-delay")) {
    if (video && audio && farShorter(*audio, *video)) {
      decision.fixes.dropDelay = true;
      if (!decision.reason.empty()) decision.reason += " and ";
      decision.reason += "its audio lasts " + seconds(*audio) + ", its video " + seconds(*video);
    } else if (decision.fixes.useLavfDemuxer) {
      decision.fixes.dropDelay = true;  // libavformat and -delay cut the audio
    }
  }
  return decision;
}

// Gives the prefix, "encoding again: ", the reason, then each change after "; ", ending with a
// newline.
std::string retryNotice(const RetryDecision& decision, const std::vector<std::string>& changes) {
  std::string line = std::string(kWrapperNoticePrefix) + "encoding again: " + decision.reason;
  for (const auto& change : changes) line += "; " + change;
  return line + "\n";
}

}  // namespace velmora
