/*
 * Adapts a MEncoder command to what is known about its source and returns a note for each fix
 * made. fitToSource comes first: it turns a rotated picture upright, settles the frame rate, and
 * for a transport stream sets needsLavfDemuxer in the description, not in the command. fitToReader
 * acts only once the command itself carries "-demuxer lavf", since the track number and the start
 * must then suit that reader. Both edit the command in place and keep an -ofps or -mc it already
 * has.
 */
#include "core/SourceFixes.h"

#include <algorithm>
#include <charconv>

#include "core/MencoderRewrite.h"
#include "core/SoundDelay.h"
#include "core/Text.h"

namespace velmora {
namespace {

// Inserts `filters` before the chain's scale (or at its start without one).
std::string beforeScale(const std::string& chain, const std::string& filters) {
  std::vector<std::string> items = split(chain, ',');
  auto scale = std::find_if(items.begin(), items.end(),
                            [](const std::string& item) { return startsWith(item, "scale="); });
  // The turn goes before the scale so that the scale's size is the finished picture's:
  // "scale=320:240" becomes "rotate=1,scale=320:240" and gives 320x240, where a quarter turn after
  // it would give 240x320.
  items.insert(scale, filters);
  std::string out;
  for (const std::string& item : items) out += (out.empty() ? "" : ",") + item;
  return out;
}

std::optional<std::string> turnUpright(MencoderCommand& command, const SourceDescription& source) {
  const std::string filters = uprightFilters(source.stream.rotation);
  if (filters.empty() || !encodesVideo(command)) return std::nullopt;
  const auto chain = command.optionValue("-vf");
  if (chain)
    command.setOptionValue("-vf", beforeScale(*chain, filters));
  else
    command.prependOption("-vf", filters);
  return "the picture turned upright with " + filters + " (the file is stored turned by " +
         std::to_string(source.stream.rotation) + " degrees)";
}

std::optional<std::string> keepTime(MencoderCommand& command, const SourceDescription& source) {
  const StreamFacts& s = source.stream;
  if (!encodesVideo(command) || s.shownRate.empty() || command.hasOption("-ofps"))
    return std::nullopt;
  // That reader cannot start a part: its seeks lose the picture.
  const bool ownReader = s.variableRate && s.quickTimeFamily() && s.storedInShowingOrder &&
                         !command.hasOption("-demuxer") && cutStart(command).value_or(0) <= 0;
  if (!s.softPulldown && !ownReader) return std::nullopt;
  command.prependOption("-ofps", s.shownRate);
  if (!command.hasOption("-mc")) command.prependOption("-mc", "0");
  // Tested before the pulldown case, so a source that is both keeps its filter chain. No cut start
  // above zero gets here (ownReader rules it out), so dropping -ss loses no cut and spares this
  // reader a seek.
  if (ownReader) {
    command.removeOption("-ss");
    command.prependOption("-demuxer", "mov");
    return "a variable frame rate encoded at " + s.shownRate +
           " frames a second from MEncoder's own reader, frames repeated or dropped to keep "
           "time (-demuxer mov -ofps " +
           s.shownRate + " -mc 0)";
  }
  std::string note = "a film with soft pulldown encoded at its own 23.976 frames a second (-ofps " +
                     s.shownRate + " -mc 0)";
  // Its pictures are whole already: inverse telecine would only hold back
  // (and lose) the last pictures and delay the first.
  const std::string chain = command.optionValue("-vf").value_or("");
  // The 16 is the length of "pullup,softskip," with its last comma:
  // "pullup,softskip,scale=640:480" becomes "scale=640:480".
  if (const size_t ivtc = chain.find("pullup,softskip,"); ivtc != std::string::npos) {
    command.setOptionValue("-vf", chain.substr(0, ivtc) + chain.substr(ivtc + 16));
    note += ", without inverse telecine (its pictures are whole)";
  }
  return note;
}

std::string threeDecimals(double value) {
  char buffer[32];
  auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 3);
  return std::string(buffer, written.ptr);
}

}  // namespace

std::string uprightFilters(int clockwiseRotation) {
  // A turn of 270 degrees clockwise is a quarter turn back, and flip with mirror makes a half
  // turn. Any other angle, 0 and negative ones included, gives "", which turnUpright takes as
  // nothing to do.
  switch (clockwiseRotation) {
    case 90:
      return "rotate=1";
    case 180:
      return "flip,mirror";
    case 270:
      return "rotate=2";
    default:
      return "";
  }
}

std::vector<std::string> fitToSource(MencoderCommand& command, SourceDescription& source) {
  std::vector<std::string> changes;
  if (command.readsStandardInput() || !source.identified()) return changes;
  if (auto change = turnUpright(command, source)) changes.push_back(*change);
  if (auto change = keepTime(command, source)) changes.push_back(*change);
  if (source.demuxer == "mpegts") source.needsLavfDemuxer = true;
  return changes;
}

// To be run once per command: without -aid, a second run would add the sound's lead to the start
// again.
std::vector<std::string> fitToReader(MencoderCommand& command, const SourceDescription& source) {
  std::vector<std::string> changes;
  if (source.demuxer != "mpegts" || command.optionValue("-demuxer") != "lavf") return changes;
  const auto& tracks = source.stream.audioTracks;
  const AudioTrack* chosen = tracks.empty() ? nullptr : &tracks.front();
  // The reader's track number is the position in the file's order: with ids "256" and "257", "-aid
  // 257" becomes "-aid 1". An id that matches no track leaves -aid as it is and chosen null, so
  // the start is not moved either.
  if (const auto aid = command.optionValue("-aid")) {
    chosen = nullptr;
    for (size_t i = 0; i < tracks.size() && !chosen; ++i) {
      if (tracks[i].id.empty() || tracks[i].id != *aid) continue;
      chosen = &tracks[i];
      command.setOptionValue("-aid", std::to_string(i));
      changes.push_back("audio track " + *aid + " read as libavformat's track " +
                        std::to_string(i));
    }
  }
  // Without sound too: the first pass of two must start where the second does.
  // A lead no longer than the codec's own delay is no earlier sound: the
  // muxer starts the codec's priming that much before the picture
  // (core/SoundDelay.h), and a start moved past it lost the first pictures.
  const double priming = sourceCodecDelaySeconds(source.audioFormat, source.audioRate);
  // AAC at 48000 Hz has 0.021 s of priming, so a lead of 0.030 s changes nothing, while one of
  // 0.500 s turns "-ss 10" into "-ss 10.500". The whole lead is added, priming included.
  if (chosen && chosen->lead - priming > 0.02) {
    const double start = cutStart(command).value_or(0) + chosen->lead;
    command.removeOption("-ss");
    command.prependOption("-ss", threeDecimals(start));
    changes.push_back("the encode starts at " + threeDecimals(start) +
                      " s, where the picture does (the sound starts " +
                      threeDecimals(chosen->lead) + " s before it)");
  }
  // An -mc already there, keepTime's included, also keeps -noskip from being added.
  if (!command.hasOption("-mc")) {
    command.prependOption("-mc", "0");
    if (!command.hasOption("-noskip")) command.prependFlag("-noskip");
    changes.push_back("-mc 0 -noskip (every frame kept; the picture and the sound start together)");
  }
  return changes;
}

}  // namespace velmora
