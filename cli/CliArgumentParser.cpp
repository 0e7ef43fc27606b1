/*
 * Turns the argument list into a CliRequest, or into one error text, by looking each option up in
 * a single table. A row of that table names the commands that accept the option and the function
 * that checks its value and stores it. parse walks the arguments once, in order, and leaves the
 * rules that need the whole line (file count, options that exclude each other) to checkFiles at
 * the end. The usage text is built from the same rows, so an option added to the table is both
 * accepted and listed.
 */
#include "cli/CliArgumentParser.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <vector>

#include "app/MainWindowControlTable.h"
#include "core/DeviceProfiles.h"
#include "core/QualityModel.h"
#include "core/TaskLine.h"
#include "core/Text.h"
#include "core/Version.h"
#include "platform/CharsetNames.h"

namespace velmora::cli {
namespace {

// One bit per command that takes options. A row's `commands` is an OR of these bits, and parse
// tests it against the bit of the command given.
enum CommandMask : unsigned { kIdentify = 1, kEncode = 2, kRun = 4, kRepair = 8 };

// The form decides how parse finds the value. A Flag refuses an equals sign, and a Value without
// one takes the next argument. A Switch never takes the next argument: in "--name off" the word
// "off" is read as a file name, so only "--name=off" turns it off.
enum class ValueForm {
  Flag,    // no value
  Switch,  // optional "=on" / "=off"
  Value,   // a value is required
};

// Holds references only, so it must not outlive the request and the directory it was made from.
// parse builds one for the length of its own call.
struct ParseContext {
  CliRequest& request;
  const std::string& currentDirectory;
};

using ApplyFunction = Status (*)(ParseContext&, const std::string&);

// One row of the table. A row of form Value needs a `valueName`, because usage and the "needs a
// value" error both append it to a string, where a null pointer is not allowed. The other forms
// may leave it null. `box` counts only when `apply` is null.
struct OptionSpec {
  const char* name;
  ValueForm form;
  const char* valueName;
  unsigned commands;
  const char* help;
  ApplyFunction apply;  // nothing for a check box's switch, which sets `box`
  OptionBox box = OptionBox::dxCheckbox1;
};

// ---- value checks ---------------------------------------------------------

Error badValue(const std::string& option, const std::string& value, const std::string& why) {
  return fail(option + ": '" + value + "' " + why);
}

// Both limits are inclusive. The cap of nine characters keeps the number at 999999999 or less,
// which fits an int, so it has to come before the conversion. It counts leading zeros too:
// "0000000005" is refused.
Result<int> wholeInRange(const std::string& option, const std::string& value, int min, int max) {
  if (!isDigits(value) || value.size() > 9) return badValue(option, value, "is not a whole number");
  const int number = static_cast<int>(*parseWholeNumber(value));
  if (number < min || number > max)
    return badValue(option, value,
                    "is outside " + std::to_string(min) + ".." + std::to_string(max));
  return number;
}

// The empty value means on because a switch given alone arrives here without a value; "--name="
// therefore means on as well.
Result<bool> onOff(const std::string& option, const std::string& value) {
  const std::string v = toLowerAscii(value);
  if (v.empty() || v == "on" || v == "yes" || v == "1" || v == "true") return true;
  if (v == "off" || v == "no" || v == "0" || v == "false") return false;
  return badValue(option, value, "is not on or off");
}

// Splits at the first x of either case: "320X240" gives 320 and 240. In "640x480x2" the second
// part is "480x2", which is not a number, so the value is refused. The errors of the two parts are
// dropped for one that quotes the whole value.
Result<SizeValue> pictureSize(const std::string& option, const std::string& value) {
  const auto x = toLowerAscii(value).find('x');
  if (x == std::string::npos) return badValue(option, value, "is not a size WIDTHxHEIGHT");
  auto width = wholeInRange(option, value.substr(0, x), 16, 4096);
  auto height = wholeInRange(option, value.substr(x + 1), 16, 4096);
  if (!width || !height)
    return badValue(option, value, "is not a size WIDTHxHEIGHT between 16x16 and 4096x4096");
  return SizeValue{*width, *height};
}

// stat follows links, so a link to a regular file passes. Folders, pipes and devices fail even
// when they can be read.
bool isReadableFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         ::access(path.c_str(), R_OK) == 0;
}

// Joins text only: "..", "." and links stay as written, and the path need not exist. An empty path
// stays empty instead of turning into the current directory. The endsWith test avoids a double
// slash when that directory is "/".
std::string absolutePath(const std::string& path, const std::string& currentDirectory) {
  if (path.empty() || path.front() == '/') return path;
  return currentDirectory + (endsWith(currentDirectory, "/") ? "" : "/") + path;
}

// ---- what each option sets ------------------------------------------------

Status setDevice(ParseContext& c, const std::string& value) {
  // Searches the whole device table, so devices that are understood but no longer offered are
  // accepted too.
  for (const DeviceProfile& profile : allDeviceProfiles()) {
    if (equalsIgnoreCase(profile.name, value)) {
      // Keeps the table's spelling and not the user's, so later comparisons by exact name still
      // match.
      c.request.device = std::string(profile.name);
      return Status::success();
    }
  }
  return badValue("--device", value,
                  "is not a device name; 'velmora-cli devices' lists them (quote names "
                  "with spaces)");
}

// The number is stored without looking at the device, which may be named later on the line or not
// at all.
Status setClass(ParseContext& c, const std::string& value) {
  auto n = wholeInRange("--class", value, 0, 2);
  if (!n) return n.takeError();
  c.request.archosScreen = *n;
  return Status::success();
}

// The English words are accepted as aliases, but the request holds only "Normal", "Droite" or
// "Gauche": "right" is stored as "Droite".
Status setOrientation(ParseContext& c, const std::string& value) {
  const std::string v = toLowerAscii(value);
  if (v == "normal")
    c.request.orientation = "Normal";
  else if (v == "droite" || v == "right")
    c.request.orientation = "Droite";
  else if (v == "gauche" || v == "left")
    c.request.orientation = "Gauche";
  else
    return badValue("--orientation", value, "is not Normal, Droite (right) or Gauche (left)");
  return Status::success();
}

// Checks only that the file can be read; its contents are not looked at during parsing.
Status setSettings(ParseContext& c, const std::string& value) {
  const std::string path = absolutePath(value, c.currentDirectory);
  if (!isReadableFile(path)) return badValue("--settings", value, "is not a readable file");
  c.request.settingsFile = path;
  return Status::success();
}

Status setOutput(ParseContext& c, const std::string& value) {
  if (value.empty()) return badValue("--output", value, "is empty");
  // The container step names its file after the ".avi" of the output; a
  // folder is accepted too (one output per source inside it).
  const std::string path = absolutePath(value, c.currentDirectory);
  struct stat info {};
  // A path that does not exist yet is not a folder, so it must end in .avi: "--output out" passes
  // only if the folder "out" is already there. An existing folder is accepted whatever its name.
  const bool folder = ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
  if (!folder && !endsWith(toLowerAscii(value), ".avi"))
    return badValue("--output", value, "must be a folder or a file name ending in .avi");
  c.request.output = absolutePath(value, c.currentDirectory);
  return Status::success();
}

// The member pointer is a template argument, so each use yields a plain function that fits
// ApplyFunction. The value is ignored, since parse refuses one for a Flag.
template <bool CliRequest::*Field>
Status setFlag(ParseContext& c, const std::string&) {
  c.request.*Field = true;
  return Status::success();
}

// Takes the option's name as a third parameter for its error text, so it does not fit
// ApplyFunction itself; the small functions below supply the name and the limits. The field is
// left as it was when the value is refused.
template <std::optional<int> CliRequest::*Field, int Min, int Max>
Status setNumber(ParseContext& c, const std::string& value, const char* option) {
  auto n = wholeInRange(option, value, Min, Max);
  if (!n) return n.takeError();
  c.request.*Field = *n;
  return Status::success();
}

// The slider values the window offers; the device may narrow the video range.
Status setVideoQuality(ParseContext& c, const std::string& v) {
  // The name comes from the same control table as the option's row in kLeadingOptions, so the
  // error names the option exactly as the user has to type it.
  return setNumber<&CliRequest::videoQuality, 0, 999>(c, v, controlOf(Slider::ScrollBar1).option);
}
Status setAudioQuality(ParseContext& c, const std::string& v) {
  return setNumber<&CliRequest::audioQuality, 1, 9>(c, v, controlOf(Slider::ScrollBar4).option);
}
Status setVolume(ParseContext& c, const std::string& v) {
  return setNumber<&CliRequest::volume, 0, 360>(c, v, controlOf(Slider::ScrollBar5).option);
}
Status setBrightness(ParseContext& c, const std::string& v) {
  return setNumber<&CliRequest::brightness, 0, 80>(c, v, controlOf(Slider::ScrollBar2).option);
}
Status setContrast(ParseContext& c, const std::string& v) {
  return setNumber<&CliRequest::contrast, 0, 60>(c, v, controlOf(Slider::ScrollBar7).option);
}
Status setSaturation(ParseContext& c, const std::string& v) {
  return setNumber<&CliRequest::saturation, 0, 72>(c, v, controlOf(Slider::ScrollBar6).option);
}
// Whole seconds only: a form such as "1:30" is refused. Zero is a valid start, while the length
// below must be at least 1.
Status setCutStart(ParseContext& c, const std::string& v) {
  return setNumber<&CliRequest::cutStart, 0, 99'999'999>(c, v, "--start");
}
Status setCutLength(ParseContext& c, const std::string& v) {
  return setNumber<&CliRequest::cutLength, 1, 99'999'999>(c, v, "--length");
}
Status setAudioStream(ParseContext& c, const std::string& v) {
  return setNumber<&CliRequest::audioStream, 0, 99'999>(c, v, "--aid");
}
// Zero is refused here. CliApp::run passes the number on through the environment, and without this
// option it leaves that variable alone.
Status setCores(ParseContext& c, const std::string& v) {
  return setNumber<&CliRequest::cores, 1, 4096>(c, v, "--cores");
}
// The clash with --sub is not tested here, because the other option may still follow; checkFiles
// tests it once the line is read.
Status setSubtitleStream(ParseContext& c, const std::string& v) {
  return setNumber<&CliRequest::subtitleStream, 0, 99>(c, v, "--sid");
}

// Compares the value with the text shown for each slider position and stores the position, not the
// rate in hertz.
Status setSampleRate(ParseContext& c, const std::string& value) {
  for (int position = 0; position <= 7; ++position) {
    if (equalsIgnoreCase(sampleRateDisplay(position).text, value)) {
      c.request.sampleRatePosition = position;
      return Status::success();
    }
  }
  return badValue("--sample-rate", value,
                  "is not Original, 48000, 44100, 32000, 24000, 22050, 16000 or 11025");
}

// The stored position runs against the bitrate: 256 gives 0, 128 gives (256 - 128) / 4 = 32, and
// 16 gives 60. The test for a multiple of 4 keeps the division exact, so that 130 is refused and
// not silently rounded to a neighbouring step.
Status setAudioBitrate(ParseContext& c, const std::string& value) {
  auto kbps = wholeInRange("--audio-bitrate", value, 16, 256);
  if (!kbps) return kbps.takeError();
  if (*kbps % 4 != 0) return badValue("--audio-bitrate", value, "is not a multiple of 4 kbit/s");
  c.request.audioBitratePosition = (256 - *kbps) / 4;
  return Status::success();
}

// Case is ignored on input, but the request holds exactly "Stereo" or "Mono".
Status setChannels(ParseContext& c, const std::string& value) {
  if (equalsIgnoreCase(value, "stereo"))
    c.request.channels = "Stereo";
  else if (equalsIgnoreCase(value, "mono"))
    c.request.channels = "Mono";
  else
    return badValue("--channels", value, "is not Stereo or Mono");
  return Status::success();
}

// "off" is more than an absent rate: it drops a rate given earlier on the line and also records
// the check box as switched off. A rate fills only `fps` and adds no switch entry.
Status setFps(ParseContext& c, const std::string& value) {
  if (equalsIgnoreCase(value, "off")) {
    c.request.fps.reset();
    c.request.switches.push_back(
        {OptionBox::dxCheckbox2, false, controlOf(OptionBox::dxCheckbox2).option});
    return Status::success();
  }
  // The frame-rate box takes at most 8 characters: digits and one point.
  if (!isFrameRateText(value) || value.size() > 8 || std::strtod(value.c_str(), nullptr) <= 0)
    return badValue("--fps", value, "is not a frame rate such as 25 or 23.976");
  // Kept as the text that was typed, so 23.976 is passed on without a detour through floating
  // point.
  c.request.fps = value;
  return Status::success();
}

Status setSize(ParseContext& c, const std::string& value) {
  auto size = pictureSize("--size", value);
  if (!size) return size.takeError();
  c.request.size = *size;
  return Status::success();
}

// Only the form and the 16..4096 limits are checked. --size and --scale may come in either order,
// so neither is compared with the other here.
Status setScale(ParseContext& c, const std::string& value) {
  auto size = pictureSize("--scale", value);
  if (!size) return size.takeError();
  c.request.scale = *size;
  return Status::success();
}

Status setSubtitleFile(ParseContext& c, const std::string& value) {
  // The tests below use the full path and not only the typed value, so a double quote in the
  // current directory's name is refused too.
  const std::string path = absolutePath(value, c.currentDirectory);
  if (!isReadableFile(path)) return badValue("--sub", value, "is not a readable file");
  // The encoder option holds the path between double quotes.
  if (path.find_first_of("\"\r\n") != std::string::npos)
    return badValue("--sub", value, "holds a double quote or a line break");
  c.request.subtitleFile = path;
  return Status::success();
}

// The form is tested first, so encoderKnowsCharset sees only names of 1 to 32 letters, digits,
// dots, underscores and hyphens.
Status setSubtitleEncoding(ParseContext& c, const std::string& value) {
  const bool name =
      !value.empty() && value.size() <= 32 && std::all_of(value.begin(), value.end(), [](char ch) {
        // The cast matters: isalnum is undefined for a negative char, which a byte above 127 is
        // where char is signed.
        return std::isalnum(static_cast<unsigned char>(ch)) || ch == '.' || ch == '_' || ch == '-';
      });
  if (!name) return badValue("--sub-encoding", value, "is not a character set name such as cp1251");
  // The encoder would take an unknown name and draw the text's bytes as
  // they are.
  if (!encoderKnowsCharset(value))
    return badValue("--sub-encoding", value,
                    "is not a character set the encoder knows (such as cp1251, latin1, utf8)");
  c.request.subtitleEncoding = value;
  return Status::success();
}

// Run takes the device settings too: they are outside the task lines and
// apply to every task of the list.
constexpr unsigned kSetup = kIdentify | kEncode | kRun;

// The options before the check boxes' and after them, in the order of the
// usage text; the check boxes' options come from the control table.
const std::array<OptionSpec, 20> kLeadingOptions = {{
    {"--device", ValueForm::Value, "NAME", kSetup | kRepair,
     "target device, e.g. PDA, \"Archos AV400/PMA400 series\" (see 'devices')", setDevice},
    {"--class", ValueForm::Value, "0|1|2", kSetup,
     "resolution class of an Archos-type device: 0 medium, 1 high, 2 very high", setClass},
    {"--orientation", ValueForm::Value, "Normal|Droite|Gauche", kSetup,
     "picture turned for a PDA-type device (Droite = right, Gauche = left)", setOrientation},
    {"--settings", ValueForm::Value, "FILE.vlms", kSetup,
     "apply a settings file first, as loading it in the window does", setSettings},
    {"--output", ValueForm::Value, "PATH", kEncode,
     "output file (several sources: its folder gets one file per source)", setOutput},
    {"--overwrite", ValueForm::Flag, nullptr, kEncode | kRun | kRepair,
     "replace an output file that exists (once the new one has passed its check)",
     setFlag<&CliRequest::overwrite>},
    {"--use-detected-subtitles", ValueForm::Flag, nullptr, kEncode,
     "burn in the subtitle file found beside the source (clip.srt ...)",
     setFlag<&CliRequest::useDetectedSubtitles>},
    {"--preview", ValueForm::Flag, nullptr, kEncode, "encode the ten-second sample only",
     setFlag<&CliRequest::preview>},
    {"--dry-run", ValueForm::Flag, nullptr, kEncode,
     "print the task lines and the first task's script; run nothing", setFlag<&CliRequest::dryRun>},
    {"--log", ValueForm::Flag, nullptr, kEncode | kRun | kRepair,
     "print the whole log report at the end, not only its summary", setFlag<&CliRequest::log>},
    {"--cores", ValueForm::Value, "N", kEncode | kRun,
     "cores one encode may use at once (default: the cores setting, else all)", setCores},
    {controlOf(Slider::ScrollBar1).option, ValueForm::Value, "N", kEncode,
     "video quality slider: N x 14 + 80 kbit/s (range per device)", setVideoQuality},
    {controlOf(Slider::ScrollBar4).option, ValueForm::Value, "1..9", kEncode,
     "audio quality preset (sets sample rate, bitrate, channels)", setAudioQuality},
    {controlOf(Slider::ScrollBar9).option, ValueForm::Value, "Original|HZ", kEncode,
     "audio sample rate: Original, 48000, 44100, 32000, 24000, 22050, 16000, 11025", setSampleRate},
    {controlOf(Slider::ScrollBar8).option, ValueForm::Value, "KBPS", kEncode,
     "audio bitrate, 16..256, multiple of 4", setAudioBitrate},
    {controlOf(Slider::ScrollBar3).option, ValueForm::Value, "Stereo|Mono", kEncode,
     "audio channels", setChannels},
    {controlOf(Slider::ScrollBar5).option, ValueForm::Value, "0..360", kEncode,
     "volume boost slider", setVolume},
    {controlOf(Slider::ScrollBar2).option, ValueForm::Value, "0..80", kEncode, "brightness slider",
     setBrightness},
    {controlOf(Slider::ScrollBar7).option, ValueForm::Value, "0..60", kEncode, "contrast slider",
     setContrast},
    {controlOf(Slider::ScrollBar6).option, ValueForm::Value, "0..72", kEncode,
     "saturation slider (36 neutral)", setSaturation},
}};

// The size in the type must equal the number of rows, here and in kLeadingOptions. Too many rows
// do not compile, but a size set too large compiles and leaves rows with a null name, which
// findOption and usage cannot read.
const std::array<OptionSpec, 8> kTrailingOptions = {{
    {"--size", ValueForm::Value, "WxH", kEncode, "output picture size", setSize},
    {"--scale", ValueForm::Value, "WxH", kEncode,
     "scale to this size, then crop to --size (at least the output size)", setScale},
    {"--start", ValueForm::Value, "SECONDS", kEncode, "cut: start of the part to keep",
     setCutStart},
    {"--length", ValueForm::Value, "SECONDS", kEncode, "cut: length of the part to keep",
     setCutLength},
    {"--aid", ValueForm::Value, "N", kEncode, "audio stream id (as 'identify' lists them)",
     setAudioStream},
    {"--sub", ValueForm::Value, "FILE", kEncode, "subtitle file to burn in", setSubtitleFile},
    {"--sid", ValueForm::Value, "N", kEncode,
     "embedded subtitle stream (or DVD subtitle track) to burn in, from 0", setSubtitleStream},
    {"--sub-encoding", ValueForm::Value, "NAME", kEncode | kRun,
     "character set of subtitle files that are not UTF-8 (cp1251, latin2 ...; default: "
     "detected)",
     setSubtitleEncoding},
}};

// A check box set with a value rather than on or off.
struct ValueCheckBox {
  OptionBox box;
  const char* valueName;
  ApplyFunction apply;
};
// A check box whose control says its option takes a value needs a row here. Without one,
// checkBoxOption falls through and makes it a plain on/off switch.
constexpr ValueCheckBox kValueCheckBoxes[] = {{OptionBox::dxCheckbox2, "RATE|off", setFps}};

// Builds the table row for one check box. A valued box gets its own apply function, and its `box`
// field keeps the default, which is not read. Any other box gets no apply function, which is how
// parse knows to record a switch for `box`. Both kinds are accepted by encode only.
OptionSpec checkBoxOption(const CheckBoxControl& control) {
  if (control.optionTakesValue)
    for (const ValueCheckBox& valued : kValueCheckBoxes)
      if (valued.box == control.box)
        return {control.option, ValueForm::Value, valued.valueName,
                kEncode,        control.meaning,  valued.apply};
  return {control.option,  ValueForm::Switch, nullptr,    kEncode,
          control.meaning, nullptr,           control.box};
}

// Built on the first call and not changed afterwards, so the pointers findOption hands out stay
// valid. The order of the three inserts is the order of the usage text.
const std::vector<OptionSpec>& allOptions() {
  static const std::vector<OptionSpec> options = [] {
    std::vector<OptionSpec> all(kLeadingOptions.begin(), kLeadingOptions.end());
    for (const CheckBoxControl& control : kCheckBoxControls) all.push_back(checkBoxOption(control));
    all.insert(all.end(), kTrailingOptions.begin(), kTrailingOptions.end());
    return all;
  }();
  return options;
}

// The name must match in full and in case; shortened names are not found. Gives null for an
// unknown name, and the first row should a name occur twice.
const OptionSpec* findOption(const std::string& name) {
  for (const OptionSpec& spec : allOptions())
    if (name == spec.name) return &spec;
  return nullptr;
}

struct CommandName {
  const char* name;
  CliCommand command;
  unsigned mask;
};

// A mask of 0 shares no bit with any row, so the commands that have it refuse every known option
// as not applying to them.
constexpr std::array<CommandName, 8> kCommands = {{
    {"identify", CliCommand::Identify, kIdentify},
    {"encode", CliCommand::Encode, kEncode},
    {"run", CliCommand::Run, kRun},
    {"repair", CliCommand::Repair, kRepair},
    {"devices", CliCommand::Devices, 0},
    {"help", CliCommand::Help, 0},
    {"--help", CliCommand::Help, 0},
    {"--version", CliCommand::Version, 0},
}};

// How many files each command takes: {at least, at most (-1 = any)}.
std::pair<int, int> fileCount(CliCommand command) {
  switch (command) {
    case CliCommand::Identify:
    case CliCommand::Run:
    case CliCommand::Repair:
      return {1, 1};
    case CliCommand::Encode:
      return {1, -1};
    // devices, help and version take no files, so checkFiles refuses one given to them.
    default:
      return {0, 0};
  }
}

}  // namespace

