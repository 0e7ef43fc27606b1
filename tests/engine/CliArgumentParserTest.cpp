// The command line of velmora-cli: every option's value is checked for its
// form before anything runs, and the error names the option and the value.

#include "cli/CliArgumentParser.h"

#include <gtest/gtest.h>

#include "app/MainWindowControlTable.h"
#include "tests/support/TestEnvironment.h"

namespace velmora::cli {
namespace {

using Args = std::vector<std::string>;

// Each test gets a new folder, which the parser takes as the base for relative paths. No parser or
// request is carried from one command line to the next.
class CliArgumentParserTest : public ::testing::Test {
 protected:
  // The parser checks that the files it is given can be read, so they must exist before the first
  // parse. Without subs.srt, the case that joins --sub and --sid could stop at the missing file
  // instead of reaching the conflict.
  void SetUp() override {
    dir = test::makeTempDir("cli");
    clip = dir + "/clip.mpg";
    test::writeFile(clip, "x");
    test::writeFile(dir + "/subs.srt", "1\n");
    test::writeFile(dir + "/preset.vlms", "[Options]\n");
  }

  // Returns the raw result, error included, for tests that expect a refusal.
  Result<CliRequest> parse(Args args) const { return CliArgumentParser(dir).parse(args); }

  // For command lines that must be accepted. A failure is reported with EXPECT because ASSERT
  // cannot be used in a function that returns a value; an empty request is then returned, so a
  // failed result is not dereferenced and the test can go on.
  CliRequest parsed(Args args) const {
    auto request = parse(args);
    EXPECT_TRUE(request.ok()) << request.error();
    return request.ok() ? *request : CliRequest{};
  }

