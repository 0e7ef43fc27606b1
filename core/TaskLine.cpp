/*
 * Turns an encoding job record into one comma-separated text line and back, and edits queue lines
 * as plain text. writeTaskLine escapes separators inside paths and subtitle options and puts a
 * space for empty text, so readTaskLine can split without looking at the content: at commas into
 * fields, then a group at its own separator. readSource runs first because it settles whether the
 * line has the DVD form, which fixes the number and positions of the options. The group readers
 * then fill the same record, and the first bad value ends the reading with an error. A value's
 * place in the writer's lists must match its position number in the reader.
 */
#include "core/TaskLine.h"

#include <climits>
#include <optional>

#include "core/Sarouk.h"
#include "core/Text.h"

namespace velmora {
namespace {

constexpr std::string_view kMinus = "_minus_";

// Whole numbers of a task line are non-negative decimal digits; nine digits at
// most keep every later computation inside int.
std::optional<int> parseCount(std::string_view text) {
  // The length counts, not the value: "0000000001" has ten digits and is refused. The largest
  // accepted number, 999999999, is below the int limit of 2147483647, so the cast loses nothing.
  if (!isDigits(text) || text.size() > 9) return std::nullopt;
  return static_cast<int>(*parseWholeNumber(text));
}

// Size weights are seconds; twelve digits keep their sum times 100 in range.
std::optional<long long> parseWeight(std::string_view text) {
  if (!isDigits(text) || text.size() > 12) return std::nullopt;
  return parseWholeNumber(text);
}

// A number means on when it is not zero; otherwise True/False in any case.
std::optional<bool> parseBoolean(std::string_view text) {
  // Any character other than "-" and "0" in a whole number is a digit from 1 to 9, so "-1" and
  // "10" are on while "0", "-0" and "000" are off.
  if (isWholeNumber(text)) return text.find_first_not_of("-0") != std::string_view::npos;
  if (equalsIgnoreCase(text, "True")) return true;
  if (equalsIgnoreCase(text, "False")) return false;
  return std::nullopt;
}

bool isAbsentOrDigits(std::string_view text) { return text == " " || isDigits(text); }

// "640:480" passes. "640:" fails because isDigits refuses empty text, and "1:2:3" fails because
// the part after the first colon, "2:3", is not all digits.
bool isCropText(std::string_view text) {
  if (text == " ") return true;
  size_t colon = text.find(':');
  return colon != std::string_view::npos && isDigits(text.substr(0, colon)) &&
         isDigits(text.substr(colon + 1));
}

bool isSampleRateText(std::string_view text) {
  return text == "Original" || text == "original frequency" || isDigits(text);
}

// Paths are never empty and never hold a NUL, which no program could receive.
bool isUsablePath(std::string_view path) {
  return !path.empty() && path.find('\0') == std::string_view::npos;
}

std::string quoted(std::string_view value) { return "\"" + std::string(value) + "\""; }

// Reads the values of one group, reporting errors with the group's name.
class GroupReader {
 public:
  // The reader keeps its own values, so a reference from text() stays valid as long as the reader
  // does.
  GroupReader(std::string group, std::vector<std::string> values)
      : group_(std::move(group)), values_(std::move(values)) {}

  // Positions start at 1, as in the error messages. The range is not checked here: the vector must
  // already have the expected size, which exactValues guarantees for the groups read below.
  const std::string& text(int position) const { return values_[position - 1]; }

  Error error(int position, std::string_view name, std::string_view problem) const {
    return fail("Task line, " + group_ + " position " + std::to_string(position) + " (" +
                std::string(name) + "): " + quoted(text(position)) + " " + std::string(problem));
  }

  // An empty result means success, and an Error means that `out` was left as it was. VELMORA_CHECK
  // depends on this convention, which boolean and form share.
  std::optional<Error> count(int position, std::string_view name, int& out) const {
    auto value = parseCount(text(position));
    if (!value) return error(position, name, "is not a whole number");
    out = *value;
    return std::nullopt;
  }

  std::optional<Error> boolean(int position, std::string_view name, bool& out) const {
    auto value = parseBoolean(text(position));
    if (!value) return error(position, name, "is not a boolean");
    out = *value;
    return std::nullopt;
  }

