#include "core/MencoderRewrite.h"

#include <algorithm>
#include <charconv>
#include <initializer_list>

#include "core/EncodeOutcome.h"
#include "core/EncodeTiming.h"
#include "core/JobFiles.h"
#include "core/PartEnd.h"
#include "core/PictureWork.h"
#include "core/Text.h"

namespace velmora {
namespace {

bool isOneOf(const std::string& value, std::initializer_list<const char*> names) {
  return std::any_of(names.begin(), names.end(),
                     [&](const char* name) { return equalsIgnoreCase(value, name); });
}

bool isMpeg4Asp(const SourceDescription& s) {
  return isOneOf(s.videoCodec, {"ffodivx", "xvid", "divx4vfw"}) ||
         isOneOf(s.videoFormat, {"XVID", "DIVX", "DX50", "FMP4", "MP4V", "0x10000004"});
}

// The format tag may be spelled in decimal or in hex (0x55 is 85), so both are listed; isAc3 does
// the same with 8192 and 0x2000. A match on either the format or the decoder name is enough.
bool isMp3Audio(const SourceDescription& s) {
  return isOneOf(s.audioFormat, {"85", "0x55"}) || isOneOf(s.audioCodec, {"mpg123", "ffmp3"});
}

bool isH264(const SourceDescription& s) {
  return s.videoCodec == "ffh264" || isOneOf(s.videoFormat, {"H264", "avc1", "0x10000005"});
}

// Measured with the installed MEncoder: these sources reach the encoder with
// nearly every frame a duplicate (AVI, ASF) or with frames missing (H.264 in
// MPEG-TS) when MEncoder's own reader is used.
bool ownReaderLosesFrames(const SourceDescription& s) {
  if (s.demuxer == "avi") return isMpeg4Asp(s) || isMp3Audio(s);
  if (s.demuxer == "asf") return true;
  if (s.demuxer == "mpegts") return isH264(s);
  return false;
}

// MEncoder's MPEG readers name the video by codes of their own
// ("0x10000002" MPEG-2, "0x10000005" H.264), which a copy writes as its
// FourCC and no player knows; libavformat's reader gives the real one.
bool ownReaderNamesVideoItsOwnWay(const SourceDescription& s) {
  return startsWith(s.videoFormat, "0x1000000");
}

// MEncoder's MPEG program stream reader hands a copied audio stream on from
// inside its first frame: players drop that frame and time the rest by the
// header, the sound ahead of the picture all through (measured with the
// sound's delays placed in the header: 0.04 s for MP2 at 384 kbit/s, 0.13 to
// 0.14 s at 128 kbit/s), and it loses the last frame. libavformat's reader
// starts on a frame and keeps both whole (0.003 s). A cut is left to the
// byte start below.
bool ownReaderCopiesSoundEarly(const MencoderCommand& command, const SourceDescription& s) {
  const auto start = cutStart(command);
  return copiesAudio(command) && s.demuxer == "mpegps" && !(start && *start > 0);
}

bool isAc3(const SourceDescription& s) {
  return isOneOf(s.audioCodec, {"ffac3", "ffac3fixed", "a52"}) ||
         isOneOf(s.audioFormat, {"8192", "0x2000"});
}

// A call without -oac counts as decoding: only -nosound or an explicit copy rules it out.
bool decodesAudio(const MencoderCommand& command) {
  return !command.hasOption("-nosound") && !copiesAudio(command);
}

bool namesProgramStreamReader(const MencoderCommand& command) {
  const auto demuxer = command.optionValue("-demuxer");
  return demuxer && (*demuxer == "2" || *demuxer == "mpegps");
}

// The title set piped through cat: nothing to identify, the reader is named.
MencoderFixes pipeFixes(const MencoderCommand& command) {
  MencoderFixes fixes;
  const bool programStream = namesProgramStreamReader(command);
  fixes.a52Decoder = decodesAudio(command) && programStream && !command.hasOption("-ac");
  fixes.noSyncCorrection =
      (copiesAudio(command) || (programStream && mayKeepEveryFrame(command))) &&
      !command.hasOption("-mc");
  fixes.pipeCache = programStream && !command.hasOption("-cache") && !command.hasOption("-nocache");
  return fixes;
}

// The audio decoders with which "-delay" keeps the whole soundtrack.
bool delayKeepsThisAudio(const SourceDescription& s) {
  return isOneOf(s.audioCodec, {"mpg123", "ffmp2", "ffmp2float", "ffmp3", "ffmp3float", "a52",
                                "ffac3", "ffac3fixed", "pcm", "ffpcmdaud", "ffwmav1", "ffwmav2"});
}

// A prefix test, so longer names such as "lavfpref" count as libavformat too.
bool readsThroughLavf(const std::string& demuxer) { return startsWith(demuxer, "lavf"); }

// libavcodec's Theora decoder crops the first pictures of a picture that is
// not a whole number of blocks twice, and MEncoder drops them.
bool losesFirstTheoraPictures(const SourceDescription& s, const std::string& demuxer) {
  return s.videoCodec == "fftheora" && readsThroughLavf(demuxer) &&
         (s.width % 16 != 0 || s.height % 16 != 0);
}

std::string twoDecimals(double value) {
  char buffer[32];
  // std::to_chars ignores the locale, so the decimal separator is a period whatever the system's
  // language, as an option value needs. 12.5 gives "12.50".
  auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
  return std::string(buffer, written.ptr);
}

// The reader that will be in force once the fixes are applied, which the later rules in
// decideFixes must judge by. The libavformat choice comes first, then the call's own -demuxer,
// then the one identification reported.
std::string effectiveDemuxer(const MencoderCommand& command, const SourceDescription& source,
                             bool useLavf) {
  if (useLavf) return "lavf";
  return command.optionValue("-demuxer").value_or(source.demuxer);
}

bool hasDecoderOption(const MencoderCommand& command, const std::string& item) {
  const auto lavd = command.optionValue("-lavdopts");
  return lavd && lavd->find(item) != std::string::npos;
}

bool hasDecoderThreads(const MencoderCommand& command) {
  return hasDecoderOption(command, "threads=");
}

// Adds `item` to "-lavdopts" (made when missing).
void addDecoderOption(MencoderCommand& command, const std::string& item) {
  if (const auto lavd = command.optionValue("-lavdopts"))
    command.setOptionValue("-lavdopts", *lavd + ":" + item);
  else
    command.prependOption("-lavdopts", item);
}

struct Divx4Settings {
  std::string bitrate, pass, ignored;
};

// Splits the option text at its colons. "q=5:br=800:pass=1:key=250" gives bitrate "800", pass "1"
// and ignored "key=250"; a repeated br or pass keeps its last value.
Divx4Settings readDivx4Settings(const std::string& opts) {
  Divx4Settings out;
  for (const std::string& item : split(opts, ':')) {
    if (item.empty()) continue;
    if (startsWith(item, "br="))
      out.bitrate = item.substr(3);
    else if (startsWith(item, "pass="))
      out.pass = item.substr(5);
    // q is DivX 4's speed/quality preset, which has no counterpart; it goes
    // silently. Anything else is named in the notice.
    else if (!startsWith(item, "q="))
      out.ignored += (out.ignored.empty() ? "" : ":") + item;
  }
  return out;
}

// Moves the start of the cut to a place where decoding can begin, using the position the caller
// found. Without a readable -ss, or without a found position, the command stays as it is.
void applyCutStart(const MencoderFixes& fixes, MencoderCommand& command,
                   std::vector<std::string>& changes) {
  const auto start = cutStart(command);
  if (!start) return;
  const std::string asked = command.optionValue("-ss").value_or("");
  // Tests that cutByte is present, not that it is nonzero: byte 0 is a valid start. -ss is removed
  // as -sb goes in, so that only one option sets the start.
  if (fixes.byteCut && fixes.cutByte && !command.hasOption("-sb")) {
    command.removeOption("-ss");
    command.prependOption("-sb", std::to_string(*fixes.cutByte));
    changes.push_back("cut started at byte " + std::to_string(*fixes.cutByte) +
                      ", the group of pictures at " + twoDecimals(fixes.cutByteSeconds) +
                      " s, for the asked " + asked +
                      " s (MEncoder's MPEG-PS reader seeks wrongly)");
  } else if (fixes.keyframeStart && *fixes.keyframeStart < *start) {
    // For an asked start of 12 s and a keyframeStart of 9.5 this writes "-ss 9.50"; a
    // keyframeStart of 0 means the file's beginning, which needs no -ss. The notice gives
    // keyframeSeconds, where the seek lands, which can differ from the value passed to -ss.
    if (*fixes.keyframeStart > 0)
      command.setOptionValue("-ss", twoDecimals(*fixes.keyframeStart));
    else
      command.removeOption("-ss");
    changes.push_back("the cut starts at " + twoDecimals(fixes.keyframeSeconds) +
                      " s, the keyframe at or before the asked " + asked +
                      " s (a cut cannot start between keyframes)");
  }
}

// Every frame kept, the encoder's clock from zero, a part's rate tolerance
// (core/EncodeTiming.h); for an identified file source of known frame rate.
void decideTiming(const MencoderCommand& command, const SourceDescription& source,
                  MencoderFixes& fixes) {
  if (!encodesVideo(command)) return;
  fixes.keepEveryFrame = source.fps > 0 && mayKeepEveryFrame(command);
  fixes.clockFromZero = true;
  const auto part = partSeconds(command);
  const auto lavc = command.optionValue("-lavcopts");
  fixes.partTolerance = command.optionValue("-ovc") == "lavc" && lavc && part &&
                        partRateTolerance(*lavc, *part, source.lengthSeconds).has_value();
}

void applyTiming(const MencoderFixes& fixes, const SourceDescription& source,
                 MencoderCommand& command, std::vector<std::string>& changes) {
  // An audio copy's "-mc 0" may be there already (applyFixes): the -noskip
  // that keeps every frame goes with it.
  if (fixes.keepEveryFrame && !keepsEveryFrame(command)) {
    if (!command.hasOption("-mc")) command.prependOption("-mc", "0");
    if (!command.hasOption("-noskip")) command.prependFlag("-noskip");
    changes.push_back(
        "-mc 0 -noskip (every frame kept: MEncoder's A/V correction skips and repeats frames "
        "from the start and puts the picture out of step with the sound)");
  }
  if (fixes.clockFromZero) {
    const auto filters = command.optionValue("-vf");
    if (auto chain = withClockFromZero(filters.value_or(""))) {
      if (filters)
        command.setOptionValue("-vf", *chain);
      else
        command.prependOption("-vf", *chain);
      changes.push_back("the encoder's clock from zero (fixpts; its rate control spends by it)");
    }
  }
  if (fixes.partTolerance) {
    const auto part = partSeconds(command);
    const auto lavc = command.optionValue("-lavcopts");
    if (auto tolerant =
            part && lavc ? partRateTolerance(*lavc, *part, source.lengthSeconds) : std::nullopt) {
      command.setOptionValue("-lavcopts", *tolerant);
      changes.push_back("the rate tolerance of a part (" + *tolerant +
                        "), so a short part keeps its bitrate");
    }
  }
}

// A part that ends at the file's end as a decoder on `cores` threads sees
// it (core/PartEnd.h), or that starts later and runs to it without an end.
bool partReachesTheEnd(const MencoderCommand& command, const SourceDescription& source, int cores) {
  const double start = cutStart(command).value_or(0);
  if (start > 0 && !partSeconds(command) && !command.hasOption("-frames")) return true;
  return partReachesFileEnd(command, source, start, cores);
}

// A rate as "-ofps" gives it ("30", "24000/1001"); 0 when it is none.
double rateOf(const std::string& text) {
  const size_t slash = text.find('/');
  const auto number = [](std::string_view part) {
    double value = 0;
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    return error == std::errc() && end == part.data() + part.size() ? value : 0.0;
  };
  if (slash == std::string::npos) return number(text);
  const double denominator = number(std::string_view(text).substr(slash + 1));
  return denominator > 0 ? number(std::string_view(text).substr(0, slash)) / denominator : 0;
}

// What the sound's delays depend on, for a call that writes sound to a
// file (core/SoundDelay.h); the output's rate is read after the run.
void decideSoundTiming(const MencoderCommand& command, const SourceDescription& source,
                       MencoderFixes& fixes) {
  const auto output = command.optionValue("-o");
  if (command.hasOption("-nosound") || command.hasOption("-novideo") || !output ||
      *output == "/dev/null")
    return;
  const bool remux = copiesVideo(command) && copiesAudio(command);
  fixes.placeSound = true;
  fixes.sound.encoder = command.optionValue("-oac").value_or("");
  if (!remux) {
    fixes.sound.sourceFormat = source.audioFormat;
    fixes.sound.sourceRate = source.audioRate;
  }
  // A variable rate kept in time by repeated frames (core/SourceFixes.h).
  const double rate = rateOf(command.optionValue("-ofps").value_or(""));
  fixes.sound.picturesUpToAFrameEarly =
      source.stream.variableRate && rate > 0 && encodesVideo(command) && !keepsEveryFrame(command);
  fixes.sound.outputFrameSeconds = rate > 0 ? 1 / rate : 0;
  const auto from = command.source();
  fixes.delayTakenOutInHeader =
      command.hasOption("-delay") &&
      (decodesAudio(command) || (remux && from && isStreamsOutputPath(*from)));
}

// The lighter picture work, wherever the call asks for the heavier one.
void decidePictureWork(const MencoderCommand& command, const SourceDescription& source,
                       MencoderFixes& fixes) {
  if (!encodesVideo(command)) return;
  const auto lavc = command.optionValue("-lavcopts");
  fixes.oneEncoderThread =
      command.optionValue("-ovc") == "lavc" && lavc && oneEncoderThread(*lavc).has_value();
  const auto filters = command.optionValue("-vf");
  // Called only to learn whether the filter chain has a deblocking step to move; the result is
  // thrown away, and applyPictureWork builds the new chain later.
  if (filters && deblockAfterScale(*filters, true)) {
    // The bit rate per pixel can only be worked out from an identified source of known size;
    // otherwise deblockingHelps gets nullopt and decides without it.
    const auto bitsPerPixel = source.identified() && source.fileBytes > 0
                                  ? videoBitsPerPixel(source, source.fileBytes)
                                  : std::nullopt;
    fixes.deblock = deblockingHelps(source.videoCodec, bitsPerPixel);
  }
  fixes.bicubicScaler = command.optionValue("-sws") == kLanczosScaler;
}

// Derives each new value from the command as it stands now and reports only the edits that took
// effect, gathered into a single entry of changes.
void applyPictureWork(const MencoderFixes& fixes, MencoderCommand& command,
                      std::vector<std::string>& changes) {
  std::vector<std::string> done;
  if (fixes.oneEncoderThread) {
    if (auto lavc = oneEncoderThread(command.optionValue("-lavcopts").value_or(""))) {
      command.setOptionValue("-lavcopts", *lavc);
      done.push_back("the encoder on one thread");
    }
  }
  // Tests whether a decision was made, not which one: a deblock holding false still enters here
  // and takes pp=ac out, while an empty one leaves the filters alone.
  if (fixes.deblock) {
    if (auto filters = deblockAfterScale(command.optionValue("-vf").value_or(""), *fixes.deblock)) {
      command.setOptionValue("-vf", *filters);
      done.push_back(*fixes.deblock ? "pp=ac after the scale" : "no pp=ac (not a blocky source)");
    }
  }
  if (fixes.bicubicScaler && command.optionValue("-sws") == kLanczosScaler) {
    command.setOptionValue("-sws", kBicubicScaler);
    done.push_back("the bicubic scaler");
  }
  if (done.empty()) return;
  std::string note = "picture work: ";
  for (size_t i = 0; i < done.size(); ++i) note += (i ? ", " : "") + done[i];
  changes.push_back(note + " (the same picture for less CPU)");
}

}  // namespace

bool copiesAudio(const MencoderCommand& command) {
  return command.optionValue("-oac") == "copy" && !command.hasOption("-nosound");
}

// Also nullopt when -ss is there but its text cannot be parsed, so such a call is treated as
// having no cut.
std::optional<double> cutStart(const MencoderCommand& command) {
  const auto ss = command.optionValue("-ss");
  return ss ? parseTimePosition(*ss) : std::nullopt;
}

bool copiesVideo(const MencoderCommand& command) {
  return command.optionValue("-ovc") == "copy" && !command.hasOption("-novideo");
}

// A call that names no -ovc counts as encoding; only -novideo or "-ovc copy" makes this false.
bool encodesVideo(const MencoderCommand& command) {
  const auto ovc = command.optionValue("-ovc");
  return !command.hasOption("-novideo") && !(ovc && *ovc == "copy");
}

// Reads the DivX 4 settings before touching the command, then swaps encoder and options.
// "-divx4opts q=5:br=800:pass=1" becomes "-lavcopts vcodec=mpeg4:vbitrate=800:vpass=1"; a bitrate
// or pass that was not given is left out, so the encoder's default applies.
std::optional<std::string> translateDivx4(MencoderCommand& command) {
  if (command.optionValue("-ovc") != "divx4") return std::nullopt;
  const std::string divxOpts = command.optionValue("-divx4opts").value_or("");
  const Divx4Settings divx = readDivx4Settings(divxOpts);
  std::string lavcOpts = "vcodec=mpeg4";
  if (!divx.bitrate.empty()) lavcOpts += ":vbitrate=" + divx.bitrate;
  if (!divx.pass.empty()) lavcOpts += ":vpass=" + divx.pass;

  command.setOptionValue("-ovc", "lavc");
  if (command.hasOption("-divx4opts")) {
    // Renaming first keeps the option at its place in the call; the value is then overwritten,
    // since DivX 4's own keys mean nothing to -lavcopts.
    command.renameOption("-divx4opts", "-lavcopts");
    command.setOptionValue("-lavcopts", lavcOpts);
  } else {
    command.prependOption("-lavcopts", lavcOpts);
  }
  std::string note = "-ovc divx4" + (divxOpts.empty() ? "" : " -divx4opts " + divxOpts) +
                     " encoded as -ovc lavc -lavcopts " + lavcOpts +
                     " (this MEncoder has no DivX 4 encoder)";
  if (!divx.ignored.empty()) note += ", without " + divx.ignored;
  return note;
}

MencoderFixes decideFixes(const MencoderCommand& command, const SourceDescription& source,
                          int cores) {
  if (command.readsStandardInput()) {
    MencoderFixes fixes = pipeFixes(command);
    decidePictureWork(command, source, fixes);
    decideTiming(command, source, fixes);
    decideSoundTiming(command, source, fixes);
    fixes.dropDelay = fixes.delayTakenOutInHeader;
    return fixes;
  }
  MencoderFixes fixes;
  decidePictureWork(command, source, fixes);
  // The sound's timing needs no identification: a source the player could
  // not tell (a slow machine's identification timed out) still gets its
  // sound placed, and a copy of both streams its -delay in the header.
  decideSoundTiming(command, source, fixes);
  const bool video = encodesVideo(command);
  const bool copyBoth = !video && copiesAudio(command);
  if (!source.identified()) {
    fixes.audioDelayInHeader = copyBoth && command.hasOption("-delay") &&
                               !command.hasOption("-audio-delay") && !fixes.delayTakenOutInHeader;
    fixes.dropDelay = fixes.delayTakenOutInHeader;
    return fixes;
  }
  fixes.useLavfDemuxer = !command.hasOption("-demuxer") &&
                         ((video && (source.needsLavfDemuxer || ownReaderLosesFrames(source))) ||
                          (copiesVideo(command) && ownReaderNamesVideoItsOwnWay(source)) ||
                          ownReaderCopiesSoundEarly(command, source));
  const std::string demuxer = effectiveDemuxer(command, source, fixes.useLavfDemuxer);
  const auto start = cutStart(command);
  if (start && *start > 0 && !command.hasOption("-sb")) {
    fixes.byteCut = demuxer == "mpegps";
    fixes.seekToKeyframe = !fixes.byteCut;
  }
  fixes.audioDelayInHeader = copyBoth && command.hasOption("-delay") &&
                             !command.hasOption("-audio-delay") && !fixes.delayTakenOutInHeader;
  fixes.dropDelay = command.hasOption("-delay") && !fixes.audioDelayInHeader &&
                    (fixes.delayTakenOutInHeader || readsThroughLavf(demuxer) ||
                     source.delayCutsAudio || !delayKeepsThisAudio(source));
  fixes.a52Decoder =
      decodesAudio(command) && demuxer == "mpegps" && isAc3(source) && !command.hasOption("-ac");
  // A copied video loses the frames the A/V correction skips, and with them
  // every picture up to the next keyframe that refers to them.
  fixes.noSyncCorrection =
      (copiesAudio(command) || copiesVideo(command) || fixes.byteCut) && !command.hasOption("-mc");
  fixes.dumpAudio = video && copiesAudio(command) && readsThroughLavf(demuxer) &&
                    source.demuxer == "avi" && isMp3Audio(source) &&
                    !command.hasOption("-audiofile");
  decideTiming(command, source, fixes);
  // Not MPEG-2: this MEncoder's decoder refuses frame threads ("custom
  // get_buffer2() ... not thread safe") and decodes no faster with threads=2.
  // Nor a part that reaches the file's end: the pictures the threads hold
  // at its end are lost (16 of 250 on 15 threads, 2 on one; core/PartEnd.h).
  // Nor with burnt-in subtitles: MEncoder looks a subtitle up for the packet
  // it hands the decoder, so each thread shows them a frame earlier, and the
  // output would depend on the number of cores.
  const bool everyFrame = fixes.keepEveryFrame || keepsEveryFrame(command);
  if (video && everyFrame && cores > 1 && isOneOf(source.videoCodec, {"ffh264", "ffhevc"}) &&
      !hasDecoderThreads(command) && !partReachesTheEnd(command, source, cores) &&
      !command.hasOption("-sub"))
    fixes.decoderThreads = cores;
  // "o=" holds the call's own libavcodec options: left as they are.
  fixes.uncroppedTheora = video && losesFirstTheoraPictures(source, demuxer) &&
                          !command.hasOption("-vc") && !hasDecoderOption(command, "o=");
  return fixes;
}

std::vector<std::string> applyFixes(const MencoderFixes& fixes, const SourceDescription& source,
                                    MencoderCommand& command) {
  std::vector<std::string> changes;
  if (fixes.useLavfDemuxer && !command.hasOption("-demuxer")) {
    command.prependOption("-demuxer", "lavf");
    const std::string reader = source.demuxer.empty() ? "own" : source.demuxer;
    const std::string fault =
        copiesVideo(command) ? " reader gives the copy a FourCC no player knows)"
        : ownReaderCopiesSoundEarly(command, source)
            ? " reader starts the copied sound inside its first frame)"
        : source.demuxer == "mpegps" ? " reader finds no audio or cannot start the cut)"
                                     : " reader loses or duplicates its frames)";
    changes.push_back("source read with -demuxer lavf (MEncoder's " + reader + fault);
  }
  applyCutStart(fixes, command, changes);
  if (fixes.audioDelayInHeader && command.hasOption("-delay")) {
    const std::string delay = command.optionValue("-delay").value_or("0");
    const std::string negated = startsWith(delay, "-") ? delay.substr(1) : "-" + delay;
    command.removeOption("-delay");
    command.prependOption("-audio-delay", negated);
    changes.push_back("-delay " + delay + " written as -audio-delay " + negated +
                      " (a stream copy keeps its whole soundtrack)");
  }
  if (fixes.a52Decoder && !command.hasOption("-ac")) {
    command.prependOption("-ac", "a52,");
    changes.push_back("AC-3 decoded with -ac a52, (the default decoder drops its frames here)");
  }
  if (fixes.noSyncCorrection && !command.hasOption("-mc")) {
    command.prependOption("-mc", "0");
    if (fixes.byteCut && !command.hasOption("-noskip")) command.prependFlag("-noskip");
    changes.push_back(fixes.byteCut
                          ? "-mc 0 -noskip (a cut started at a byte needs no A/V correction; "
                            "with it, frames are repeated)"
                      : copiesVideo(command) && !copiesAudio(command)
                          ? "-mc 0 (the A/V correction drops copied frames, and the pictures "
                            "that refer to them do not decode)"
                      : copiesAudio(command) ? "-mc 0 (MEncoder times a copied soundtrack wrongly)"
                                             : "-mc 0 (a piped program stream keeps its own frame "
                                               "timing; the A/V correction skips frames)");
  }
  if (!fixes.audioFile.empty() && !command.hasOption("-audiofile")) {
    command.removeOption("-aid");  // the dump holds the chosen track alone
    command.prependOption("-audiofile", fixes.audioFile);
    changes.push_back("audio copied from its track dumped by MEncoder's AVI reader (" +
                      fixes.audioFile + ")");
  }
  if (fixes.dropDelay && command.hasOption("-delay")) {
    const std::string delay = command.optionValue("-delay").value_or("");
    command.removeOption("-delay");
    changes.push_back("-delay " + delay +
                      (fixes.delayTakenOutInHeader
                           ? " left out (the sound's known delays are taken out in the header)"
                           : " left out (it cuts this source's audio short)"));
  }
  if (fixes.decoderThreads > 0 && !hasDecoderThreads(command)) {
    const std::string threads = "threads=" + std::to_string(fixes.decoderThreads);
    addDecoderOption(command, threads);
    changes.push_back("decoding with -lavdopts " + threads);
  }
  if (fixes.pipeCache && !command.hasOption("-cache")) {
    command.prependOption("-cache", std::to_string(kPipeCacheKilobytes));
    changes.push_back("-cache " + std::to_string(kPipeCacheKilobytes) +
                      " (the program stream reader returns to the pipe's start after looking for "
                      "its streams; without it the pictures read by then were lost)");
  }
  if (fixes.uncroppedTheora && !hasDecoderOption(command, "o=")) {
    addDecoderOption(command, "o=apply_cropping=0");
    changes.push_back(
        "Theora decoded with -lavdopts o=apply_cropping=0 (its decoder crops the first pictures "
        "twice and MEncoder drops them)");
  }
  applyTiming(fixes, source, command, changes);
  applyPictureWork(fixes, command, changes);
  return changes;
}

// Two changes "a" and "b" give the prefix followed by "a; b" and a newline; with no changes there
// is no newline either.
std::string rewriteNotice(const std::vector<std::string>& changes) {
  if (changes.empty()) return "";
  std::string line = kWrapperNoticePrefix;
  for (size_t i = 0; i < changes.size(); ++i) line += (i ? "; " : "") + changes[i];
  return line + "\n";
}

}  // namespace velmora
