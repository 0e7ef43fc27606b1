#include "core/OutputCheck.h"

#include <gtest/gtest.h>

#include "core/OptionDeriver.h"
#include "core/ScriptDialect.h"
#include "core/TaskLine.h"
#include "core/Text.h"

namespace velmora {
namespace {

// Value 12 of the dash-separated field is the crop, and 13 and 14 are the cut's start and length,
// each a space when unused. In the semicolon-separated field, -1 as value 2 copies the video and
// -1 as value 11 drops the audio. The tests edit these by position, so inserting or removing a
// value changes what they test.
constexpr const char* kPdaLine =
    "/v/clip.mpg,/out/clip.avi,12-22050-24- -Mono-5400-25.000-DIVX-0-0-36- - - -0,320x240,"
    "6;0;0;0;0;0;0;0;0;0;0;0;-1;25.000,100";
// The first field starts with the number of parts and ends with the title set's path, so 3 and
// /dvd/VTS_01 give VTS_01_1.vob to VTS_01_3.vob. Its dash-separated field is shorter, so the
// positions used with the line above do not carry over.
constexpr const char* kDvdLine =
    "3;128;/dvd/VTS_01,/out/movie.avi,36-44100-128- -Stereo-6000-0-36- -0,320x240,"
    "0;0;0;0;0;0;0;0;0;0;0;0;-1;25.000,100";

// Device, orientation and preview reach the expectation through the context, not the line. The
// checks are EXPECT because GoogleTest's ASSERT macros need a function that returns void.
OutputExpectation expected(std::string line, const std::string& device,
                           const std::string& orientation = "Normal", bool preview = false) {
  EncodeContext c;
  c.Device = device;
  c.Orientation = orientation;
  c.preview = preview;
  auto task = readTaskLine(line);
  EXPECT_TRUE(task.ok()) << task.error();
  auto options = deriveOptions(*task, c, ScriptDialect::posix());
  EXPECT_TRUE(options.ok()) << options.error();
  return expectOutput(*task, *options, c);
}

// Replaces the value at `position` (1-based) of the task line's field `field`.
std::string with(std::string line, int field, char separator, int position,
                 const std::string& value) {
  // Splits at commas first, then splits the chosen field at its own separator, and joins both
  // again. With a comma as separator the field is a single value, so position 1 replaces it whole.
  // Field and position must exist in the line.
  auto fields = split(line, ',');
  auto values = split(fields[field - 1], separator);
  values[position - 1] = value;
  std::string joined;
  for (size_t i = 0; i < values.size(); ++i)
    joined += (i ? std::string(1, separator) : "") + values[i];
  fields[field - 1] = joined;
  std::string out;
  for (size_t i = 0; i < fields.size(); ++i) out += (i ? "," : "") + fields[i];
  return out;
}

TEST(OutputCheckTest, ExpectsWhatTheTaskComputed) {
  struct Case {
    const char* what;
    OutputExpectation got;
    std::string output;
    std::optional<int> width, height;
    std::string fourCC;
    bool audio;
    std::optional<double> cutStart, cutLength;
    std::vector<std::string> sources;
  };
  const std::string cropped = with(with(kPdaLine, 3, '-', 12, "300:200"), 4, ',', 1, "320x240");
  const std::string cut = with(with(kPdaLine, 3, '-', 13, "60"), 3, '-', 14, "10");
  const Case cases[] = {
      {"scaled",
       expected(kPdaLine, "PDA"),
       "/out/clip.avi",
       320,
       240,
       "DX50",
       true,
       {},
       {},
       {"/v/clip.mpg"}},
      {"cropped",
       expected(cropped, "PDA"),
       "/out/clip.avi",
       300,
       200,
       "DX50",
       true,
       {},
       {},
       {"/v/clip.mpg"}},
      {"turned right",
       expected(kPdaLine, "PDA", "Droite"),
       "/out/clip.avi",
       240,
       320,
       "DX50",
       true,
       {},
       {},
       {"/v/clip.mpg"}},
      {"iRiver pads to its screen",
       expected(with(kPdaLine, 4, ',', 1, "160x120"), "iRiver H340"),
       "/out/clip.avi",
       220,
       176,
       "DX50",
       true,
       {},
       {},
       {"/v/clip.mpg"}},
      {"Archos: the output the user named, after the container step",
       expected(kPdaLine, "Archos AV400/PMA400 series"),
       "/out/clip.avi",
       320,
       240,
       "XVID",
       true,
       {},
       {},
       {"/v/clip.mpg"}},
      {"Archos preview has no container step",
       expected(kPdaLine, "Archos AV400/PMA400 series", "Normal", true),
       "/out/clip.avi",
       320,
       240,
       "XVID",
       true,
       {},
       {},
       {"/v/clip.mpg"}},
      {"video copy: the source's size and FourCC",
       expected(with(kPdaLine, 5, ';', 2, "-1"), "PDA"),
       "/out/clip.avi",
       {},
       {},
       "",
       true,
       {},
       {},
       {"/v/clip.mpg"}},
      {"no audio",
       expected(with(kPdaLine, 5, ';', 11, "-1"), "PDA"),
       "/out/clip.avi",
       320,
       240,
       "DX50",
       false,
       {},
       {},
       {"/v/clip.mpg"}},
      {"cut",
       expected(cut, "PDA"),
       "/out/clip.avi",
       320,
       240,
       "DX50",
       true,
       60.0,
       10.0,
       {"/v/clip.mpg"}},
      {"title set: its parts",
       expected(kDvdLine, "PDA"),
       "/out/movie.avi",
       320,
       240,
       "DX50",
       true,
       {},
       {},
       {"/dvd/VTS_01_1.vob", "/dvd/VTS_01_2.vob", "/dvd/VTS_01_3.vob"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.got.output, c.output);
    EXPECT_EQ(c.got.width, c.width);
    EXPECT_EQ(c.got.height, c.height);
    EXPECT_EQ(c.got.fourCC, c.fourCC);
    EXPECT_EQ(c.got.audio, c.audio);
    EXPECT_EQ(c.got.cutStart, c.cutStart);
    EXPECT_EQ(c.got.cutLength, c.cutLength);
    EXPECT_EQ(c.got.sources, c.sources);
    // The step runner reads back what the script passes.
    auto parsed = parseCheckArguments(checkArguments(c.got));
    ASSERT_TRUE(parsed.ok()) << parsed.error();
    EXPECT_EQ(*parsed, c.got);
  }
  // A quarter turn for the device swaps what is portrait (a copy is not turned).
  EXPECT_TRUE(expected(kPdaLine, "PDA", "Droite").turnedForDevice);
  EXPECT_TRUE(expected(kPdaLine, "PDA", "Gauche").turnedForDevice);
  EXPECT_FALSE(expected(kPdaLine, "PDA").turnedForDevice);
}

// The first picture of a cut is compared through the task's own filters.
TEST(OutputCheckTest, GivesThePictureComparisonTheTasksFilters) {
  const std::string cropped = with(with(kPdaLine, 3, '-', 12, "300:200"), 4, ',', 1, "320x240");
  const auto turned = expected(cropped, "PDA", "Droite").geometry;
  ASSERT_TRUE(turned);
  EXPECT_EQ(*turned, (PictureGeometry{320, 240, std::pair<int, int>(300, 200), 2, std::nullopt}));
  const auto padded = expected(with(kPdaLine, 4, ',', 1, "160x120"), "iRiver H340").geometry;
  ASSERT_TRUE(padded);
  EXPECT_EQ(padded->expand, (std::pair<int, int>(220, 176)));
  EXPECT_EQ(expected(kPdaLine, "PDA", "Gauche").geometry->rotate, 1);
  EXPECT_FALSE(expected(kPdaLine, "PDA").geometry->subtitles);
  const std::string subtitled = with(kPdaLine, 3, '-', 4, R"X( _minus_sub "/v/clip.srt" )X");
  EXPECT_TRUE(expected(subtitled, "PDA").geometry->subtitles) << "burnt in over the picture";
  const OutputExpectation copy = expected(with(kPdaLine, 5, ';', 2, "-1"), "PDA");
  EXPECT_TRUE(copy.videoCopy);
  EXPECT_FALSE(copy.geometry) << "a copy keeps the source's picture";
}

TEST(OutputCheckTest, RefusesArgumentsItDoesNotKnow) {
  // Each list breaks one rule: no output, an empty output name, a size or cut with only one
  // number, an unknown key, an audio flag of 2, an empty source. The first entry spells out its
  // type because the element type cannot be deduced from nested braces alone.
  for (const std::vector<std::string>& words : {std::vector<std::string>{},
                                                {""},
                                                {"o.avi", "size=12"},
                                                {"o.avi", "cut=3"},
                                                {"o.avi", "colour=red"},
                                                {"o.avi", "audio=2"},
                                                {"o.avi", "source="}})
    EXPECT_FALSE(parseCheckArguments(words).ok()) << (words.size() > 1 ? words[1] : "no words");
}

AviChunkTotals totals(uint64_t chunks, uint64_t nonEmpty, uint64_t bytes) {
  AviChunkTotals t;
  t.chunks = chunks;
  t.nonEmptyChunks = nonEmpty;
  t.bytes = bytes;
  return t;
}

SourceFacts sourceOf(double seconds, bool audio) {
  SourceFacts s;
  s.seconds = seconds;
  s.hasAudio = audio;
  return s;
}

// An AVI index summary: video frames at 25 fps, audio bytes at 16000 B/s.
OutputMeasure measured(uint64_t frames, std::optional<uint64_t> audioBytes, int width = 320,
                       int height = 240, std::string fourCC = "DX50") {
  AviSummary avi;
  avi.hasIndex = true;
  avi.moviBytes = 1000;
  AviStream video;
  video.type = "vids";
  video.scale = 1;
  video.rate = 25;
  video.video = AviVideoFormat{width, height, std::move(fourCC)};
  avi.streams.push_back(video);
  avi.chunks[0] = totals(frames, frames, frames * 1000);
  if (audioBytes) {
    AviStream audio;
    audio.type = "auds";
    audio.scale = 1;
    audio.rate = 16000;
    audio.sampleSize = 1;
    avi.streams.push_back(audio);
    avi.chunks[1] = totals(*audioBytes / 1000, *audioBytes / 1000, *audioBytes);
  }
  OutputMeasure m;
  m.exists = true;
  m.bytes = 4096 + frames * 1000;
  m.avi = avi;
  return m;
}

TEST(OutputCheckTest, JudgesEachPropertyWithMeasuredAndExpectedValues) {
  OutputExpectation task;
  task.output = "/out/clip.avi";
  task.width = 320;
  task.height = 240;
  task.fourCC = "DX50";
  task.sources = {"/v/clip.mpg"};
  OutputExpectation cut = task;
  cut.cutStart = 7;
  cut.cutLength = 10;
  OutputExpectation silent = task;
  silent.audio = false;
  OutputMeasure missing;
  OutputMeasure empty;
  empty.exists = true;
  OutputMeasure noIndex = measured(75, 48000);
  noIndex.avi->hasIndex = false;
  OutputMeasure headerOnly = measured(0, {});
  headerOnly.avi->hasIndex = false;
  headerOnly.avi->moviBytes = 0;
  OutputMeasure noFormat = measured(75, 48000);
  noFormat.avi->streams[0].video.reset();
  const SourceFacts threeSeconds = sourceOf(3.0, true);
  const SourceFacts twelveSeconds = sourceOf(12.0, true);
  const SourceFacts unknown{};
  const SourceFacts noAudio = sourceOf(3.0, false);
  // A phone video stored 320x180, turned a quarter to be shown portrait;
  // the task's size is left out (it follows the identification).
  SourceFacts portraitPhone = sourceOf(3.0, true);
  portraitPhone.shownPortrait = true;
  OutputExpectation anySize = task;
  anySize.width = anySize.height = std::nullopt;
  OutputExpectation turnedForDevice = anySize;
  turnedForDevice.turnedForDevice = true;

  struct Case {
    const char* what;
    OutputExpectation expectation;
    OutputMeasure measure;
    SourceFacts source;
    const char* problem;  // nullptr: the output passes
  };
  const Case cases[] = {
      {"right", task, measured(75, 48000), threeSeconds, nullptr},
      {"encoder end effects pass", task, measured(71, 49300), threeSeconds, nullptr},
      {"not made", task, missing, threeSeconds, "the output file was not made"},
      {"empty", task, empty, threeSeconds, "the output file is empty"},
      {"interrupted", task, noIndex, threeSeconds, "no index: the encoding did not finish"},
      {"header only (4 KB, no frames)", task, headerOnly, threeSeconds, "no video frames"},
      {"no frames", task, measured(0, 48000), threeSeconds, "no video frames"},
      {"short audio", task, measured(75, 1600), threeSeconds,
       "audio lasts 0.10 s, expected 3.00 s"},
      {"audio missing", task, measured(75, {}), threeSeconds,
       "the output has no audio, the source has"},
      {"short video", task, measured(50, 48000), threeSeconds,
       "video lasts 2.00 s, expected 3.00 s"},
      {"stretched picture", task, measured(75, 48000, 512, 288), threeSeconds,
       "picture 512x288, expected 320x240"},
      {"FourCC", task, measured(75, 48000, 320, 240, "FMP4"), threeSeconds,
       "FourCC FMP4, expected DX50"},
      {"video stream without a format", task, noFormat, threeSeconds,
       "picture 0x0, expected 320x240; FourCC none, expected DX50"},
      {"no audio asked", silent, measured(75, {}), threeSeconds, nullptr},
      {"source without audio", task, measured(75, {}), noAudio, nullptr},
      {"unknown length: audio against video", task, measured(75, 1600), unknown,
       "audio lasts 0.10 s, the video 3.00 s"},
      {"unknown length, in step", task, measured(75, 48000), unknown, nullptr},
      // A cut of 10 s from 7 s of a 12 s source: 5 s is what is left; an
      // encoded cut holds that part, not 10 s from an earlier keyframe.
      {"cut to the end", cut, measured(125, 80000), twelveSeconds, nullptr},
      {"cut from an earlier keyframe", cut, measured(250, 160000), twelveSeconds,
       "video lasts 10.00 s, expected 5.00 s"},
      {"cut too short", cut, measured(50, 32000), twelveSeconds,
       "video lasts 2.00 s, expected 5.00 s"},
      {"portrait source, upright", anySize, measured(75, 48000, 134, 240), portraitPhone, nullptr},
      {"portrait source on its side", anySize, measured(75, 48000, 320, 180), portraitPhone,
       "picture 320x180 is landscape, expected portrait (the source is stored turned a quarter "
       "and shown portrait)"},
      {"portrait source turned for the device", turnedForDevice, measured(75, 48000, 240, 134),
       portraitPhone, nullptr},
      {"portrait source not turned for the device", turnedForDevice, measured(75, 48000, 134, 240),
       portraitPhone, "is portrait, expected landscape"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const OutputVerdict verdict = judgeOutput(c.expectation, c.measure, c.source);
    const std::string line = verdict.line("/out/clip.avi");
    if (!c.problem) {
      EXPECT_TRUE(verdict.ok) << line;
      EXPECT_EQ(line.rfind("Output check: /out/clip.avi: ok (video ", 0), 0u) << line;
      continue;
    }
    EXPECT_FALSE(verdict.ok);
    EXPECT_NE(line.find(": FAILED: "), std::string::npos) << line;
    EXPECT_NE(line.find(c.problem), std::string::npos) << line;
  }
}

TEST(OutputCheckTest, ToleranceGrowsWithTheLength) {
  // Both points fit 0.3 s plus 2 % of the length: 600 * 0.02 + 0.3 = 12.3.
  EXPECT_DOUBLE_EQ(lengthTolerance(0), 0.3);
  EXPECT_DOUBLE_EQ(lengthTolerance(600), 12.3);
}

TEST(OutputCheckTest, TheVerdictStaysOneLine) {
  OutputVerdict verdict;
  verdict.problems = {"the output file was not made"};
  // A line break in the file name is printed as a question mark, so it cannot split the verdict.
  EXPECT_EQ(verdict.line("/out/a\nb.avi"),
            "Output check: /out/a?b.avi: FAILED: the output file was not made");
}

}  // namespace
}  // namespace velmora