  std::string dir;
  std::string clip;
};

TEST_F(CliArgumentParserTest, CommandsAndTheirFiles) {
  // An empty command line counts as a request for help, not as an error.
  EXPECT_EQ(parsed({}).command, CliCommand::Help);
  EXPECT_EQ(parsed({"--help"}).command, CliCommand::Help);
  EXPECT_EQ(parsed({"--version"}).command, CliCommand::Version);
  EXPECT_EQ(parsed({"devices"}).command, CliCommand::Devices);

  const CliRequest identify = parsed({"identify", "clip.mpg"});
  EXPECT_EQ(identify.command, CliCommand::Identify);
  EXPECT_EQ(identify.files, Args{clip}) << "relative paths are made absolute";

  // Several sources, and a name that looks like an option after "--".
  test::writeFile(dir + "/--odd.mpg", "x");
  // What follows "--" is taken as a file even when it starts with dashes. It is then resolved
  // against dir like other relative names, which is why the file had to be written first.
  const CliRequest encode = parsed({"encode", clip, "--", "--odd.mpg"});
  // The extra parentheses stop the preprocessor from splitting the macro's arguments at the comma
  // inside the braces.
  EXPECT_EQ(encode.files, (Args{clip, dir + "/--odd.mpg"}));
}

TEST_F(CliArgumentParserTest, ValuesAreTakenInBothSpellings) {
  // A value may be the next word or follow an equals sign. Both forms are mixed in one command
  // line, so an option that consumed one word too many or too few would upset the options after
  // it.
  const CliRequest r = parsed({"encode",
                               "--device",
                               "archos av400/pma400 series",
                               "--class=2",
                               "--orientation",
                               "right",
                               "--output",
                               "out.avi",
                               "--fps=23.976",
                               "--size",
                               "320x240",
                               "--scale=352X288",
                               "--start",
                               "5",
                               "--length=10",
                               "--aid",
                               "128",
                               "--sid",
                               "1",
                               "--audio-bitrate",
                               "128",
                               "--sample-rate",
                               "44100",
                               "--channels",
                               "mono",
                               clip});
  EXPECT_EQ(r.device, "Archos AV400/PMA400 series") << "the table's spelling is kept";
  EXPECT_EQ(r.archosScreen, 2);
  // The request holds the stored word, not the typed one: "right" becomes "Droite".
  EXPECT_EQ(r.orientation, "Droite");
  EXPECT_EQ(r.output, dir + "/out.avi");
  EXPECT_EQ(r.fps, "23.976");
  // Asserted rather than expected, because the next lines dereference both optionals.
  ASSERT_TRUE(r.size && r.scale);
  EXPECT_EQ(r.size->width, 320);
  // The size was typed as 352X288, so this also shows that a capital X separates width and height.
  EXPECT_EQ(r.scale->height, 288);
  EXPECT_EQ(r.cutStart, 5);
  EXPECT_EQ(r.cutLength, 10);
  EXPECT_EQ(r.audioStream, 128);
  EXPECT_EQ(r.subtitleStream, 1);
  EXPECT_EQ(r.audioBitratePosition, 32);  // 256 - 32 x 4 = 128 kbit/s
  // This is a position, not a frequency: 44100 gives 2.
  EXPECT_EQ(r.sampleRatePosition, 2);
  EXPECT_EQ(r.channels, "Mono");
}

TEST_F(CliArgumentParserTest, SwitchesKeepTheirOrderAndTheirName) {
  const CliRequest r =
      parsed({"encode", "--two-pass", "--vhq=off", "--no-audio=yes", "--fps", "off", clip});
  // The fourth switch comes from "--fps off", which turns dxCheckbox2 off and leaves fps empty,
  // whereas a rate such as 23.976 fills fps. The count is asserted because the lines below index
  // the list.
  ASSERT_EQ(r.switches.size(), 4u);
  EXPECT_EQ(r.switches[0].box, OptionBox::dxCheckbox1);
  EXPECT_TRUE(r.switches[0].on);
  EXPECT_EQ(r.switches[0].option, "--two-pass");
  EXPECT_EQ(r.switches[1].box, OptionBox::dxCheckbox9);
  EXPECT_FALSE(r.switches[1].on);
  // Given as --no-audio=yes, so "yes" is accepted as a word for on.
  EXPECT_EQ(r.switches[2].box, OptionBox::dxCheckbox3);
  EXPECT_TRUE(r.switches[2].on);
  EXPECT_EQ(r.switches[3].box, OptionBox::dxCheckbox2);
  EXPECT_FALSE(r.switches[3].on);
  EXPECT_FALSE(r.fps);
}

// One command line that must be refused, with the text its error has to contain.
struct BadCase {
  Args args;
  const char* expected;  // part of the message
};

TEST_F(CliArgumentParserTest, BadValuesAreClearErrors) {
  // "C" and "L" stand for the clip's path and are replaced before parsing, since the table cannot
  // know the folder made for the test. Several range cases lie just one step outside, such as 361
  // for 0..360, 81 for 0..80 and 0 for 1..9, so a limit widened by one is noticed.
  const BadCase cases[] = {
      {{"convert", "x"}, "unknown command 'convert'"},
      {{"encode", "--speed", "9", "C"}, "unknown option '--speed'"},
      {{"encode", "--device", "Zune", "C"}, "--device: 'Zune' is not a device name"},
      {{"encode", "--device"}, "--device needs a value (NAME)"},
      {{"encode", "--class", "3", "C"}, "--class: '3' is outside 0..2"},
      {{"encode", "--orientation", "up", "C"}, "--orientation: 'up' is not Normal"},
      {{"encode", "--video-quality", "-4", "C"}, "--video-quality: '-4' is not a whole number"},
      {{"encode", "--video-quality", "12abc", "C"}, "is not a whole number"},
      {{"encode", "--audio-quality", "0", "C"}, "--audio-quality: '0' is outside 1..9"},
      {{"encode", "--volume", "361", "C"}, "--volume: '361' is outside 0..360"},
      {{"encode", "--brightness", "81", "C"}, "outside 0..80"},
      {{"encode", "--contrast", "61", "C"}, "outside 0..60"},
      {{"encode", "--saturation", "73", "C"}, "outside 0..72"},
      {{"encode", "--sample-rate", "44000", "C"}, "--sample-rate: '44000' is not Original"},
      {{"encode", "--audio-bitrate", "130", "C"}, "is not a multiple of 4"},
      {{"encode", "--audio-bitrate", "300", "C"}, "outside 16..256"},
      {{"encode", "--channels", "5.1", "C"}, "is not Stereo or Mono"},
      {{"encode", "--fps", "25,0", "C"}, "--fps: '25,0' is not a frame rate"},
      {{"encode", "--fps", "0", "C"}, "is not a frame rate"},
      {{"encode", "--fps", "123456789", "C"}, "is not a frame rate"},
      {{"encode", "--two-pass=maybe", "C"}, "--two-pass: 'maybe' is not on or off"},
      {{"encode", "--overwrite=yes", "C"}, "--overwrite takes no value"},
      {{"encode", "--size", "320", "C"}, "--size: '320' is not a size"},
      {{"encode", "--size", "8x8", "C"}, "between 16x16 and 4096x4096"},
      {{"encode", "--scale", "axb", "C"}, "--scale: 'axb' is not a size"},
      {{"encode", "--length", "0", "C"}, "--length: '0' is outside 1.."},
      {{"encode", "--start", "1.5", "C"}, "--start: '1.5' is not a whole number"},
      {{"encode", "--aid", "x", "C"}, "--aid: 'x' is not a whole number"},
      {{"encode", "--sub-encoding", "klingon", "C"},
       "--sub-encoding: 'klingon' is not a character set the encoder knows"},
      {{"run", "--sub-encoding", "cp99999", "L"}, "is not a character set the encoder knows"},
      {{"encode", "--sub", "missing.srt", "C"}, "--sub: 'missing.srt' is not a readable file"},
      {{"encode", "--settings", "missing.vlms", "C"}, "is not a readable file"},
      {{"encode", "--output", "out.mkv", "C"}, "must be a folder or a file name ending in .avi"},
      {{"encode", "--sub", "subs.srt", "--sid", "0", "C"}, "--sub and --sid cannot be used"},
      {{"encode", "--dry-run", "--preview", "C"}, "cannot be combined"},
      {{"encode"}, "no file given"},
      {{"encode", "missing.mpg"}, "missing.mpg': no such readable file"},
      {{"identify", "C", "C"}, "takes one file only"},
      {{"identify", "--two-pass", "C"}, "--two-pass does not apply to 'identify'"},
      {{"run", "--output", "x.avi", "L"}, "--output does not apply to 'run'"},
      {{"repair", "--preview", "C"}, "does not apply to 'repair'"},
      {{"devices", "C"}, "takes no file"},
  };
  for (const BadCase& c : cases) {
    // The table is const, so the placeholders are replaced in a copy.
    Args args = c.args;
    // Whole words are compared, so an option that merely contains one of these letters is left as
    // it is.
    for (std::string& arg : args)
      if (arg == "C" || arg == "L") arg = clip;
    auto result = parse(args);
    // Stops at the first line that is wrongly accepted, because the check below reads an error
    // that would not exist. The remaining cases are then not tried.
    ASSERT_FALSE(result.ok()) << c.expected;
    EXPECT_NE(result.error().find(c.expected), std::string::npos)
        << "got: " << result.error() << "\nwanted: " << c.expected;
  }
}

TEST_F(CliArgumentParserTest, FilesAndPathsArePassedWordForWord) {
  // Shell characters in names are data, never interpreted.
  const std::string hostile = dir + "/a $(touch x) `y`; 'q' \"d\" %20 é.mpg";
  // The name contains no slash, so despite its quotes, spaces and dollar sign it is a single file
  // in dir.
  test::writeFile(hostile, "x");
  // The output need not end in .avi when it is a folder that exists; out.mkv in the table above is
  // neither and is refused.
  const CliRequest r = parsed({"encode", "--output", dir, hostile});
  EXPECT_EQ(r.files, Args{hostile});
  EXPECT_EQ(r.output, dir) << "an existing folder is accepted as the output";
}

// The check boxes' options come from the window's control table: each one
// reaches its own box, on and off.
TEST_F(CliArgumentParserTest, EveryCheckBoxOptionSetsItsOwnBox) {
  const std::string usage = CliArgumentParser::usage();
  for (const CheckBoxControl& control : kCheckBoxControls) {
    const std::string option = control.option;
    EXPECT_NE(usage.find(option), std::string::npos) << option;
    // An option that takes a value gets "off" as a separate word, as in "--fps off"; a plain
    // switch gets it attached, as in "--two-pass=off".
    const Args off = control.optionTakesValue ? Args{"encode", option, "off", clip}
                                              : Args{"encode", option + "=off", clip};
    const CliRequest r = parsed(off);
    ASSERT_EQ(r.switches.size(), 1u) << option;
    EXPECT_EQ(r.switches[0].box, control.box) << option;
    EXPECT_FALSE(r.switches[0].on) << option;
    // The recorded name is the bare option, without the "=off" that was typed after it.
    EXPECT_EQ(r.switches[0].option, option);
    // Such an option cannot be switched on by its name alone, as it would take the clip's path for
    // its value.
    if (control.optionTakesValue) continue;
    const CliRequest on = parsed({"encode", option, clip});
    ASSERT_EQ(on.switches.size(), 1u) << option;
    EXPECT_TRUE(on.switches[0].on) << option;
  }
}

// Looks for fragments of the help text, so layout and explanations may change while the spelling
// of each listed option and its value form may not.
TEST_F(CliArgumentParserTest, UsageListsEveryOption) {
  const std::string usage = CliArgumentParser::usage();
  for (const char* option :
       {"--device NAME", "--class 0|1|2", "--orientation", "--settings FILE.vlms", "--output PATH",
        "--two-pass[=off]", "--fps RATE|off", "--aid N", "--sub FILE", "--sid N", "--preview",
        "--dry-run", "--log", "Exit status"})
    EXPECT_NE(usage.find(option), std::string::npos) << option;
}

}  // namespace
}  // namespace velmora::cli