  // The caller works out `valid` beforehand. The text is stored as written, not converted, so
  // leading zeros such as "007" survive a read and a write.
  std::optional<Error> form(int position, std::string_view name, bool valid,
                            std::string& out) const {
    if (!valid) return error(position, name, "is not a value this system writes");
    out = text(position);
    return std::nullopt;
  }

 private:
  std::string group_;
  std::vector<std::string> values_;
};

// Splits `text` on every `sep`, requiring exactly `expected` non-empty values.
Result<std::vector<std::string>> exactValues(std::string_view text, char sep, size_t expected,
                                             std::string_view what) {
  // split keeps empty parts, so "a--b" gives three values with an empty one in the middle and is
  // refused, rather than moving later values up one position. A single space counts as a value.
  std::vector<std::string> values = split(text, sep);
  bool anyEmpty = false;
  for (const auto& v : values) anyEmpty = anyEmpty || v.empty();
  if (values.size() != expected || anyEmpty)
    return fail("Task line, " + std::string(what) + ": expected " + std::to_string(expected) +
                " non-empty values separated by \"" + std::string(1, sep) + "\", found " +
                quoted(text));
  return values;
}

// Removes the whole run of trailing CR and LF characters. Left in place, a "\r" would end up in
// the last field and fail its digit or form check.
std::string stripLineEnd(std::string_view line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  return std::string(line);
}

constexpr int kMostVobParts = 9;

// Leaves the enclosing function with the error when a GroupReader check reports one, so the order
// of the checks decides which bad value is named. `problem` lives only inside the if, so the macro
// can be used repeatedly in one function.
#define VELMORA_CHECK(expr) \
  if (auto problem = (expr)) return *problem

Status readSource(std::string_view field, TaskRecord& r) {
  // escapePath turns a ";" within a path into "_ptvirg_", so a ";" still present here belongs to
  // the DVD form. "3;0;/v/VTS_01" gives nbVobs 3, audioStream "0" and source "/v/VTS_01".
  if (Sar_CompteMots(field, ';') < 2) {
    r.dvd = false;
    r.source = unescapePath(field);
  } else {
    auto parts = exactValues(field, ';', 3, "DVD source field");
    if (!parts) return parts.takeError();
    GroupReader g("DVD source field", *parts);
    r.dvd = true;
    VELMORA_CHECK(g.count(1, "number of VOB files", r.nbVobs));
    // A title set's parts are numbered with one digit (VTS_nn_1 to VTS_nn_9);
    // a larger count is no title set, and a huge one would build a script
    // line of that many paths.
    if (r.nbVobs > kMostVobParts)
      return g.error(1, "number of VOB files", "is more parts than a title set holds");
    VELMORA_CHECK(g.form(2, "audio stream", isDigits(g.text(2)), r.audioStream));
    // Unescaping has to follow the split: a restored ";" would otherwise be taken for a separator
    // and change the number of values.
    r.source = unescapePath(g.text(3));
  }
  // isUsablePath refuses an empty path first, so front() has a character to read. The tests run on
  // the unescaped path, the form that is stored.
  if (!isUsablePath(r.source) || r.source.front() == '-')
    return fail("Task line, source: " + quoted(r.source) + " is not a usable path");
  return Status::success();
}

// Reads positions 1 to 6, which mean the same in both forms. The positions after them differ and
// belong to readNormalOptions and readDvdOptions.
Status readCommonOptions(const GroupReader& g, TaskRecord& r) {
  VELMORA_CHECK(g.count(1, "video quality", r.quality));
  VELMORA_CHECK(g.form(2, "sample rate", isSampleRateText(g.text(2)), r.sampleRate));
  VELMORA_CHECK(g.form(3, "audio bitrate", isDigits(g.text(3)), r.audioBitrate));
  // parseSubtitleOptions looks for a literal "-sub" or "-sid", which the line holds as
  // "_minus_sub" or "_minus_sid", so the text is unescaped first. The record keeps both the text
  // and its parsed form.
  r.subtitles = unescapeSubtitles(g.text(4));
  auto subtitle = parseSubtitleOptions(r.subtitles);
  if (!subtitle) return g.error(4, "subtitle options", "is " + subtitle.error());
  r.subtitle = *subtitle;
  const std::string& channels = g.text(5);
  VELMORA_CHECK(
      g.form(5, "audio channels", channels == "Stereo" || channels == "Mono", r.channels));
  // The weight has its own parser because it may have twelve digits, more than parseCount accepts.
  auto weight = parseWeight(g.text(6));
  if (!weight) return g.error(6, "size weight", "is not a whole number");
  r.sizeWeight = *weight;
  return Status::success();
}

Status readNormalOptions(const GroupReader& g, TaskRecord& r) {
  // Frame rate and FourCC are taken over without a check of their form; that they are not empty
  // was settled by exactValues.
  r.framerate = g.text(7);
  r.fourCC = g.text(8);
  VELMORA_CHECK(g.form(9, "audio stream", isDigits(g.text(9)), r.audioStream));
  VELMORA_CHECK(g.count(10, "volume", r.volume));
  VELMORA_CHECK(g.count(11, "saturation", r.saturation));
  VELMORA_CHECK(g.form(12, "crop", isCropText(g.text(12)), r.crop));
  VELMORA_CHECK(g.form(13, "cut start", isAbsentOrDigits(g.text(13)), r.cutStart));
  VELMORA_CHECK(g.form(14, "cut length", isAbsentOrDigits(g.text(14)), r.cutLength));
  // parseCount only tests the text here, limiting it to nine digits. The record keeps the digits
  // as written.
  VELMORA_CHECK(g.form(15, "contrast", parseCount(g.text(15)).has_value(), r.contrast));
  return Status::success();
}

// The DVD group has no frame rate, FourCC, audio stream or cut values, so volume is at position 7
// instead of 10. Those fields keep the record's defaults, except audioStream, which readSource has
// already set.
Status readDvdOptions(const GroupReader& g, TaskRecord& r) {
  VELMORA_CHECK(g.count(7, "volume", r.volume));
  VELMORA_CHECK(g.count(8, "saturation", r.saturation));
  VELMORA_CHECK(g.form(9, "crop", isCropText(g.text(9)), r.crop));
  VELMORA_CHECK(g.form(10, "contrast", parseCount(g.text(10)).has_value(), r.contrast));
  return Status::success();
}

Status readScale(std::string_view field, TaskRecord& r) {
  // Either letter case separates the sizes. "640x480x2" fails because "480x2" is not all digits,
  // and "x480" fails on its empty width.
  size_t x = field.find_first_of("xX");
  auto width = x == std::string_view::npos ? std::nullopt : parseCount(field.substr(0, x));
  auto height = x == std::string_view::npos ? std::nullopt : parseCount(field.substr(x + 1));
  if (!width || !height)
    return fail("Task line, scale size: " + quoted(field) + " is not of the form WxH");
  r.scaleWidth = *width;
  r.scaleHeight = *height;
  return Status::success();
}

Status readSwitches(std::string_view field, TaskRecord& r) {
  auto values = exactValues(field, ';', 14, "switch group");
  if (!values) return values.takeError();
  GroupReader g("switch group", *values);
  JobSwitches& s = r.switches;
  VELMORA_CHECK(g.count(1, "brightness", r.brightness));
  VELMORA_CHECK(g.boolean(2, "video copy", s.videoCopy));
  VELMORA_CHECK(g.boolean(3, "B-frames", s.bFrames));
  VELMORA_CHECK(g.boolean(4, "two-pass", s.twoPass));
  VELMORA_CHECK(g.boolean(5, "deinterlace", s.deinterlace));
  VELMORA_CHECK(g.boolean(6, "VHQ", s.vhq));
  VELMORA_CHECK(g.boolean(7, "forced frame rate", s.forcedFramerate));
  VELMORA_CHECK(g.boolean(8, "IVTC", s.ivtc));
  VELMORA_CHECK(g.boolean(9, "XviD", s.xvid));
  VELMORA_CHECK(g.boolean(10, "audio copy", s.audioCopy));
  VELMORA_CHECK(g.boolean(11, "no audio", s.noAudio));
  VELMORA_CHECK(g.boolean(12, "live effect", s.live));
  VELMORA_CHECK(g.boolean(13, "normalisation", s.normalize));
  const std::string& box = g.text(14);
  // An absent frame rate is the single space that plainValue writes, so it has to pass beside the
  // real numbers.
  VELMORA_CHECK(g.form(14, "frame rate", box == " " || isFrameRateText(box), r.framerateBox));
  return Status::success();
}

#undef VELMORA_CHECK

// Values written as they are must not carry a separator of the line.
std::string plainValue(std::string_view value) {
  // An empty value would make exactValues refuse the line when it is read back.
  if (value.empty()) return " ";
  std::string out(value);
  // The replacement cannot be undone: "a-b" is written as "a_b" and read back that way. Values
  // that must return unchanged need escapePath or escapeSubtitles instead.
  for (char& c : out)
    if (c == ',' || c == ';' || c == '-' || c == '\r' || c == '\n') c = '_';
  return out;
}

// The minus sign is harmless because switches are joined with ";". In the option group, which is
// joined with "-", "-1" would split into two values.
std::string flag(bool on) { return on ? "-1" : "0"; }

std::string joinValues(const std::vector<std::string>& values, char sep) {
  std::string out;
  for (size_t i = 0; i < values.size(); ++i) {
    if (i) out += sep;
    out += values[i];
  }
  return out;
}

// The first five fields of a line (up to its fifth comma).
std::string firstFiveFields(std::string_view line) {
  size_t pos = 0;
  for (int commas = 0; commas < 5; ++commas) {
    pos = line.find(',', pos);
    if (pos == std::string_view::npos) return std::string(line);
    // The first four commas are stepped over, but `pos` stays on the fifth, so the cut drops that
    // comma and what follows: "a,b,c,d,e,50" becomes "a,b,c,d,e". A line with fewer than five
    // commas is returned whole.
    if (commas < 4) ++pos;
  }
  return std::string(line.substr(0, pos));
}

}  // namespace

// None of the escape texts contains a character that another step replaces, so the steps do not
// disturb each other: "a,b;c" becomes "a_comma_b_ptvirg_c".
std::string escapePath(std::string_view path) {
  std::string out = replaceAll(path, ",", "_comma_");
  out = replaceAll(out, ";", "_ptvirg_");
  out = replaceAll(out, "\n", "_newline_");
  return replaceAll(out, "\r", "_return_");
}

std::string unescapePath(std::string_view text) {
  std::string out = replaceAll(text, "_comma_", ",");
  out = replaceAll(out, "_ptvirg_", ";");
  out = replaceAll(out, "_newline_", "\n");
  return replaceAll(out, "_return_", "\r");
}

// For example, ' -sub "/v/a,b.srt" ' becomes ' _minus_sub "/v/a_comma_b.srt" ', which has no "-"
// or "," left to split the line.
std::string escapeSubtitles(std::string_view options) {
  return escapePath(replaceAll(options, "-", kMinus));
}

std::string unescapeSubtitles(std::string_view text) {
  return unescapePath(replaceAll(text, kMinus, "-"));
}

bool isFrameRateText(std::string_view text) {
  size_t points = 0;
  size_t digits = 0;
  for (char c : text) {
    if (c == '.')
      ++points;
    else if (c >= '0' && c <= '9')
      ++digits;
    else
      return false;
  }
  // "25." passes too, since the point may stand at either end. Empty text and a lone "." fail for
  // lack of a digit.
  return digits > 0 && points <= 1;
}

Result<SubtitleOption> parseSubtitleOptions(std::string_view text) {
  constexpr std::string_view kSub = " -sub \"";
  constexpr std::string_view kIfo = " -ifo \"";
  constexpr std::string_view kIfoSid = "\" -sid ";
  constexpr std::string_view kSid = "-sid ";
  // The path stands between double quotes in the option text, so a quote inside it would make its
  // end ambiguous.
  auto usable = [](std::string_view path) {
    return isUsablePath(path) && path.find('"') == std::string_view::npos;
  };
  SubtitleOption option;
  if (text == " " || text.empty()) return option;
  // The length test keeps the prefix and the closing quote from sharing characters. ' -sub " ' has
  // 8 characters and matches both ends, but the path length below would be 8 - 7 - 2, which wraps
  // around in size_t.
  if (startsWith(text, kSub) && endsWith(text, "\" ") && text.size() > kSub.size() + 2) {
    option.kind = SubtitleKind::ExternalFile;
    option.path = text.substr(kSub.size(), text.size() - kSub.size() - 2);
    if (usable(option.path)) return option;
  } else if (startsWith(text, kSid) && endsWith(text, " ")) {
    option.kind = SubtitleKind::EmbeddedStream;
    // "-sid 3 " gives 7 - 5 - 1 = 1 character, "3". For "-sid " alone the length wraps to a huge
    // value, substr returns empty text and isDigits refuses it.
    option.stream = text.substr(kSid.size(), text.size() - kSid.size() - 1);
    if (isDigits(option.stream)) return option;
  } else if (startsWith(text, kIfo)) {
    size_t end = text.rfind(kIfoSid);
    // The marker begins with the path's closing quote. In ' -ifo " -sid 1' it is found at 6, on
    // the opening quote itself; requiring at least 7 rejects that.
    if (end != std::string_view::npos && end >= kIfo.size()) {
      option.kind = SubtitleKind::DvdTrack;
      option.path = text.substr(kIfo.size(), end - kIfo.size());
      option.stream = text.substr(end + kIfoSid.size());
      if (usable(option.path) && isDigits(option.stream)) return option;
    }
  }
  // A text that matches a form's beginning but has a bad path or stream number also ends here, and
  // the half-filled option is dropped.
  return fail("not a subtitle option form this system writes");
}

std::string writeTaskLine(const TaskRecord& r) {
  std::string source = escapePath(r.source);
  // In the DVD form the audio stream travels in the source field, which is why it is left out of
  // the option group below.
  if (r.dvd) source = std::to_string(r.nbVobs) + ";" + plainValue(r.audioStream) + ";" + source;

  std::vector<std::string> options = {
      std::to_string(r.quality),  plainValue(r.sampleRate),
      plainValue(r.audioBitrate), r.subtitles.empty() ? " " : escapeSubtitles(r.subtitles),
      plainValue(r.channels),     std::to_string(r.sizeWeight)};
  if (!r.dvd) {
    for (const std::string& v :
         {plainValue(r.framerate), plainValue(r.fourCC), plainValue(r.audioStream)})
      options.push_back(v);
  }
  // Numbers in this group must not be negative: their minus sign would act as a separator, and
  // readTaskLine would refuse the line.
  options.push_back(std::to_string(r.volume));
  options.push_back(std::to_string(r.saturation));
  options.push_back(plainValue(r.crop));
  if (!r.dvd) {
    options.push_back(plainValue(r.cutStart));
    options.push_back(plainValue(r.cutLength));
  }
  // Contrast comes last in both forms, making 6 + 3 + 3 + 2 + 1 = 15 values for a normal source
  // and 6 + 3 + 1 = 10 for a DVD.
  options.push_back(plainValue(r.contrast));

  const JobSwitches& s = r.switches;
  std::vector<std::string> switches = {std::to_string(r.brightness),
                                       flag(s.videoCopy),
                                       flag(s.bFrames),
                                       flag(s.twoPass),
                                       flag(s.deinterlace),
                                       flag(s.vhq),
                                       flag(s.forcedFramerate),
                                       flag(s.ivtc),
                                       flag(s.xvid),
                                       flag(s.audioCopy),
                                       flag(s.noAudio),
                                       flag(s.live),
                                       flag(s.normalize),
                                       plainValue(r.framerateBox)};

  std::string line = source + "," + escapePath(r.destination) + "," + joinValues(options, '-') +
                     "," + std::to_string(r.scaleWidth) + "x" + std::to_string(r.scaleHeight) +
                     "," + joinValues(switches, ';');
  if (r.percentage) line += "," + std::to_string(*r.percentage);
  return line;
}

Result<TaskRecord> readTaskLine(std::string_view rawLine) {
  const std::string line = stripLineEnd(rawLine);
  std::vector<std::string> fields = split(line, ',');
  bool anyEmpty = false;
  for (const auto& f : fields) anyEmpty = anyEmpty || f.empty();
  if ((fields.size() != 5 && fields.size() != 6) || anyEmpty)
    return fail("Task line: expected 5 or 6 non-empty comma-separated fields, found " +
                quoted(line));

  TaskRecord r;
  if (Status st = readSource(fields[0], r); !st) return st.takeError();
  r.destination = unescapePath(fields[1]);
  if (!isUsablePath(r.destination))
    return fail("Task line, destination: " + quoted(r.destination) + " is not a usable path");

  auto options = exactValues(fields[2], '-', r.dvd ? 10 : 15, "option group");
  if (!options) return options.takeError();
  GroupReader g("option group", *options);
  if (Status st = readCommonOptions(g, r); !st) return st.takeError();
  if (Status st = r.dvd ? readDvdOptions(g, r) : readNormalOptions(g, r); !st)
    return st.takeError();

  if (Status st = readScale(fields[3], r); !st) return st.takeError();
  if (Status st = readSwitches(fields[4], r); !st) return st.takeError();

  if (fields.size() == 6) {
    auto percentage = parseCount(fields[5]);
    if (!percentage)
      return fail("Task line, percentage field: " + quoted(fields[5]) + " is not a whole number");
    // parseCount has already refused a sign, so only the upper bound is left to test.
    if (*percentage > 100)
      return fail("Task line, percentage field: " + quoted(fields[5]) + " is above 100");
    r.percentage = *percentage;
  }
  return r;
}

// Works on the escaped text and checks nothing beyond the number of fields, so invalid values pass
// through for readTaskLine to report. With folder "/lists", the source "3;0;VTS_01" becomes
// "3;0;/lists/VTS_01".
std::string anchorTaskLinePaths(std::string_view line, std::string_view folder) {
  std::vector<std::string> fields = split(line, ',');
  if (fields.size() != 5 && fields.size() != 6) return std::string(line);
  // Escaping works character by character, so the escaped folder can be put
  // in front of the escaped path as it stands.
  const std::string prefix = escapePath(folder) + (endsWith(folder, "/") ? "" : "/");
  auto anchor = [&prefix](std::string& escaped) {
    if (!escaped.empty() && escaped.front() != '/') escaped = prefix + escaped;
  };
  if (Sar_CompteMots(fields[0], ';') >= 2) {
    std::vector<std::string> parts = split(fields[0], ';');
    // A source with some other number of parts is put back together unchanged, since its path
    // cannot be located.
    if (parts.size() == 3) anchor(parts[2]);
    fields[0] = joinValues(parts, ';');
  } else {
    anchor(fields[0]);
  }
  anchor(fields[1]);
  return joinValues(fields, ',');
}

std::string displayLine(std::string_view source, std::string_view destination) {
  return Sar_NomFichier(source) + "  ---->  " + Sar_NomFichier(destination);
}

Result<long long> taskSizeWeight(std::string_view line) {
  // The weight is the sixth option in both forms, so the source field need not be read. Dashes in
  // the subtitle options are escaped and do not shift the count.
  const std::string text = Sar_ExtraitMot(Sar_ExtraitMot(line, 3, ','), 6, '-');
  auto weight = parseWeight(text);
  if (!weight)
    return fail("Task line, option group position 6 (size weight): " + quoted(text) +
                " is not a whole number");
  return *weight;
}

// Takes two passes, because a share needs the total of all weights first. A bad weight is found in
// the first pass, before a line is built. An empty queue gives an empty list without reaching a
// division.
Result<std::vector<std::string>> applyPercentageFields(const std::vector<std::string>& queue) {
  // A long list of long sources sums past what "sum x 100" can hold in 64 bits
  // (a hundred thousand lines of twelve-digit weights); 128 bits cannot
  // overflow for any list that fits in memory.
  __extension__ using Wide = __int128;
  std::vector<long long> weights;
  Wide total = 0;
  for (size_t i = 0; i < queue.size(); ++i) {
    auto weight = taskSizeWeight(queue[i]);
    if (!weight) return fail("Task " + std::to_string(i + 1) + ": " + weight.error());
    weights.push_back(*weight);
    total += *weight;
  }
  std::vector<std::string> lines;
  Wide done = 0;
  const Wide n = static_cast<Wide>(queue.size());
  for (size_t i = 0; i < queue.size(); ++i) {
    // Weights 100, 200 and 100 give 10000 / 400 = 25, then 30000 / 400 = 75, then 100. Division
    // rounds down, so three equal weights give 33, 66 and 100, as do three zero weights.
    done += weights[i];
    // done never exceeds total, so the share stays within 0..100.
    int percent = static_cast<int>(total > 0 ? done * 100 / total : (Wide(i) + 1) * 100 / n);
    if (i + 1 == queue.size()) percent = 100;
    // The line end goes first: a five-field line is returned whole by firstFiveFields, and the
    // percentage would otherwise land after the line break. Cutting at the fifth comma drops an
    // earlier percentage, so the function can run again on its own output.
    lines.push_back(firstFiveFields(stripLineEnd(queue[i])) + "," + std::to_string(percent));
  }
  return lines;
}

}  // namespace velmora
