// What a source's container tells: the cached description of a source (the
// player's lines and the container's facts, in the user's cache folder),
// the changes it makes to an encode, and the timing read from a file's
// frame stamps.

#include "fuzz/SourceFuzz.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/EncodeOutcome.h"
#include "core/IdentifiedFacts.h"
#include "core/MediaInfo.h"
#include "core/MencoderCommand.h"
#include "core/SourceDescription.h"
#include "core/SourceFixes.h"
#include "core/Text.h"

namespace velmora::fuzz {
namespace {

// A frame rate as "-ofps" takes it: "25", "29.970", "30000/1001"; positive.
std::optional<double> rateValue(std::string_view text) {
  const size_t slash = text.find('/');
  auto positive = [](std::string_view part) -> std::optional<double> {
    if (part.empty() || part.find_first_not_of("0123456789.") != std::string_view::npos ||
        std::count(part.begin(), part.end(), '.') > 1 || part.front() == '.' || part.back() == '.')
      return std::nullopt;
    const double value = std::stod(std::string(part));
    return value > 0 ? std::optional<double>(value) : std::nullopt;
  };
  if (slash == std::string_view::npos) return positive(text);
  const auto over = positive(text.substr(0, slash));
  const auto under = positive(text.substr(slash + 1));
  if (!over || !under) return std::nullopt;
  return *over / *under;
}

std::string checkCommand(const MencoderCommand& command, const MencoderCommand& before) {
  if (const auto rate = command.optionValue("-ofps"); rate && !rateValue(*rate))
    return "-ofps \"" + *rate + "\" is no frame rate";
  if (const auto start = command.optionValue("-ss")) {
    const auto seconds = parseTimePosition(*start);
    if (!seconds || !std::isfinite(*seconds) || *seconds < 0) return "-ss \"" + *start + "\"";
  }
  if (const auto aid = command.optionValue("-aid");
      aid && aid != before.optionValue("-aid") && !isDigits(*aid))
    return "-aid \"" + *aid + "\"";
  if (const auto chain = command.optionValue("-vf")) {
    if (chain->empty() || chain->front() == ',' || chain->back() == ',' ||
        chain->find(",,") != std::string::npos)
      return "-vf \"" + *chain + "\" has an empty filter";
  }
  if (command.source() != before.source()) return "the source changed";
  return "";
}

// The encodes a description changes: a whole file, a cut read through
// libavformat with a track chosen by its id, a copied picture.
std::string checkFixes(const SourceDescription& description) {
  const std::vector<std::vector<std::string>> calls = {
      {"clip.mp4", "-o", "out.avi", "-ovc", "lavc", "-vf", "pullup,softskip,scale=320:240", "-oac",
       "mp3lame"},
      {"-ss", "10", "-endpos", "5", "clip.ts", "-o", "out.avi", "-ovc", "lavc", "-aid", "288",
       "-demuxer", "lavf"},
      {"clip.ts", "-o", "out.avi", "-ovc", "copy", "-oac", "copy", "-aid", "0x101"}};
  for (const auto& call : calls) {
    const MencoderCommand before(call);
    MencoderCommand command(call);
    SourceDescription source = description;
    (void)fitToSource(command, source);
    // The wrapper names the reader in between, as it decided.
    if (source.needsLavfDemuxer && !command.hasOption("-demuxer"))
      command.prependOption("-demuxer", "lavf");
    (void)fitToReader(command, source);
    if (std::string problem = checkCommand(command, before); !problem.empty()) return problem;
  }
  return "";
}

// The player's identification completed with the container's facts: the
// audio streams are the same ones, in another order at most; a quarter turn
// exchanges the picture's sides.
std::string checkIdentification(std::string_view input, const StreamFacts& facts) {
  Result<Identification> identified = parseIdentifyLog(input, "");
  if (!identified) return "";
  const Identification before = *identified;
  applyStreamFacts(identified.value(), facts);
  std::vector<std::string> was = before.audioStreams, is = identified->audioStreams;
  std::sort(was.begin(), was.end());
  std::sort(is.begin(), is.end());
  if (was != is) return "the audio streams changed, not only their order";
  const EnumVid &v = identified->VidInfo, &w = before.VidInfo;
  const bool turned = facts.probed && facts.turnsQuarter();
  if ((turned ? w.dsMediaVideoHeight : w.dsMediaVideoWidth) != v.dsMediaVideoWidth ||
      (turned ? w.dsMediaVideoWidth : w.dsMediaVideoHeight) != v.dsMediaVideoHeight)
    return "the picture's sides are not the file's";
  if (v.dsMediaDuration < 0) return "a negative length";
  if (identified->Framerate.empty()) return "no frame rate text";
  return "";
}

class Bytes {
 public:
  explicit Bytes(std::string_view bytes) : bytes_(bytes) {}
  bool empty() const { return at_ >= bytes_.size(); }
  uint64_t next(int count) {
    uint64_t value = 0;
    for (int i = 0; i < count; ++i)
      value |=
          static_cast<uint64_t>(at_ < bytes_.size() ? static_cast<unsigned char>(bytes_[at_++]) : 0)
          << (8 * i);
    return value;
  }