// The directory has to be absolute itself, as relative names are simply appended to it.
CliArgumentParser::CliArgumentParser(std::string currentDirectory)
    : currentDirectory_(std::move(currentDirectory)) {}

std::string CliArgumentParser::absolute(const std::string& path) const {
  return absolutePath(path, currentDirectory_);
}

// The first argument must be the command; options and files may then follow in any mix. Each
// option is checked and stored as it is met, so the first bad one ends the parse and the
// half-filled request is dropped. A repeated --device keeps the last value, while switches are
// appended one after the other.
Result<CliRequest> CliArgumentParser::parse(const std::vector<std::string>& args) const {
  CliRequest request;
  if (args.empty()) return request;  // help
  const CommandName* command = nullptr;
  for (const CommandName& known : kCommands)
    if (args[0] == known.name) command = &known;
  if (!command)
    return fail("unknown command '" + args[0] +
                "'; the commands are identify, encode, run, repair, devices and help");
  request.command = command->command;

  ParseContext context{request, currentDirectory_};
  bool optionsEnded = false;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Only a leading "--" marks an option, so "-" and "-x" are taken as file names. After a bare
    // "--" even "--x.avi" is a file.
    if (optionsEnded || arg.size() < 2 || arg.compare(0, 2, "--") != 0) {
      if (arg.empty()) return fail("an empty file name was given");
      request.files.push_back(absolute(arg));
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    // Splits at the first equals sign only, so a value may hold more of them: "--sub=a=b.srt"
    // gives the value "a=b.srt". Without one, `equals` is npos and substr returns the whole
    // argument.
    const auto equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    const OptionSpec* spec = findOption(name);
    if (!spec) return fail("unknown option '" + name + "'; see 'velmora-cli help'");
    if ((spec->commands & command->mask) == 0)
      return fail(name + " does not apply to '" + command->name + "'");
    std::string value;
    if (equals != std::string::npos) {
      // The sign alone is enough to refuse a Flag, so "--log=" fails as well.
      if (spec->form == ValueForm::Flag) return fail(name + " takes no value");
      value = arg.substr(equals + 1);
    } else if (spec->form == ValueForm::Value) {
      if (i + 1 >= args.size()) return fail(name + " needs a value (" + spec->valueName + ")");
      // Takes the next argument whatever it looks like: "--device --log" uses "--log" as the
      // device name. Moving `i` on keeps the loop from reading the value again as a file.
      value = args[++i];
    }
    // No apply function means a check box switch. Given alone, it reaches onOff with an empty
    // value, which means on.
    if (!spec->apply) {
      auto on = onOff(name, value);
      if (!on) return on.takeError();
      request.switches.push_back({spec->box, *on, name});
    } else if (Status applied = spec->apply(context, value); !applied) {
      return applied.takeError();
    }
  }
  // Has to wait until the loop is done, since it judges files and pairs of options that may stand
  // anywhere on the line.
  if (Status files = checkFiles(request); !files) return files.takeError();
  return request;
}

