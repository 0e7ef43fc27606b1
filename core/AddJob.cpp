#include "core/AddJob.h"

#include <cmath>
#include <cstdio>
#include <optional>

#include "core/LangTexts.h"
#include "core/Macroblock.h"
#include "core/Sarouk.h"
#include "core/TaskLine.h"
#include "core/TaskRecord.h"
#include "core/Text.h"

namespace velmora {
namespace {

struct Refusal {
  std::string message;
};

AddJobOutcome refused(JobSettings settings, std::string message) {
  AddJobOutcome outcome;
  outcome.message = std::move(message);
  outcome.settings = std::move(settings);
  return outcome;
}

std::optional<Refusal> checkNumber(std::string_view text, std::string_view name, int& out) {
  auto value = parseWholeNumber(text);
  if (!value || *value < 0 || *value > 999999999)
    return Refusal{std::string(name) + ": \"" + std::string(text) + "\" is not a whole number"};
  out = static_cast<int>(*value);
  return std::nullopt;
}

bool emptyFrameRateBox(const JobSettings& s) {
  return s.switches.forcedFramerate && s.controls.edit3.empty();
}

// Pairs of (source, destination) of a normal-form job.
std::vector<std::pair<std::string, std::string>> normalSources(const JobSettings& s) {
  std::vector<std::pair<std::string, std::string>> pairs;
  if (s.ListBox5.empty()) {
    pairs.emplace_back(s.Edit1, s.Edit2);
    return pairs;
  }
  for (size_t i = 0; i < s.ListBox5.size(); ++i)
    pairs.emplace_back(s.ListBox5[i], i < s.ListBox6.size() ? s.ListBox6[i] : std::string());
  return pairs;
}

bool anyEmptyPath(const std::vector<std::pair<std::string, std::string>>& pairs) {
  for (const auto& [source, destination] : pairs)
    if (source.empty() || destination.empty()) return true;
  return false;
}

// Steps shared by adding and the preview: the output size to the device's
// macroblock within its largest picture, the scale size at least the output
// size. Changes `s`.
std::optional<Refusal> alignSizes(JobSettings& s, std::string_view device, PictureSize maximum) {
  int width = 0;
  int height = 0;
  if (auto r = checkNumber(s.VidL, "Output width", width)) return r;
  if (auto r = checkNumber(s.VidH, "Output height", height)) return r;
  const int block = deviceMacroblock(device);
  s.VidL = std::to_string(roundWithin(width, block, maximum.width));
  s.VidH = std::to_string(roundWithin(height, block, maximum.height));
  s.Crop1 = std::max(s.Crop1, std::stoi(s.VidL));
  s.Crop2 = std::max(s.Crop2, std::stoi(s.VidH));
  return std::nullopt;
}

// The record of the current settings; the caller fills the paths.
std::optional<Refusal> recordOf(const JobSettings& s, TaskRecord& r) {
  const JobControls& c = s.controls;
  if (auto e = checkNumber(c.label5, "Video quality", r.quality)) return e;
  if (auto e = checkNumber(c.label18, "Volume", r.volume)) return e;
  if (auto e = checkNumber(c.label9, "Brightness", r.brightness)) return e;
  int contrast = 0;
  if (auto e = checkNumber(c.label25, "Contrast", contrast)) return e;
  r.contrast = c.label25;
  r.sampleRate = c.staticText1;
  r.audioBitrate = c.staticText2;
  r.channels = c.staticText3;
  r.saturation = c.scrollBar6;
  r.subtitles = s.sub.empty() ? " " : s.sub;
  r.sizeWeight = s.Vidsize / 1000;
  r.framerate = replaceAll(s.Framerate, ",", ".");
  r.fourCC = s.FourCC;
  r.audioStream = s.nb_audio;
  const bool cropped = s.Crop1 != std::stoi(s.VidL) || s.Crop2 != std::stoi(s.VidH);
  r.crop = cropped ? s.VidL + ":" + s.VidH : " ";
  r.cutStart = s.Coup1;
  r.cutLength = s.Coup2;
  r.scaleWidth = s.Crop1;
  r.scaleHeight = s.Crop2;
  r.switches = s.switches;
  r.framerateBox = replaceAll(c.edit3, ",", ".");
  return std::nullopt;
}

// A further source of a multiple selection: its own fitted size (aligned as
// the first one's), no crop, its length, frame rate and FourCC.
void withOwnValues(const SourceValues& v, std::string_view device, PictureSize maximum,
                   TaskRecord& task) {
  const int block = deviceMacroblock(device);
  const auto width = parseWholeNumber(v.VidL);
  const auto height = parseWholeNumber(v.VidH);
  if (width && height && *width > 0 && *height > 0 && *width < 100000 && *height < 100000) {
    task.scaleWidth = static_cast<int>(roundWithin(*width, block, maximum.width));
    task.scaleHeight = static_cast<int>(roundWithin(*height, block, maximum.height));
    task.crop = " ";
  }
  task.sizeWeight = v.Vidsize / 1000 > 0 ? v.Vidsize / 1000 : 1000;
  task.framerate = replaceAll(v.Framerate, ",", ".");
  task.fourCC = v.FourCC.size() < 2 ? "none" : v.FourCC;
}

// The free space is counted in whole MB downwards, so the need is counted
// upwards: a refusal never reads "needed 0 MB" beside "available 0 MB".
std::string freeSpaceMessage(long long freeMb, double neededMb) {
  return Lang("Lang_notEnoughFreeSpace") + "\r" + Lang("Lang_FreeSpace") + " : " +
         std::to_string(freeMb) + " MB\r" + Lang("Lang_NeededSpace") + " : " +
         std::to_string(static_cast<long long>(std::ceil(neededMb - 1e-6))) + " MB";
}

// The output size the whole job needs, MB. Taille_estimee is the first
// source's; each further source of a multiple selection makes a task of its
// own, whose estimate grows with the length it encodes: its own length when
// known, or the same cut as the first.
double jobEstimate(const JobSettings& s, size_t tasks) {
  double total = s.Taille_estimee;
  const bool ownValues = s.sourceValues.size() == tasks;
  const bool cut = isWholeNumber(trim(s.Coup2));
  for (size_t i = 1; i < tasks; ++i) {
    if (ownValues && !cut && s.Vidsize > 1)
      total += s.Taille_estimee * static_cast<double>(std::max(s.sourceValues[i].Vidsize, 0LL)) /
               static_cast<double>(s.Vidsize);
    else
      total += s.Taille_estimee;
  }
  return total;
}

// The cut's start, when the job has a cut.
std::optional<long long> cutStartOf(const JobSettings& s) {
  if (!isWholeNumber(trim(s.Coup1)) || !isWholeNumber(trim(s.Coup2))) return std::nullopt;
  return parseWholeNumber(trim(s.Coup1));
}

// Seconds as the message shows them: whole, or to a tenth, rounded down.
std::string secondsText(double seconds) {
  const double tenths = std::floor(seconds * 10 + 1e-9);
  char text[32];
  if (static_cast<long long>(tenths) % 10 == 0)
    std::snprintf(text, sizeof text, "%lld", static_cast<long long>(tenths) / 10);
  else
    std::snprintf(text, sizeof text, "%.1f", tenths / 10);
  return text;
}

std::string cutPastEnd(long long start, double length) {
  return replaceAll(replaceAll(Lang("Lang_CutPastEnd"), "%1", std::to_string(start)), "%2",
                    secondsText(length));
}

// A further source of a multiple selection whose whole seconds end before
// the cut starts.
std::optional<std::string> furtherSourcePastTheCut(const JobSettings& s) {
  const auto start = cutStartOf(s);
  if (!start) return std::nullopt;
  for (size_t i = 1; i < s.sourceValues.size(); ++i) {
    const long long seconds = s.sourceValues[i].Vidsize / 1000;
    if (seconds > 0 && *start > seconds)
      return s.ListBox5.size() > i ? s.ListBox5[i] + "\r" + cutPastEnd(*start, seconds)
                                   : cutPastEnd(*start, seconds);
  }
  return std::nullopt;
}

}  // namespace

std::optional<double> knownSourceSeconds(const JobSettings& s) {
  if (s.sourceSeconds > 0) return s.sourceSeconds;
  if (s.Vidsize >= 1000) return static_cast<double>(s.Vidsize / 1000);
  return std::nullopt;
}

std::optional<std::string> cutPastEndMessage(const JobSettings& s) {
  const auto start = cutStartOf(s);
  const auto length = knownSourceSeconds(s);
  if (!start || !length || static_cast<double>(*start) < *length) return std::nullopt;
  return cutPastEnd(*start, *length);
}

AddJobOutcome addJob(const JobSettings& settings, std::string_view device, PictureSize maximum,
                     long long freeSpaceMb) {
  JobSettings s = settings;
  const auto sources = normalSources(s);
  if (s.Edit1.empty() || s.Edit2.empty() || emptyFrameRateBox(s) ||
      (s.modeDVD ? s.fich_vob.empty() : anyEmptyPath(sources)))
    return refused(std::move(s), Lang("Lang_EmptyField"));
  if (auto r = alignSizes(s, device, maximum)) return refused(settings, r->message);
  if (!s.modeDVD) {
    if (auto past = cutPastEndMessage(s)) return refused(std::move(s), *past);
    if (auto past = furtherSourcePastTheCut(s)) return refused(std::move(s), *past);
  }

  const double needed = jobEstimate(s, s.modeDVD ? 1 : sources.size()) * 1.1;
  if (static_cast<double>(freeSpaceMb) < needed)
    return refused(std::move(s), freeSpaceMessage(freeSpaceMb, needed));

  // A source without a duration (or a nonsense negative one) weighs 1000 s.
  if (s.Vidsize / 1000 <= 0) s.Vidsize = 1000000;
  TaskRecord record;
  if (auto r = recordOf(s, record)) return refused(settings, r->message);

  AddJobOutcome outcome;
  if (s.modeDVD) {
    record.dvd = true;
    record.nbVobs = s.nbVobs;
    record.source = s.fich_vob;
    record.destination = s.Edit2;
    outcome.taskLines.push_back(writeTaskLine(record));
    outcome.displayLines.push_back(displayLine(s.Edit1, s.Edit2));
  } else {
    const bool ownValues = s.sourceValues.size() == sources.size();
    for (size_t i = 0; i < sources.size(); ++i) {
      const auto& [source, destination] = sources[i];
      TaskRecord task = record;
      // Each further source keeps its own picture, length and rate: files
      // that differ must not all take the first one's size.
      if (i > 0 && ownValues) withOwnValues(s.sourceValues[i], device, maximum, task);
      task.source = source;
      task.destination = destination;
      outcome.taskLines.push_back(writeTaskLine(task));
      outcome.displayLines.push_back(displayLine(source, destination));
    }
  }
  s.ListBox5.clear();
  s.ListBox6.clear();
  s.sourceValues.clear();
  s.Edit1.clear();
  s.Edit2.clear();
  outcome.added = true;
  outcome.settings = std::move(s);
  return outcome;
}

AddJobOutcome previewJob(const JobSettings& settings, std::string_view device, PictureSize maximum,
                         long long sampleStartSeconds) {
  JobSettings s = settings;
  std::string source = s.modeDVD ? s.fich_vob + "_1.vob" : s.Edit1;
  std::string destination = s.modeDVD || s.ListBox6.empty() ? s.Edit2 : s.ListBox6.front();
  if (s.Edit1.empty() || (s.modeDVD && s.fich_vob.empty()) || destination.empty() ||
      emptyFrameRateBox(s))
    return refused(std::move(s), Lang("Lang_EmptyField"));
  if (auto r = alignSizes(s, device, maximum)) return refused(settings, r->message);

  TaskRecord record;
  if (auto r = recordOf(s, record)) return refused(settings, r->message);
  record.sizeWeight = 1000;
  record.cutStart = std::to_string(std::max(0LL, sampleStartSeconds));
  record.cutLength = "10";
  if (s.modeDVD) record.fourCC = "VOB";
  record.source = source;
  record.destination = destination;

  AddJobOutcome outcome;
  outcome.added = true;
  outcome.taskLines.push_back(writeTaskLine(record));
  outcome.displayLines.push_back(displayLine(source, destination));
  outcome.settings = std::move(s);
  return outcome;
}

}  // namespace velmora
