// The output check's reading of the frames an AVI index lists: empty
// entries at the start, frames lost, a copy's frames and FourCC, the
// streams' own lengths, from small AVI header lists and indexes as MEncoder
// writes them.

#include <gtest/gtest.h>

#include "core/AviSummary.h"
#include "core/MeasureLines.h"
#include "core/OutputCheck.h"
#include "tests/support/AviBytes.h"

namespace velmora {
namespace {

using namespace test::avi;

std::string videoList(const std::string& fourCC, const std::string& extradata = "") {
  return streamHeader("vids", fourCC, 1, 25, 0, 0) +
         chunk("strf", le32(40 + static_cast<uint32_t>(extradata.size())) + le32(320) + le32(240) +
                           le16(1) + le16(24) + fourCC + std::string(20, '\0') + extradata);
}

// MP3 at 4000 bytes a second, as a byte stream, with the 30-byte format
// MEncoder writes.
std::string audioList() {
  return streamHeader("auds", "    ", 1, 4000, 0, 1) +
         chunk("strf", le16(0x55) + le16(1) + le32(32000) + le32(4000) + le16(1) + le16(0) +
                           le16(12) + std::string(12, '\0'));
}

// The summary of a file whose video index lists `frames` (their sizes, 0 an
// empty entry) and `audioSeconds` of audio in 0.1 s chunks.
AviSummary summary(const std::vector<uint32_t>& frames, double audioSeconds,
                   const std::string& fourCC = "DX50") {
  const std::string hdrl = list("strl", videoList(fourCC)) + list("strl", audioList());
  auto streams = parseAviHeaderList(hdrl, 0);
  EXPECT_TRUE(streams.ok()) << streams.error();
  std::string index;
  for (uint32_t size : frames) index += "00dc" + le32(0x10) + le32(4) + le32(size);
  for (int i = 0; i < static_cast<int>(audioSeconds * 10 + 0.5); ++i)
    index += "01wb" + le32(0x10) + le32(4) + le32(400);
  AviSummary avi;
  avi.streams = streams.ok() ? *streams : std::vector<AviStream>{};
  avi.hasIndex = true;
  avi.moviBytes = 1000;
  avi.chunks = countAviIndex(index);
  return avi;
}

// `empty` empty entries, then `pictures` frames.
std::vector<uint32_t> frames(uint32_t empty, uint32_t pictures) {
  std::vector<uint32_t> sizes(empty, 0);
  sizes.insert(sizes.end(), pictures, 900);
  return sizes;
}

OutputMeasure measureOf(const AviSummary& avi) {
  OutputMeasure m;
  m.exists = true;
  m.bytes = 100000;
  m.avi = avi;
  return m;
}

SourceFacts lasting(double seconds) {
  SourceFacts s;
  s.seconds = seconds;
  s.hasAudio = true;
  return s;
}

TEST(OutputCheckFramesTest, EmptyEntriesAtTheStartAndFramesLostFailTheTask) {
  OutputExpectation encoded;
  encoded.output = "/out/clip.avi";
  encoded.sources = {"/v/clip.mp4"};
  OutputExpectation copied = encoded;
  copied.videoCopy = true;
  SourceFacts tail = lasting(10);  // the container's length is the audio's
  tail.videoSeconds = 8;
  tail.audioSeconds = 10;
  SourceFacts copySource = lasting(12);
  copySource.videoFrames = 300;

  struct Case {
    const char* what;
    OutputExpectation expectation;
    AviSummary avi;
    SourceFacts source;
    const char* problem;  // nullptr: passes
  };
  const Case cases[] = {
      // The decoder on 15 threads: 14 empty entries, 16 frames lost at the end.
      {"H.264 on many cores", encoded, summary(frames(14, 232), 10.08), lasting(10),
       "the picture starts 0.56 s late: the video begins with 14 empty frames"},
      {"the same on one decoder thread", encoded, summary(frames(1, 244), 10.08), lasting(10),
       nullptr},
      {"a B-frame encode of a B-frame source: two drop frames", encoded,
       summary(frames(2, 294), 12.1), lasting(12), nullptr},
      {"the 0.2 s clip keeps one of its five frames", encoded, summary(frames(4, 1), 0.3),
       lasting(0.2), "late: the video begins with 4 empty frames"},
      {"three of five frames kept", encoded, summary(frames(0, 3), 0.3), lasting(0.2),
       "video holds 3 frames, expected 5 (0.20 s at 25.00 fps): frames are lost"},
      {"frames lost at the end", encoded, summary(frames(0, 238), 10.08), lasting(10),
       "video holds 238 frames, expected 250"},
      {"a few frames skipped by the A/V correction", encoded, summary(frames(0, 296), 12.1),
       lasting(12), nullptr},
      {"empty entries inside repeat a still picture", encoded,
       summary({900, 0,   900, 900, 0,   900, 900, 900, 900, 0,   900, 900, 900,
                900, 900, 900, 900, 900, 900, 900, 900, 900, 900, 900, 900},
               1.0),
       lasting(1), nullptr},
      {"sound going on after the picture", encoded, summary(frames(0, 196), 10.08), tail, nullptr},
      {"a whole copy keeps every frame", copied, summary(frames(0, 300), 12.1), copySource,
       nullptr},
      {"a copy that lost frames to the A/V correction", copied, summary(frames(0, 297), 12.1),
       copySource, "the copied video holds 297 frames, the source 300: frames were dropped"},
      {"a copy named by MEncoder's own code", copied,
       summary(frames(0, 300), 12.1, std::string("\x02\x00\x00\x10", 4)), copySource,
       "the copied video's FourCC (?\?\?\?) is one players do not know"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const OutputVerdict verdict = judgeOutput(c.expectation, measureOf(c.avi), c.source);
    const std::string line = verdict.line("/out/clip.avi");
    if (!c.problem) {
      EXPECT_TRUE(verdict.ok) << line;
      continue;
    }
    EXPECT_FALSE(verdict.ok);
    EXPECT_NE(line.find(c.problem), std::string::npos) << line;
  }
}

TEST(OutputCheckFramesTest, ComparesEachStreamWithItsOwnLengthInTheSource) {
  OutputExpectation task;
  task.output = "/out/clip.avi";
  SourceFacts tail = lasting(10);
  // Without the streams' own lengths the picture seems 2 s short.
  EXPECT_FALSE(judgeOutput(task, measureOf(summary(frames(0, 196), 10.08)), tail).ok);
  tail.videoSeconds = 8;
  tail.audioSeconds = 10;
  EXPECT_TRUE(judgeOutput(task, measureOf(summary(frames(0, 196), 10.08)), tail).ok);
  const OutputVerdict shortSound = judgeOutput(task, measureOf(summary(frames(0, 196), 8)), tail);
  EXPECT_NE(shortSound.line(task.output).find("audio lasts 8.00 s, expected 10.00 s"),
            std::string::npos);
  // 10 s from 7 s of 12 s: 5 s are left; a copy may start on the keyframe
  // at 4 s and hold 8, an encode holds the 5 asked for.
  OutputExpectation cut = task;
  cut.cutStart = 7;
  cut.cutLength = 10;
  OutputExpectation copiedCut = cut;
  copiedCut.videoCopy = true;
  const SourceFacts twelve = lasting(12);
  EXPECT_TRUE(judgeOutput(copiedCut, measureOf(summary(frames(0, 200), 8)), twelve).ok);
  EXPECT_FALSE(judgeOutput(cut, measureOf(summary(frames(0, 200), 8)), twelve).ok);
  EXPECT_TRUE(judgeOutput(cut, measureOf(summary(frames(0, 125), 5)), twelve).ok);
}

TEST(OutputCheckFramesTest, ReadsHeaderListsWhoseSizesLeaveOutTheirPadBytes) {
  // MEncoder's copy of H.264 from MP4: the video format carries 37 bytes of
  // extradata, an odd size, and the lists' sizes leave its pad byte out.
  std::string video = list("strl", videoList("H264", std::string(37, '\x01')));
  video[4] = static_cast<char>(video[4] - 1);
  const std::string hdrl = video + list("strl", audioList());
  std::string listed = hdrl.substr(0, hdrl.size() - 1);  // the header list's size, one short
  auto streams = parseAviHeaderList(listed, 0);
  ASSERT_TRUE(streams.ok()) << streams.error();
  ASSERT_EQ(streams->size(), 2u);
  EXPECT_EQ(streams->at(0).video->compression, "H264");
  EXPECT_EQ(streams->at(1).audio->avgBytesPerSec, 4000u);
  // A list that runs further past its end is still refused.
  EXPECT_FALSE(parseAviHeaderList(hdrl.substr(0, hdrl.size() - 30), 0).ok());
}

TEST(OutputCheckFramesTest, CopiedVideoThatDoesNotDecodeFails) {
  OutputExpectation copied;
  copied.output = "/out/clip.avi";
  copied.videoCopy = true;
  OutputMeasure m = measureOf(summary(frames(0, 300), 12.1, "HEVC"));
  m.copiedVideo = OutputMeasure::Decoded{250, 3, "Could not find ref with POC 53"};
  const std::string line = judgeOutput(copied, m, lasting(12)).line(copied.output);
  EXPECT_NE(
      line.find(
          "the copied video does not decode (3 errors, the first: Could not find ref with POC 53)"),
      std::string::npos)
      << line;
  m.copiedVideo->errors = 0;
  EXPECT_TRUE(judgeOutput(copied, m, lasting(12)).ok);
}

TEST(OutputCheckFramesTest, TheHelpersFactsReadBackAndTheCheckArgumentsToo) {
  MeasuredFacts facts;
  facts.videoSeconds = 8;
  facts.audioSeconds = 10.005;
  facts.videoFrames = 200;
  facts.firstPicture = FirstPictureFacts{6, 0.04, false, {{5.96, 0.8731}, {6.0, 1.0}, {6.04, {}}}};
  facts.copiedVideo = OutputMeasure::Decoded{250, 2, "reference\npicture missing"};
  facts.notMeasured = "first picture not compared (cannot seek)";
  MeasuredFacts read = parseMeasureLines(formatMeasureLines(facts));
  facts.copiedVideo->firstError = "reference picture missing";  // kept on one line
  EXPECT_EQ(read, facts);
  EXPECT_EQ(parseMeasureLines("video_seconds=x\nnoise\nsource_picture=1 1\n"), MeasuredFacts{});

  OutputExpectation e;
  e.output = "/out/clip.avi";
  e.geometry = PictureGeometry{
      320, 240, std::pair<int, int>(300, 200), 2, std::pair<int, int>(220, 176), true};
  e.cutStart = 3;
  e.cutLength = 4;
  e.sources = {"/v/clip.mp4"};
  auto parsed = parseCheckArguments(checkArguments(e));
  ASSERT_TRUE(parsed.ok()) << parsed.error();
  EXPECT_EQ(*parsed, e);
  for (const std::vector<std::string>& words :
       {std::vector<std::string>{"o.avi", "crop=300x200"},  // the scale comes first
        {"o.avi", "scale=320x240", "rotate=3"},
        {"o.avi", "video=encode"}})
    EXPECT_FALSE(parseCheckArguments(words).ok()) << words.back();
}

}  // namespace
}  // namespace velmora
