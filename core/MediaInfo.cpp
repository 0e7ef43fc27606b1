#include "core/MediaInfo.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "core/AudioFormatNames.h"
#include "core/FourCCCatalogue.h"
#include "core/PlayerLines.h"
#include "core/Sarouk.h"
#include "core/Text.h"

namespace velmora {
namespace {

// The player's numbers are read with "." as the decimal separator whatever
// the locale; from_chars never looks at the locale.
std::optional<double> toFloat(std::string_view text) {
  const std::string value = replaceAll(trim(text), ",", ".");
  double number = 0;
  const char* end = value.data() + value.size();
  auto [ptr, ec] = std::from_chars(value.data(), end, number);
  if (value.empty() || ec != std::errc() || ptr != end || !std::isfinite(number))
    return std::nullopt;
  return number;
}

std::optional<long long> toWhole(std::string_view text) { return parseWholeNumber(trim(text)); }

// A whole number that also fits the record's 32-bit fields.
std::optional<int> toInt(std::string_view text) {
  auto number = toWhole(text);
  if (!number || *number < std::numeric_limits<int>::min() ||
      *number > std::numeric_limits<int>::max())
    return std::nullopt;
  return static_cast<int>(*number);
}

class LogParser {
 public:
  explicit LogParser(Identification& out) : out_(out), info_(out.VidInfo) {}

  // Applies the first rule whose pattern the line's key holds.
  Status apply(std::string_view line) {
    if (startsWith(line, "VO: ")) out_.frameDecoded = true;
    if (!startsWith(line, "ID_")) return Status::success();
    key_ = line.substr(0, line.find('='));
    value_ = Sar_ExtraitMot(line, 2, '=');
    line_ = line;
    if (has("ID_AUDIO_ID")) return addAudioStream();
    if (has("ID_SUBTITLE_ID")) return addSubtitleStream();
    if (has("ID_AID_") && has("_LANG")) return nameStreams(out_.audioStreams);
    if (has("ID_SID_") && has("_LANG")) return nameStreams(out_.subtitleStreams);
    if (has("ID_VIDEO_FORMAT")) return videoFormat();
    if (has("ID_VIDEO_BITRATE")) return videoBitrate();
    if (has("ID_VIDEO_WIDTH")) return size(info_.dsMediaVideoWidth, "720");
    if (has("ID_VIDEO_HEIGHT")) return size(info_.dsMediaVideoHeight, "576");
    if (has("ID_VIDEO_FPS")) return framesPerSecond();
    if (has("ID_VIDEO_ASPECT")) return aspect();
    if (has("ID_AUDIO_CODEC")) return set(info_.dsMediaAudioFormatTag, toUpperAscii(value_));
    if (has("ID_AUDIO_FORMAT")) return set(info_.dsMediaAudioFormat, value_);
    if (has("ID_AUDIO_BITRATE")) return audioBitrate();
    if (has("ID_AUDIO_RATE")) return set(info_.dsMediaAudioHertz, value_);
    if (has("ID_AUDIO_NCH")) return set(info_.dsMediaAudioChannels, value_);
    if (has("ID_LENGTH")) return length();
    return Status::success();
  }

 private:
  bool has(std::string_view pattern) const { return Sar_StringInString(key_, pattern); }

  Error conversionError(std::string_view what) const {
    return fail("Player output line \"" + std::string(line_) + "\": '" + value_ + "' is not " +
                std::string(what));
  }

  static Status set(std::string& field, std::string value) {
    field = std::move(value);
    return Status::success();
  }

  // The player may announce a stream twice; it counts once, also after its
  // item received a language.
  Status addAudioStream() {
    const std::string item = "Stream " + value_;
    for (const auto& existing : out_.audioStreams)
      if (existing == item || Sar_StringInString(existing, item + ": ")) return Status::success();
    out_.audioStreams.push_back(item);
    ++info_.dsMediaAudioStreams;
    return Status::success();
  }

  Status addSubtitleStream() {
    out_.subtitleStreams.push_back("Subtitle " + value_);
    ++info_.dsMediaSubStreams;
    return Status::success();
  }

  // ID_AID_128_LANG=eng: the id is the third "_"-separated word.
  Status nameStreams(std::vector<std::string>& items) {
    const std::string id = Sar_ExtraitMot(line_, 3, '_');
    for (auto& item : items)
      if (Sar_ExtraitMot(item, 2, ' ') == id) item += ": " + value_;
    return Status::success();
  }

  Status videoFormat() {
    info_.dsMediaVideoFourCC = value_;
    info_.dsMediaVideoComp = EvalFourCC(value_);
    out_.videoIdentified = true;
    return Status::success();
  }

