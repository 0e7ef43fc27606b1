#include "core/ExactCut.h"

#include <charconv>
#include <cmath>

#include "core/EncodeOutcome.h"
#include "core/MencoderRewrite.h"
#include "core/Text.h"

namespace velmora {
namespace {

std::string decimals(double value, int places) {
  char buffer[40];
  auto written =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, places);
  return std::string(buffer, written.ptr);
}

std::string seconds(double value) { return decimals(value, 3); }

// Half a frame before a frame's time: a seek to it lands on that frame
// whatever the rounding (MEncoder lands on the first keyframe at or after
// the time asked), and a keyframe forced there falls on it.
double justBefore(double frameSeconds, double fps) { return frameSeconds - 0.5 / fps; }

// A quarter frame into a frame: MEncoder's AVI reader takes the frame the
// time falls in and starts on the first keyframe from there, so a seek to
// it lands on the forced keyframe even when the frame before is a keyframe
// too (the first picture, when the cut starts one frame after a keyframe;
// a keyframe the encoder placed itself). Half a frame before it landed one
// frame early there.
double justInto(double frameSeconds, double fps) { return frameSeconds + 0.25 / fps; }

void setOption(MencoderCommand& command, const std::string& name, const std::string& value) {
  if (command.hasOption(name))
    command.setOptionValue(name, value);
  else
    command.prependOption(name, value);
}

void setFlag(MencoderCommand& command, const std::string& name) {
  if (!command.hasOption(name)) command.prependFlag(name);
}

// The chain whose last "fixpts" (the encoder's clock from zero) gives the
// frames times from zero at the source's rate, which the forced keyframe
// is placed by.
std::string chainTimedFromZero(const std::string& chain, double fps) {
  const std::string timed = "fixpts=fps=" + decimals(fps, 6) + ":start=0";
  std::vector<std::string> items = split(chain, ',');
  if (!items.empty() && startsWith(items.back(), "fixpts"))
    items.back() = timed;
  else
    items.push_back(timed);
  std::string out;
  for (const std::string& item : items)
    if (!item.empty()) out += (out.empty() ? "" : ",") + item;
  return out;
}

bool hasItem(const std::string& options, std::string_view item) {
  for (const std::string& each : split(options, ':'))
    if (each == item) return true;
  return false;
}

// The options of the call that make its sound and its file, for the run
// that copies the picture.
constexpr const char* kSoundOptions[] = {"-oac",           "-lameopts", "-af",
                                         "-srate",         "-channels", "-audio-preload",
                                         "-audio-density", "-ffourcc",  "-info"};

}  // namespace

CutPlan planCut(double keyframeFromFirst, double start, std::optional<double> length, double fps) {
  CutPlan plan;
  plan.fps = fps;
  if (fps <= 0) return plan;
  plan.dropFrames = std::max<int64_t>(0, std::llround((start - keyframeFromFirst) * fps));
  plan.keepFrames = length ? std::max<int64_t>(1, std::llround(*length * fps)) : 0;
  return plan;
}

bool isFirstPass(const MencoderCommand& command) {
  const std::string lavc = command.optionValue("-lavcopts").value_or("");
  const std::string xvid = command.optionValue("-xvidencopts").value_or("");
  return hasItem(lavc, "vpass=1") || hasItem(xvid, "pass=1");
}

std::string whyCutIsNotMadeExact(const MencoderCommand& command, bool framedSound) {
  const auto start = cutStart(command);
  if (!start || *start <= 0) return "no cut";
  if (!encodesVideo(command)) return "the picture is not encoded";
  if (copiesAudio(command) && !framedSound)
    return "the sound is copied, in a format not cut at its own frames (only MPEG audio and "
           "AC-3 are)";
  // The frames are copied from the file's first sound track
  // (platform/SoundFrameCopy.h); a chosen one is left to MEncoder's seek.
  if (copiesAudio(command) && command.hasOption("-aid"))
    return "the sound is copied from a chosen track (a cut's own frames are copied from the "
           "first)";
  if (command.hasOption("-ofps")) return "the call forces an output rate";
  const std::string lavc = command.optionValue("-lavcopts").value_or("");
  const std::string xvid = command.optionValue("-xvidencopts").value_or("");
  if (hasItem(lavc, "vpass=3") || hasItem(xvid, "pass=3")) return "a third pass";
  if (const auto end = command.optionValue("-endpos"); end && !parseTimePosition(*end))
    return "the cut's end is a size";
  return "";
}

MencoderCommand pictureCommand(const MencoderCommand& call, const CutPlan& plan,
                               const std::string& output) {
  MencoderCommand command = call;
  command.removeOption("-ss");
  command.removeOption("-sb");
  command.removeOption("-endpos");
  if (!plan.fromFileStart && plan.askSeconds > 0) {
    command.prependOption("-ss", seconds(plan.askSeconds));
  }
  if (plan.keepFrames > 0)
    setOption(command, "-frames", std::to_string(plan.dropFrames + plan.keepFrames));
  setFlag(command, "-nosound");
  setOption(command, "-mc", "0");
  setFlag(command, "-noskip");
  setOption(command, "-vf", chainTimedFromZero(command.optionValue("-vf").value_or(""), plan.fps));
  if (plan.dropFrames > 0) forceKeyframeAt(command, plan.dropFrames, plan.fps);
  command.setOptionValue("-o", output);
  return command;
}

