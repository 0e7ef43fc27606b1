#include "core/SplitCommands.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <regex>

#include "core/EncodeOutcome.h"
#include "core/EncodeTiming.h"
#include "core/MencoderRewrite.h"
#include "core/Text.h"

namespace velmora {
namespace {

// The value of `key=` among the ":"-separated items of `options`.
std::optional<std::string> itemValue(const std::string& options, const std::string& key) {
  for (const std::string& item : split(options, ':'))
    if (startsWith(item, key + "=")) return item.substr(key.size() + 1);
  return std::nullopt;
}

// `options` with `key=value` in place of the item `key=...` (added when
// missing).
std::string withItem(const std::string& options, const std::string& key, const std::string& value) {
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

int wholeNumber(const std::optional<std::string>& text) {
  if (!text) return 0;
  int value = 0;
  std::from_chars(text->data(), text->data() + text->size(), value);
  return value;
}

std::string secondsText(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", seconds);
  return text;
}

// The filters that make more or fewer frames than they are given.
bool changesFrameCount(const std::string& filters) {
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
  command.removeOption(name);
  command.prependOption(name, value);
}

// One decoder thread: the segments are the parallel work.
void oneDecoderThread(MencoderCommand& command) {
  const auto lavd = command.optionValue("-lavdopts");
  if (!lavd || lavd->find("threads=") == std::string::npos) return;
  command.setOptionValue("-lavdopts", withItem(*lavd, "threads", "1"));
}

}  // namespace

int encodePass(const MencoderCommand& command) {
  if (command.optionValue("-ovc") == "lavc")
    return wholeNumber(itemValue(command.optionValue("-lavcopts").value_or(""), "vpass"));
  if (command.optionValue("-ovc") == "xvid")
    return wholeNumber(itemValue(command.optionValue("-xvidencopts").value_or(""), "pass"));
  return 0;
}

std::string whyCallIsOnePiece(const MencoderCommand& command) {
  if (!encodesVideo(command)) return "it does not encode video";
  if (command.readsStandardInput()) return "the source is read from a pipe";
  if (command.hasOption("-ofps")) return "a forced frame rate changes the number of frames";
  if (changesFrameCount(command.optionValue("-vf").value_or("")))
    return "its filters change the number of frames";
  // The wrapper makes a cut exact with runs of its own (core/ExactCut.h),
  // from a keyframe it chooses: a cut is encoded in one piece.
  for (const char* cut : {"-ss", "-sb", "-endpos"})
    if (command.hasOption(cut)) return "a cut is encoded in one piece, made exact by its own runs";
  if (command.hasOption("-frames")) return "the call sets its own number of frames";
  if (encodePass(command) > 2) return "a third pass reads the whole second pass's log";
  if (command.optionValue("-ovc") == "xvid" && encodePass(command) > 0)
    return "XviD's two passes keep one statistics file for the whole encode";
  for (const char* subtitles : {"-sub", "-sid", "-vobsub"})
    if (command.hasOption(subtitles)) return "burnt-in subtitles are timed from the source's start";
  return "";
}

std::optional<int> rateToleranceShare(const MencoderCommand& call, int64_t frames,
                                      int64_t totalFrames) {
  if (call.optionValue("-ovc") != "lavc" || totalFrames <= 0) return std::nullopt;
  int tolerance = wholeNumber(itemValue(call.optionValue("-lavcopts").value_or(""), "vratetol"));
  if (tolerance <= 0) tolerance = kDefaultRateTolerance;
  const double share = static_cast<double>(frames) / static_cast<double>(totalFrames);
  return std::max(1, static_cast<int>(std::lround(tolerance * share)));
}

MencoderCommand segmentCommand(const MencoderCommand& call, const SplitSegment& segment,
                               const SegmentCall& how) {
  MencoderCommand command = call;
  command.removeOption("-endpos");
  if (how.piece) {
    command.setSource(*how.piece);
    command.removeOption("-ss");
    command.removeOption("-sb");
    setOption(command, "-demuxer", "lavf");
  } else if (segment.start) {
    command.removeOption("-ss");
    command.removeOption("-sb");
    if (segment.start->byte)
      command.prependOption("-sb", std::to_string(*segment.start->byte));
    else if (segment.start->seekSeconds > 0)
      command.prependOption("-ss", secondsText(segment.start->seekSeconds));
  }
  if (how.stopsAtFrames) setOption(command, "-frames", std::to_string(segment.frames));
  setFlag(command, "-nosound");
  setOption(command, "-mc", "0");
  setFlag(command, "-noskip");
  oneDecoderThread(command);
  if (auto lavc = command.optionValue("-lavcopts"); lavc && how.rateTolerance)
    command.setOptionValue("-lavcopts",
                           withItem(*lavc, "vratetol", std::to_string(*how.rateTolerance)));
  if (how.passLog) setOption(command, "-passlogfile", *how.passLog);
  command.setOptionValue("-o", how.output);
  return command;
}

MencoderCommand soundtrackCommand(const MencoderCommand& call, const std::string& output) {
  MencoderCommand command = call;
  for (const char* name :
       {"-vf", "-sws", "-lavcopts", "-xvidencopts", "-ffourcc", "-ofps", "-passlogfile", "-frames"})
    command.removeOption(name);
  command.setOptionValue("-ovc", "copy");
  setOption(command, "-of", "rawaudio");
  command.setOptionValue("-o", output);
  return command;
}

MencoderCommand joinCommand(const std::vector<std::string>& segments, const std::string& output,
                            const MencoderCommand& call) {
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
  if (std::fabs(soundDelay) >= 0.0005)
    args.insert(args.end(), {"-audio-delay", secondsText(soundDelay)});
  for (const char* name : {"-audio-preload", "-ffourcc"})
    if (auto value = call.optionValue(name)) args.insert(args.end(), {name, *value});
  args.insert(args.end(), {"-o", call.optionValue("-o").value_or("")});
  return MencoderCommand(args);
}

long long passLogEntries(const std::string& log) {
  long long count = 0;
  for (const std::string& line : split(log, '\n'))
    if (startsWith(line, "in:")) ++count;
  return count;
}

std::optional<std::string> joinPassLogs(const std::vector<std::string>& logs) {
  static const std::regex entry(R"(^in:(\d+) out:(\d+) (.*)$)");
  std::string joined;
  long long offset = 0;
  for (const std::string& log : logs) {
    long long count = 0;
    for (const std::string& line : split(log, '\n')) {
      if (line.empty()) continue;
      std::smatch match;
      if (!std::regex_match(line, match, entry)) return std::nullopt;
      joined += "in:" + std::to_string(offset + std::stoll(match[1])) +
                " out:" + std::to_string(offset + std::stoll(match[2])) + " " + match[3].str() +
                "\n";
      ++count;
    }
    offset += count;
  }
  return joined;
}

}  // namespace velmora