 private:
  std::string_view bytes_;
  size_t at_ = 0;
};

}  // namespace

std::string sourceDescription(std::string_view input) {
  const SourceDescription read = parseSourceDescription(input);
  const std::string written = formatSourceDescription(read);
  const SourceDescription again = parseSourceDescription(written);
  if (formatSourceDescription(again) != written)
    return "a written description reads back otherwise:\n" + written + "--- reads as\n" +
           formatSourceDescription(again);
  if (!(parseSourceDescription(formatSourceDescription(again)).stream == again.stream))
    return "the container's facts change through a write and a read";
  if (std::string problem = checkFixes(read); !problem.empty()) return problem;
  return checkIdentification(input, read.stream);
}

std::string frameTiming(std::string_view input) {
  Bytes bytes(input);
  const uint64_t flags = bytes.next(1);
  // A stream's time base as libavformat gives it: num/den, both positive
  // (2 and 4 bytes).
  const uint64_t num = bytes.next(2) + 1;
  const uint64_t den = bytes.next(4) + 1;
  const double unit = static_cast<double>(num) / static_cast<double>(den);
  // Stamps as steps of the time base from the one before; the step 0x7fff
  // is followed by a stamp of its own (a jump, a damaged file).
  std::vector<double> times;
  uint64_t stamp = 0;  // an int64_t that wraps as a damaged file's would
  while (!bytes.empty() && times.size() < 2000) {
    const auto step = static_cast<int16_t>(bytes.next(2));
    if (step == 0x7fff)
      stamp = bytes.next(8);
    else
      stamp += static_cast<uint64_t>(static_cast<int64_t>(step));
    times.push_back(static_cast<double>(static_cast<int64_t>(stamp)) * unit);
  }
  const FrameTiming timing = analyseFrameTiming(times, flags & 1);
  if (timing.variableRate && timing.softPulldown) return "both a variable rate and pulldown";
  if ((timing.variableRate || timing.softPulldown) == timing.shownRate.empty())
    return "a shown rate \"" + timing.shownRate + "\" against the timing";
  if (!timing.shownRate.empty()) {
    const auto rate = rateValue(timing.shownRate);
    if (!rate || *rate > 30.5) return "shown rate \"" + timing.shownRate + "\" is none to play";
    StreamFacts cached;
    readStreamFactsLine("VELMORA_SHOWN_RATE", timing.shownRate, cached);
    if (cached.shownRate != timing.shownRate) return "the cache loses the shown rate";
  }
  // The same bytes as a display matrix's angle and a header's frame rate.
  double angle = 0;
  std::memcpy(&angle, input.data(), std::min(input.size(), sizeof angle));
  const int turn = clockwiseTurn(angle);
  if (turn != 0 && turn != 90 && turn != 180 && turn != 270)
    return "a turn of " + std::to_string(turn);
  if (const std::string rate = playableRate(angle); !rate.empty()) {
    const auto value = rateValue(rate);
    if (!value || *value > 30.5)
      return "playable rate \"" + rate + "\" of " + std::to_string(angle);
  }
  return "";
}

}  // namespace velmora::fuzz
