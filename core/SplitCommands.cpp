/*
 * Derives the separate MEncoder calls of a split encode from one call, which is itself left
 * unchanged, and merges the pass logs they leave. Nothing is run here: the functions return
 * argument lists or text. A call that gives no reason to stay whole is copied once per segment
 * with its position, length, subtitle delay and rate tolerance adjusted; the soundtrack gets a
 * call of its own, and two last calls join the segments and add the sound. Frame counts must agree
 * throughout, because lead frames that a segment encodes before its own are left out again when
 * the logs are joined.
 */
#include "core/SplitCommands.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <regex>

#include "core/EncodeOutcome.h"
#include "core/EncodeTiming.h"
#include "core/ExactCut.h"
#include "core/MencoderRewrite.h"
#include "core/Text.h"

namespace velmora {
namespace {

// The value of `key=` among the ":"-separated items of `options`.
std::optional<std::string> itemValue(const std::string& options, const std::string& key) {
  // The "=" belongs to the match, so "pass" does not find "vpass=1" or a longer key that begins
  // the same. In "vcodec=mpeg4:vpass=2" the key "vpass" gives "2"; the first match wins.
  for (const std::string& item : split(options, ':'))
    if (startsWith(item, key + "=")) return item.substr(key.size() + 1);
  return std::nullopt;
}

// `options` with `key=value` in place of the item `key=...` (added when
// missing).
std::string withItem(const std::string& options, const std::string& key, const std::string& value) {
  // The item keeps its place: "vcodec=mpeg4:threads=4:vbitrate=900" with threads set to 1 changes
  // in the middle. Empty items are dropped, and a key given twice gets the new value both times.
  std::string out;
  bool replaced = false;
  for (const std::string& item : split(options, ':')) {
    if (item.empty()) continue;
    std::string kept = item;
    if (startsWith(item, key + "=")) {
      kept = key + "=" + value;
      replaced = true;
    }
    out += (out.empty() ? "" : ":") + kept;
  }
  if (!replaced) out += (out.empty() ? "" : ":") + key + "=" + value;
  return out;
}

// Gives 0 for a missing text and for one that does not begin with a number, since from_chars then
// leaves the value alone; "2x" gives 2. Callers read 0 as "not set".
int wholeNumber(const std::optional<std::string>& text) {
  if (!text) return 0;
  int value = 0;
  std::from_chars(text->data(), text->data() + text->size(), value);
  return value;
}

// Three decimals are what the callers' 0.0005 limits rest on: a smaller amount would be written as
// zero.
std::string secondsText(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", seconds);
  return text;
}

// The filters that make more or fewer frames than they are given.
bool changesFrameCount(const std::string& filters) {
  // Names are compared by their beginning so that a filter with parameters is found too. A
  // different filter whose name begins the same also counts, which merely keeps the encode in one
  // piece.
  for (const char* name : {"pullup", "softskip", "framestep", "filmdint", "ivtc", "detc",
                           "decimate", "tinterlace", "tfields", "telecine", "phase"})
    for (const std::string& filter : split(filters, ','))
      if (startsWith(filter, name)) return true;
  return false;
}

void setFlag(MencoderCommand& command, const std::string& flag) {
  if (!command.hasOption(flag)) command.prependFlag(flag);
}

void setOption(MencoderCommand& command, const std::string& name, const std::string& value) {
  // The call's own value is removed first, so it does not stand beside the new one.
  command.removeOption(name);
  command.prependOption(name, value);
}

// One decoder thread: the segments are the parallel work.
void oneDecoderThread(MencoderCommand& command) {
  // A call that asks for no thread count is left as it is; other decoder options beside "threads="
  // are kept.
  const auto lavd = command.optionValue("-lavdopts");
  if (!lavd || lavd->find("threads=") == std::string::npos) return;
  command.setOptionValue("-lavdopts", withItem(*lavd, "threads", "1"));
}

}  // namespace

int encodePass(const MencoderCommand& command) {
  // A missing "-ovc" equals neither name, so such a call, like one that copies the video, counts
  // as pass 0.
  if (command.optionValue("-ovc") == "lavc")
    return wholeNumber(itemValue(command.optionValue("-lavcopts").value_or(""), "vpass"));
  if (command.optionValue("-ovc") == "xvid")
    return wholeNumber(itemValue(command.optionValue("-xvidencopts").value_or(""), "pass"));
  return 0;
}

std::string whyCallIsOnePiece(const MencoderCommand& command) {
  if (!encodesVideo(command)) return "it does not encode video";
  if (command.readsStandardInput()) return "the source is read from a pipe";
  // Measured: a segment at 20 frames a second from frame 588 drops frames
  // 594, 599 ... where the one piece drops 593, 598 ... (and, by its A/V
  // correction, others in its first second); a segment with pullup shows
  // its first picture twice.
  if (command.hasOption("-ofps"))
    return "a forced frame rate drops frames by the time since the encode's start and by the "
           "sound's clock, which a segment does not share";
  if (changesFrameCount(command.optionValue("-vf").value_or("")))
    return "its filters change the number of frames by the pictures they have seen, which a "
           "segment starts without";
  if (command.hasOption("-frames")) return "the call sets its own number of frames";
  if (encodePass(command) > 2) return "a third pass reads the whole second pass's log";
  // A subtitle picture is shown from the packet where it begins, which a
  // segment started after it never reads.
  for (const char* pictures : {"-sid", "-vobsub"})
    if (command.hasOption(pictures))
      return "burnt-in subtitle pictures are shown from where they begin in the stream";
  return "";
}

bool burnsSubtitleFile(const MencoderCommand& command) {
  const auto file = command.optionValue("-sub");
  // An empty file name counts as no subtitles.
  return file && !file->empty();
}

std::optional<int> rateToleranceShare(const MencoderCommand& call, int64_t frames,
                                      int64_t totalFrames) {
  // The check on the total also keeps the division below from dividing by zero.
  if (call.optionValue("-ovc") != "lavc" || totalFrames <= 0) return std::nullopt;
  int tolerance = wholeNumber(itemValue(call.optionValue("-lavcopts").value_or(""), "vratetol"));
  if (tolerance <= 0) tolerance = kDefaultRateTolerance;
  // With "vratetol=4000", a segment of 600 frames out of 6000 gets 400. A tiny share that rounds
  // to 0 is raised to 1.
  const double share = static_cast<double>(frames) / static_cast<double>(totalFrames);
  return std::max(1, static_cast<int>(std::lround(tolerance * share)));
}

MencoderCommand segmentCommand(const MencoderCommand& call, const SplitSegment& segment,
                               const SegmentCall& how) {
  MencoderCommand command = call;
  // Where the segment starts and ends is the plan's, a cut's too.
  for (const char* cut : {"-endpos", "-ss", "-sb"}) command.removeOption(cut);
  // A piece begins at the segment's first frame, so it is read from its start and gets no seek
  // option. Otherwise the seek applies to the whole source.
  if (how.piece) {
    command.setSource(*how.piece);
    setOption(command, "-demuxer", "lavf");
  } else if (segment.start) {
    // A byte position takes precedence over a time. A start at second 0 adds no option, and
    // neither does a segment without a start.
    if (segment.start->byte)
      command.prependOption("-sb", std::to_string(*segment.start->byte));
    else if (segment.start->seekSeconds > 0)
      command.prependOption("-ss", secondsText(segment.start->seekSeconds));
  }
  if (how.stopsAtFrames) setOption(command, "-frames", std::to_string(segment.encodedFrames()));
  // The caller has to fill in how.fps when there are lead frames, as its default is 0.
  if (segment.leadFrames > 0) forceKeyframeAt(command, segment.leadFrames, how.fps);
  // The call's own delay is kept as part of the sum: a delay of 1.5 s in a segment whose zero lies
  // at 60 s becomes -58.500. A start that would print as zero leaves the option untouched.
  if (burnsSubtitleFile(command) && std::fabs(how.startSeconds) >= 0.0005) {
    double own = 0;
    if (const auto delay = command.optionValue("-subdelay")) own = std::atof(delay->c_str());
    setOption(command, "-subdelay", secondsText(own - how.startSeconds));
  }
  setFlag(command, "-nosound");
  setOption(command, "-mc", "0");
  setFlag(command, "-noskip");
  oneDecoderThread(command);
  // Other encoders have no share (rateToleranceShare gives nothing), so their options are not
  // touched.
  if (auto lavc = command.optionValue("-lavcopts"); lavc && how.rateTolerance)
    command.setOptionValue("-lavcopts",
                           withItem(*lavc, "vratetol", std::to_string(*how.rateTolerance)));
  // Segments encoded at the same time would otherwise write to one log file.
  if (how.passLog) setOption(command, "-passlogfile", *how.passLog);
  command.setOptionValue("-o", how.output);
  return command;
}

bool soundtrackThroughLibavformat(const MencoderCommand& call, const SourceDescription& source) {
  // The prefix test also takes decoder variants such as "ffmp3float". A call that names its own
  // reader keeps it, and copied or absent sound gains nothing from the change.
  const bool mpegAudio = source.audioCodec == "mpg123" || startsWith(source.audioCodec, "ffmp2") ||
                         startsWith(source.audioCodec, "ffmp3");
  return source.demuxer == "mpegps" && !call.hasOption("-demuxer") && mpegAudio &&
         !call.hasOption("-nosound") && call.optionValue("-oac") != "copy";
}

MencoderCommand soundtrackCommand(const MencoderCommand& call, const std::string& output,
                                  bool throughLibavformat) {
  MencoderCommand command = call;
  if (throughLibavformat) {
    command.removeOption("-delay");
    setOption(command, "-demuxer", "lavf");
  }
  // These options shape or limit the picture, which is only copied here. The cut options "-ss",
  // "-endpos" and "-sb" stay, unlike in segmentCommand, so the sound covers the same part as the
  // call.
  for (const char* name :
       {"-vf", "-sws", "-lavcopts", "-xvidencopts", "-ffourcc", "-ofps", "-passlogfile", "-frames"})
    command.removeOption(name);
  command.setOptionValue("-ovc", "copy");
  setOption(command, "-of", "rawaudio");
  command.setOptionValue("-o", output);
  return command;
}

MencoderCommand cutSoundtrackCommand(const MencoderCommand& call, const std::string& wav,
                                     int64_t frames, double fps, const std::string& output) {
  // One frame is 16 x 16 bytes of grey, about the least data that can still carry a frame rate.
  char clock[96];
  std::snprintf(clock, sizeof clock, "w=16:h=16:fps=%.6f:format=y8", fps);
  // MEncoder feeds the sound encoder no further than the picture's last
  // frame, and what LAME still holds then (its look-ahead, a part frame) is
  // never written: the soundtrack ended 0.09 s before the picture. A second
  // more of picture lets the sound run to its own end, where the encoder
  // is emptied, as in the one-piece cut (whose picture is no shorter than
  // its sound).
  const int64_t timing = frames + std::max<int64_t>(1, std::llround(fps));
  // /dev/zero has no end, so "-frames" alone bounds the picture: a part of 250 frames at 25 a
  // second is timed by 275, or 11 seconds.
  std::vector<std::string> args{
      "/dev/zero", "-demuxer", "rawvideo", "-rawvideo",  clock, "-frames", std::to_string(timing),
      "-mc",       "0",        "-noskip",  "-audiofile", wav};
  for (const std::string& option : cutSoundOptions(call)) args.push_back(option);
  args.insert(args.end(), {"-ovc", "copy", "-of", "rawaudio", "-o", output});
  return MencoderCommand(args);
}

MencoderCommand joinCommand(const std::vector<std::string>& segments, const std::string& output,
                            const MencoderCommand& call) {
  // The segments are the input files, and MEncoder reads these in the order given, so the list has
  // to be in playing order.
  std::vector<std::string> args = segments;
  for (const char* option : {"-ovc", "copy", "-nosound", "-noodml", "-mc", "0", "-noskip"})
    args.emplace_back(option);
  if (auto fourcc = call.optionValue("-ffourcc")) args.insert(args.end(), {"-ffourcc", *fourcc});
  args.insert(args.end(), {"-o", output});
  return MencoderCommand(args);
}

MencoderCommand muxCommand(const std::string& joined, const std::string& soundtrack,
                           const MencoderCommand& call, double soundDelay) {
  std::vector<std::string> args{joined, "-audiofile", soundtrack, "-ovc",    "copy",   "-oac",
                                "copy", "-mc",        "0",        "-noskip", "-noodml"};
  // The absolute value lets a negative delay through, for sound that begins before the picture.
  if (std::fabs(soundDelay) >= 0.0005)
    args.insert(args.end(), {"-audio-delay", secondsText(soundDelay)});
  for (const char* name : {"-audio-preload", "-ffourcc"})
    if (auto value = call.optionValue(name)) args.insert(args.end(), {name, *value});
  args.insert(args.end(), {"-o", call.optionValue("-o").value_or("")});
  return MencoderCommand(args);
}

namespace {

// Lines that are blank or begin with "#" are not frames, so they count neither as entries nor as
// lead frames.
bool isXvidStatsLine(const std::string& line) { return !line.empty() && line[0] != '#'; }

bool isXvidStats(const std::string& log) { return startsWith(log, "# XviD 2pass stat file"); }

}  // namespace

long long passLogEntries(const std::string& log) {
  const bool xvid = isXvidStats(log);
  long long count = 0;
  // The kind of log is decided once from its beginning, then each line is tested by that kind's
  // rule; an empty log gives 0.
  for (const std::string& line : split(log, '\n'))
    if (xvid ? isXvidStatsLine(line) : startsWith(line, "in:")) ++count;
  return count;
}

std::optional<std::string> joinPassLogs(const std::vector<SegmentPassLog>& logs) {
  // Only the two frame numbers are taken apart; the rest of the line is carried over as it stands.
  static const std::regex entry(R"(^in:(\d+) out:(\d+) (.*)$)");
  // The first log sets the kind, and a later log of another kind fails the whole join. No logs at
  // all give an empty text, not nullopt.
  const bool xvid = !logs.empty() && isXvidStats(logs.front().text);
  std::string joined;
  long long offset = 0;
  for (size_t i = 0; i < logs.size(); ++i) {
    const SegmentPassLog& log = logs[i];
    if (isXvidStats(log.text) != xvid) return std::nullopt;
    long long count = 0, kept = 0;
    for (const std::string& line : split(log.text, '\n')) {
      if (xvid) {
        if (!isXvidStatsLine(line)) {
          if (i == 0 && count == 0) joined += line + "\n";  // the header, once
          continue;
        }
        // The count before the increment is the entry's index from 0, so 3 lead frames skip
        // entries 0 to 2.
        if (count++ >= log.leadFrames) {
          joined += line + "\n";
          ++kept;
        }
        continue;
      }
      if (line.empty()) continue;
      std::smatch match;
      // One line that does not fit gives up the join, since a log with a frame missing would shift
      // all later entries.
      if (!std::regex_match(line, match, entry)) return std::nullopt;
      ++count;
      // If the first log kept 100 entries and the second has 5 lead frames, its "in:7 out:7"
      // becomes 2 and then "in:102 out:102". An entry with either number among the lead frames is
      // left out.
      const long long in = std::stoll(match[1]) - log.leadFrames;
      const long long out = std::stoll(match[2]) - log.leadFrames;
      if (in < 0 || out < 0) continue;
      joined += "in:" + std::to_string(offset + in) + " out:" + std::to_string(offset + out) + " " +
                match[3].str() + "\n";
      ++kept;
    }
    // The offset grows by the entries kept, not by those read; counting lead frames would leave
    // gaps in the numbering at each join.
    offset += kept;
  }
  return joined;
}

}  // namespace velmora