  Status videoBitrate() {
    auto bits = toWhole(value_);
    if (!bits) return conversionError("a whole number");
    info_.dsMediaBitrate = *bits / 1000;
    return Status::success();
  }

  // The player prints 0 when it does not know a dimension.
  Status size(std::string& field, const char* unknown) {
    field = value_ == "0" ? unknown : value_;
    return Status::success();
  }

  Status framesPerSecond() {
    auto fps = toFloat(value_);
    if (!fps) return conversionError("a number");
    info_.FPS = *fps;
    return Status::success();
  }

  // A known display aspect turns the height into the display height at the
  // width known so far (720 at 1.7778 gives 405).
  Status aspect() {
    auto aspect = toFloat(value_);
    if (!aspect) return conversionError("a number");
    info_.dsMediaVideoAspect = *aspect;
    if (*aspect <= 0) return Status::success();
    auto width = toWhole(info_.dsMediaVideoWidth);
    if (!width)
      return fail("Player output line \"" + std::string(line_) + "\": the width '" +
                  info_.dsMediaVideoWidth + "' is not a whole number");
    // A width that no picture has would overflow the sum below.
    if (*width < 0 || *width > std::numeric_limits<long long>::max() / 1000)
      return fail("Player output line \"" + std::string(line_) + "\": the width '" +
                  info_.dsMediaVideoWidth + "' is not a usable width");
    const double divisor = std::floor(*aspect * 1000);
    if (divisor < 1 || divisor > 1e12) return conversionError("a usable aspect ratio");
    info_.dsMediaVideoHeight = std::to_string(*width * 1000 / static_cast<long long>(divisor));
    return Status::success();
  }

  // A bit rate in whole kbit/s marks constant-rate audio.
  Status audioBitrate() {
    auto bits = toWhole(value_);
    if (!bits || *bits / 1000 > std::numeric_limits<int>::max() ||
        *bits / 1000 < std::numeric_limits<int>::min())
      return conversionError("a whole number");
    if (*bits % 1000 == 0) info_.dsMediaAudioVBR = false;
    info_.dsMediaAudioBitrate = static_cast<int>(*bits / 1000);
    return Status::success();
  }

  // Whole seconds, the fraction dropped (5400.76 gives 5400). A negative
  // length (a damaged file's stamps) is none: unknown, as the player's 0.
  Status length() {
    auto seconds = toInt(Sar_ExtraitMot(value_, 1, '.'));
    if (!seconds) return conversionError("a length in seconds");
    info_.dsMediaDuration = std::max(*seconds, 0);
    return Status::success();
  }

  Identification& out_;
  EnumVid& info_;
  std::string_view line_;
  std::string_view key_;
  std::string value_;
};

}  // namespace

Result<Identification> parseIdentifyLog(std::string_view logText, std::string_view sourcePath) {
  Identification result;
  LogParser parser(result);
  for (const std::string& line : playerOwnLines(logText, sourcePath)) {
    Status applied = parser.apply(line);
    if (!applied) return applied.takeError();
  }
  // The player names its decoder; the stream's own format number names the codec.
  if (auto name = audioFormatName(result.VidInfo.dsMediaAudioFormat))
    result.VidInfo.dsMediaAudioFormatTag = *name;
  deriveJobValues(result);
  return result;
}

void deriveJobValues(Identification& identification) {
  const EnumVid& info = identification.VidInfo;
  identification.Vidsize = static_cast<long long>(info.dsMediaDuration) * 1000;
  identification.FourCC = info.dsMediaVideoFourCC;
  identification.Framerate = formatFramerate(info.FPS);
  identification.VidsizeDVD = info.dsMediaDuration;
}

std::string formatFramerate(double fps) {
  char buffer[64];
  // "%.4e" keeps exactly five significant digits; reading it back and
  // printing with three decimals gives 23.976 and 119.880 alike.
  std::snprintf(buffer, sizeof buffer, "%.4e", fps);
  const double rounded = std::strtod(buffer, nullptr);
  std::snprintf(buffer, sizeof buffer, "%.3f", rounded);
  return buffer;
}

AudioAdaption adaptAudio(const EnumVid& info, std::string_view device) {
  AudioAdaption adaption;
  if (device == "iRiver H340") return adaption;
  if (info.dsMediaAudioChannels == "1") adaption.audioQualityPosition = 2;
  auto hertz = toWhole(info.dsMediaAudioHertz);
  if (!hertz) return adaption;
  // The slider's lowest position is 1, so the request for 0 rests at 1.
  if (*hertz <= 32100) adaption.audioQualityPosition = 1;
  if (*hertz <= 18000) adaption.sampleRatePosition = 6;
  if (*hertz <= 12000) adaption.sampleRatePosition = 7;
  return adaption;
}

}  // namespace velmora