// Stops at the first problem: the number of files, then each file in the order given, then options
// that exclude each other.
Status CliArgumentParser::checkFiles(const CliRequest& request) const {
  const auto [least, most] = fileCount(request.command);
  const int given = static_cast<int>(request.files.size());
  if (given < least) return fail("no file given; see 'velmora-cli help'");
  // A negative `most` means no upper limit, as for encode.
  if (most >= 0 && given > most)
    return fail(most == 0 ? "this command takes no file" : "this command takes one file only");
  for (const std::string& file : request.files) {
    struct stat info {};
    // Tested before isReadableFile, which refuses folders too, so that a folder gets the more
    // helpful message.
    if (::stat(file.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
      return fail("'" + file + "' is a folder; give the video files in it");
    if (isReadableFile(file)) continue;
    // stat is called again because the calls inside isReadableFile may have changed errno; the
    // value tested here must come from this call. A file that exists but may not be read passes
    // stat and gets the general message below.
    if (::stat(file.c_str(), &info) != 0 && errno == ENAMETOOLONG)
      return fail("'" + file + "': the name is too long for the file system");
    return fail("'" + file + "': no such readable file");
  }
  if (request.subtitleFile && request.subtitleStream)
    return fail("--sub and --sid cannot be used together");
  if (request.dryRun && request.preview) return fail("--dry-run and --preview cannot be combined");
  return Status::success();
}

// The command lines at the top are written by hand, so a new command has to be added there as well
// as to kCommands. The option lines come from the table.
std::string CliArgumentParser::usage() {
  std::string text = versionText() +
                     "\n\nUsage:\n"
                     "  velmora-cli identify [--device NAME] [--class N] FILE\n"
                     "  velmora-cli encode [options] FILE...     (several files, or one VOB "
                     "of a DVD title set)\n"
                     "  velmora-cli run [--device NAME] [--log] LIST.vlm\n"
                     "  velmora-cli repair [--device NAME] [--log] FILE.avi\n"
                     "  velmora-cli devices\n"
                     "\nOptions (switches take =on or =off; alone they mean on):\n";
  for (const OptionSpec& spec : allOptions()) {
    std::string left = std::string("  ") + spec.name;
    if (spec.form == ValueForm::Value) left += std::string(" ") + spec.valueName;
    if (spec.form == ValueForm::Switch) left += "[=off]";
    // Help texts start at column 30. "  --log" has 7 characters and is padded to 30; "
    // --orientation Normal|Droite|Gauche" has 36, so it gets two spaces instead. Without this
    // test, resize would cut the longer ones off.
    if (left.size() < 30)
      left.resize(30, ' ');
    else
      left += "  ";
    text += left + spec.help + "\n";
  }
  text +=
      "\nExit status: 0 every task ended and its output passed its check; 1 the run failed; 2 bad "
      "command line or value;\n3 another run is active; 130 stopped by Ctrl-C.\n";
  return text;
}

}  // namespace velmora::cli
