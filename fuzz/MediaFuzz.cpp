// Identification lines, title-set listing lines, encoder output and DVD
// information files.

#include "fuzz/MediaFuzz.h"

#include <vector>

#include "core/EncodeOutcome.h"
#include "core/EncoderProgress.h"
#include "core/MediaInfo.h"
#include "core/MencoderCommand.h"
#include "core/MencoderStatusLine.h"
#include "core/VstripListing.h"
#include "media/tools/vstrip/ListingLines.h"
#include "media/tools/vstrip/TitleSetIfo.h"

namespace velmora::fuzz {
namespace {

std::vector<std::string_view> linesOf(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  // i runs one past the last character so that the final line is taken even without a line break.
  // CR and LF each end a line: "a\r\nb" gives "a", "" and "b", and an empty text gives one empty
  // line.
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != '\r' && text[i] != '\n') continue;
    lines.push_back(text.substr(start, i - start));
    start = i + 1;
  }
  return lines;
}

}  // namespace

std::string identifyLog(std::string_view input) {
  const size_t cut = input.find('\n');
  // Without a line feed the whole input is the source and the log is empty.
  const std::string_view source = cut == std::string_view::npos ? input : input.substr(0, cut);
  const std::string_view log = cut == std::string_view::npos ? "" : input.substr(cut + 1);
  Result<Identification> identification = parseIdentifyLog(log, source);
  if (!identification) return "";
  const EnumVid& v = identification->VidInfo;
  // The same facts are adapted for two devices. A missing quality position is accepted, one below
  // 1 is not.
  for (const char* device : {"PDA", "iRiver H340"}) {
    const AudioAdaption adaption = adaptAudio(v, device);
    if (adaption.audioQualityPosition && *adaption.audioQualityPosition < 1)
      return "audio quality position below the slider's lowest";
  }
  if (identification->Framerate.empty()) return "no frame rate text";
  if (v.dsMediaDuration < 0) return "a negative length";
  if (v.dsMediaAudioStreams != static_cast<int>(identification->audioStreams.size()))
    return "audio stream count differs from the stream list";
  return "";
}

std::string titleSetListing(std::string_view input) {
  EnumVid info;
  // Three entries give the listing something to work on. The call's status is ignored, because a
  // refused listing must leave three entries just as an accepted one must.
  std::vector<std::string> audio = {"Stream 128", "Stream 129: en", "Stream 160"};
  std::vector<std::string> subtitles;
  long long vidsize = 60000;
  (void)applyVstripListing(input, info, audio, subtitles, vidsize);
  if (audio.size() != 3) return "the listing changed the number of audio streams";
  return "";
}

std::string encoderOutput(std::string_view input) {
  // One rule and one outcome take in the whole output, so lines are checked in sequence rather
  // than each on a fresh object.
  EncoderProgressRule rule;
  EncodeOutcome outcome;
  for (const std::string_view line : linesOf(input)) {
    if (const std::optional<MencoderStatus> status = parseMencoderStatusLine(line)) {
      const EncoderProgressWrites writes = rule.onStatus(*status);
      if (writes.pos && (*writes.pos < 0 || *writes.pos > 10000))
        return "position value " + std::to_string(*writes.pos) + " outside 0..10000";
      (void)EncoderProgressRule::speedValue(*status);
    }
    // The input does not say which stream a line came from, so each goes to both handlers, status
    // lines included.
    outcome.onOutputLine(line);
    outcome.onErrorLine(line);
  }
  // A cut and a whole encode, each with two source lengths, give four decisions on the same
  // outcome.
  const MencoderCommand cut({"-ss", "10", "-endpos", "5", "clip.mpg", "-o", "out.avi"});
  const MencoderCommand whole({"clip.mpg", "-o", "out.avi", "-delay", "0.2"});
  for (const MencoderCommand* command : {&cut, &whole})
    for (const double sourceSeconds : {0.0, 12.5}) {
      const RetryDecision decision = decideRetry(outcome, *command, sourceSeconds);
      if (decision.retry() && decision.reason.empty()) return "a retry without a reason";
    }
  return "";
}

std::string ifoTables(std::string_view input) {
  Result<vstrip::TitleSetIfo> ifo = vstrip::readTitleSetIfo(input);
  if (!ifo) return "";
  std::string listing;
  for (const std::string& line : vstrip::listingLines(*ifo)) listing += line + "\r\n";
  EnumVid info;
  std::vector<std::string> audio;
  // The listing reader is handed one audio entry per stream, whereas subtitles starts empty and
  // must come back with one entry per subpicture.
  for (const vstrip::IfoAudio& stream : ifo->audio)
    audio.push_back("Stream " + std::to_string(stream.streamId));
  std::vector<std::string> subtitles;
  long long vidsize = 0;
  // Tables that cannot be read were let go above, but once they are read, a listing made from them
  // must be accepted, so an error here is a finding.
  if (Status read = applyVstripListing(listing, info, audio, subtitles, vidsize); !read)
    return "our own listing does not read back: " + read.error();
  if (subtitles.size() != ifo->subpictures.size()) return "subtitle lines lost in the listing";
  return "";
}

}  // namespace velmora::fuzz
