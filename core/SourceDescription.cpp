#include "core/SourceDescription.h"

#include <charconv>

#include "core/PlayerLines.h"
#include "core/Text.h"

namespace velmora {
namespace {

int parseDimension(std::string_view text) {
  // 100000 passes and 100001 gives 0; the limit also keeps the cast to int within range.
  const auto value = parseWholeNumber(text);
  return value && *value > 0 && *value <= 100000 ? static_cast<int>(*value) : 0;
}

// A rate of bits per second: the player states the last stream's (it may
// give 0 first); a figure beyond 100 Mb/s is not an audio stream's.
int parseBitrate(std::string_view text) {
  const auto value = parseWholeNumber(text);
  return value && *value > 0 && *value <= 100000000 ? static_cast<int>(*value) : 0;
}

// A positive decimal number (seconds, frames per second); 0 otherwise.
double parseSeconds(std::string_view text) {
  double value = 0;
  // The end position is not looked at, so "12.5 s" gives 12.5; text that does not start with a
  // number gives 0.
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return (error == std::errc() && value > 0) ? value : 0;
}

void readLine(std::string_view line, SourceDescription& out) {
  const size_t eq = line.find('=');
  if (eq == std::string_view::npos) return;
  const std::string_view name = line.substr(0, eq);
  const std::string value = trim(line.substr(eq + 1));
  if (name == "ID_DEMUXER")
    out.demuxer = value;
  else if (name == "ID_VIDEO_FORMAT")
    out.videoFormat = value;
  else if (name == "ID_VIDEO_CODEC")
    out.videoCodec = value;
  else if (name == "ID_AUDIO_FORMAT")
    out.audioFormat = value;
  else if (name == "ID_AUDIO_CODEC")
    out.audioCodec = value;
  else if (name == "ID_LENGTH")
    out.lengthSeconds = parseSeconds(value);
  else if (name == "ID_VIDEO_WIDTH")
    out.width = parseDimension(value);
  else if (name == "ID_VIDEO_HEIGHT")
    out.height = parseDimension(value);
  else if (name == "ID_VIDEO_FPS")
    out.fps = parseSeconds(value);
  else if (name == "ID_AUDIO_BITRATE")
    out.audioBitrate = parseBitrate(value) ? parseBitrate(value) : out.audioBitrate;
  else if (name == "ID_AUDIO_RATE")  // "0" before the decoder is opened, the rate after
    out.audioRate = parseBitrate(value) ? parseBitrate(value) : out.audioRate;
  else if (name == "VELMORA_LAVF_PROBED")
    out.lavfProbed = value == "1";
  else if (name == "VELMORA_STAMPED_LENGTH")
    out.stampedLength = value == "1";
  else if (name == "VELMORA_NEEDS_LAVF")
    out.needsLavfDemuxer = value == "1";
  else if (name == "VELMORA_DELAY_CUTS_AUDIO")
    out.delayCutsAudio = value == "1";
  else if (name == "VELMORA_RATE_READ")
    out.audioRateRead = value == "1";
  else if (name == "VELMORA_STREAM_PROBED")
    out.streamProbed = value == "1";
  else
    readStreamFactsLine(name, value, out.stream);
}

// to_chars, not printf: the point must not follow the process's locale.
std::string fixed3(double value) {
  char buffer[32];
  // Fixed notation of a huge double can need over 300 digits; to_chars then reports an error
  // instead of writing past the buffer. It adds no terminating NUL, hence the string built from
  // two pointers.
  auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 3);
  // A figure too long for the buffer is no length or rate of a real file.
  return written.ec == std::errc() ? std::string(buffer, written.ptr) : std::string();
}

// A figure as the cache writes it: "" (unknown) for one that three
// decimals would show as 0 or that is too long to write, as it reads back.
std::string figure(double value) { return value >= 0.0005 ? fixed3(value) : ""; }

}  // namespace

SourceDescription parseSourceDescription(std::string_view identifyOutput,
                                         std::string_view sourcePath) {
  SourceDescription out;
  for (const std::string& line : playerOwnLines(identifyOutput, sourcePath))
    readLine(trim(line), out);
  return out;
}

std::string formatSourceDescription(const SourceDescription& s) {
  std::string out;
  auto add = [&out](const char* name, const std::string& value) {
    if (!value.empty()) out += std::string(name) + "=" + value + "\n";
  };
  add("ID_DEMUXER", s.demuxer);
  add("ID_VIDEO_FORMAT", s.videoFormat);
  add("ID_VIDEO_CODEC", s.videoCodec);
  add("ID_AUDIO_FORMAT", s.audioFormat);
  add("ID_AUDIO_CODEC", s.audioCodec);
  add("ID_LENGTH", figure(s.lengthSeconds));
  add("ID_VIDEO_WIDTH", s.width > 0 ? std::to_string(s.width) : "");
  add("ID_VIDEO_HEIGHT", s.height > 0 ? std::to_string(s.height) : "");
  add("ID_VIDEO_FPS", figure(s.fps));
  add("ID_AUDIO_BITRATE", s.audioBitrate > 0 ? std::to_string(s.audioBitrate) : "");
  add("ID_AUDIO_RATE", s.audioRate > 0 ? std::to_string(s.audioRate) : "");
  add("VELMORA_NEEDS_LAVF", s.needsLavfDemuxer ? "1" : "");
  add("VELMORA_DELAY_CUTS_AUDIO", s.delayCutsAudio ? "1" : "");
  add("VELMORA_LAVF_PROBED", s.lavfProbed ? "1" : "");
  add("VELMORA_STAMPED_LENGTH", s.stampedLength ? "1" : "");
  add("VELMORA_STREAM_PROBED", s.streamProbed ? "1" : "");
  add("VELMORA_RATE_READ", s.audioRateRead ? "1" : "");
  return out + formatStreamFacts(s.stream);
}

}  // namespace velmora