void forceKeyframeAt(MencoderCommand& command, int64_t frame, double fps) {
  if (fps <= 0) return;
  setOption(command, "-vf", chainTimedFromZero(command.optionValue("-vf").value_or(""), fps));
  setOption(command, "-force-key-frames",
            seconds(justBefore(static_cast<double>(frame) / fps, fps)));
}

std::vector<std::string> cutSoundOptions(const MencoderCommand& call) {
  std::vector<std::string> args;
  for (const char* name : kSoundOptions) {
    const std::string_view option(name);
    if (option == "-ffourcc" || option == "-info") continue;
    if (const auto value = call.optionValue(name)) args.insert(args.end(), {name, *value});
  }
  return args;
}

MencoderCommand cutCommand(const MencoderCommand& call, const CutPlan& plan,
                           const std::string& pictures, const std::string& sound) {
  std::vector<std::string> args{pictures};
  if (plan.dropFrames > 0)
    args.insert(args.end(), {"-ss", seconds(justInto(plan.dropSeconds(), plan.fps))});
  args.insert(args.end(), {"-ovc", "copy", "-mc", "0", "-noskip"});
  if (call.hasOption("-noodml")) args.push_back("-noodml");
  const bool silent = call.hasOption("-nosound") || sound.empty();
  for (const char* name : kSoundOptions) {
    const auto value = call.optionValue(name);
    const bool forSound = std::string_view(name) != "-ffourcc" && std::string_view(name) != "-info";
    if (value && !(silent && forSound)) args.insert(args.end(), {name, *value});
  }
  if (silent)
    args.push_back("-nosound");
  else
    args.insert(args.end(), {"-audiofile", sound});
  args.insert(args.end(), {"-o", call.optionValue("-o").value_or("")});
  return MencoderCommand(args);
}

MencoderCommand copiedSoundMuxCommand(const MencoderCommand& call, const std::string& pictures,
                                      const std::string& sound) {
  std::vector<std::string> args{pictures, "-audiofile", sound, "-ovc", "copy",
                                "-oac",   "copy",       "-mc", "0",    "-noskip"};
  for (const char* name : {"-noodml", "-audio-preload", "-audio-density", "-ffourcc", "-info"}) {
    if (!call.hasOption(name)) continue;
    args.emplace_back(name);
    if (auto value = call.optionValue(name)) args.push_back(*value);
  }
  args.insert(args.end(), {"-o", call.optionValue("-o").value_or("")});
  return MencoderCommand(args);
}

std::vector<std::string> soundDumpArguments(const MencoderCommand& call, const CutPlan& plan,
                                            const std::string& source, const std::string& wav) {
  std::vector<std::string> args{"-noconfig", "all", "-really-quiet", "-vo", "null", "-novideo"};
  if (!plan.soundReader.empty())
    args.insert(args.end(), {"-demuxer", plan.soundReader});
  else if (const auto reader = call.optionValue("-demuxer"))
    args.insert(args.end(), {"-demuxer", *reader});
  if (const auto aid = call.optionValue("-aid")) args.insert(args.end(), {"-aid", *aid});
  // The players' transport stream reader lands far from a time asked for
  // the sound alone: read from the start, moved later by soundLead.
  if (!plan.fromFileStart && plan.keyframeSeconds > 0)
    args.insert(args.end(), {"-ss", seconds(plan.keyframeSeconds)});
  if (plan.keepFrames > 0)
    // As long as the picture, to the sound's frame: the copy of the picture
    // cannot be given an end (MEncoder then never ends).
    args.insert(args.end(), {"-endpos", seconds((plan.fromFileStart ? plan.fileStart : 0) +
                                                plan.dropSeconds() + plan.seconds())});
  // %<length>% quotes the path for the player's option parser.
  args.insert(args.end(), {"-ao", "pcm:fast:file=%" + std::to_string(wav.size()) + "%" + wav});
  args.insert(args.end(), {"--", source});
  return args;
}

std::string exactCutNotice(const CutPlan& plan, const std::string& askedStart) {
  const std::string sound =
      plan.copiesSoundFrames
          ? "the copied sound's own frames from the nearest to it, placed in the header"
          : "the sound decoded from there by the player";
  if (plan.dropFrames == 0)
    return "the cut starts at the asked " + askedStart + " s, a keyframe, " + sound +
           " (MEncoder's own seek starts the sound before the picture)";
  return "the cut starts at the asked " + askedStart + " s to the frame: read from the keyframe " +
         std::to_string(plan.dropFrames) + " frames before it, those frames left out, " + sound +
         " (a decoder cannot start between keyframes)";
}

}  // namespace velmora
