// The wrong outputs found when Velmora was tried as a new user would, one
// row each: the real program encodes a clip generated for the case, and
// the output is measured with ffprobe, ffmpeg and the player (never with
// Velmora's own check). Every row failed before its mend.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>

#include "core/Text.h"
#include "tests/support/CliProcess.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/OutputProbe.h"
#include "tests/support/SyncSources.h"
#include "tests/support/SyncTitleSet.h"
#include "tests/support/TestEnvironment.h"

namespace velmora {
namespace {

namespace media = test::media;
namespace sync = test::sync;
namespace marked = test::sync::marked;
using test::CliResult;
using Args = std::vector<std::string>;

// Copies a fixture under a name the case chooses, because the program derives output names from
// the source's name and the repair writes beside its source. Missing folders are created first,
// including ones inside `dir` itself: case 8 passes a `dir` that does not exist yet.
std::string copyInto(const std::string& fixture, const std::string& dir, const std::string& name) {
  const std::string path = dir + "/" + name;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  test::writeFile(path, test::readFile(fixture));
  return path;
}

// Runs the subcommand with the caller's options and returns the result unjudged, so a case may
// expect failure (case 6) or search the log (cases 5 and 7). A case that needs success wraps the
// call in succeeded().
CliResult encode(Args args) {
  args.insert(args.begin(), "encode");
  return test::runCli(args);
}

// Expects the command to have succeeded, showing what it said otherwise.
void succeeded(const CliResult& result) {
  // An EXPECT, not an ASSERT: the case goes on and its measurements are reported too. The streamed
  // text is evaluated only on failure, so 2.txt is not read after a success.
  EXPECT_EQ(result.status, 0) << result.all() << "\n--- 2.txt\n"
                              << test::readFile(test::cliWorkDir() + "2.txt");
}

// The length comes from decoding the stream, not from what the container's header states; case 10
// compares the two for audio.
double videoSeconds(const std::string& path) { return test::decodeStream(path, "v").seconds; }
double audioSeconds(const std::string& path) { return test::decodeStream(path, "a").seconds; }

// ---- the moving bar -------------------------------------------------------

// The source frame a decoded picture of the bar shows (mod the bar's
// period), from the bar's left edge on the middle row; nullopt for a picture
// without the bar (grey, black).
std::optional<int> barFrame(const std::string& picture) {
  // The offset of row 120 in a picture 320 pixels wide with one byte a pixel. The picture must
  // hold at least 121 rows (38720 bytes), so callers ask for 320x240 grey pictures.
  const size_t row = 120 * 320;
  for (int x = 0; x < 320; ++x) {
    // The cast matters where char is signed: a bright 200 would read as -56 and count as dark.
    const bool lit = static_cast<unsigned char>(picture[row + x]) > 128;
    // The left neighbour wraps round: for x = 0 it is column 319. A bar cut by the right edge and
    // continued at the left is thus found at its true left edge, not at column 0. A row lit from
    // end to end has no edge and gives nullopt.
    const bool leftLit = static_cast<unsigned char>(picture[row + (x + 319) % 320]) > 128;
    if (lit && !leftLit) return x / media::kBarStep;
  }
  return std::nullopt;
}

// After this many frames the bar is back where it began, so frame numbers are known only modulo
// this value. A jump of whole periods looks like no jump, which is why callers also check how many
// pictures there are.
constexpr int kBarPeriod = media::kBarWidth / media::kBarStep;  // frames

// Checks that the pictures show consecutive source frames from the first
// one on (each advancing by one, none grey, none repeated or skipped) and
// returns the first one's frame number (mod the period).
int expectConsecutiveFrames(const std::vector<std::string>& pictures) {
  // Stated as an EXPECT and a separate return, since a gtest ASSERT cannot be used in a function
  // that returns a value. The -1 matches no frame number, so the caller's comparison fails as
  // well.
  EXPECT_FALSE(pictures.empty());
  if (pictures.empty()) return -1;
  std::optional<int> previous;
  int first = -1;
  int faults = 0;
  for (size_t i = 0; i < pictures.size(); ++i) {
    const auto frame = barFrame(pictures[i]);
    if (!frame) {
      ADD_FAILURE() << "picture " << i << " shows no bar (a grey or black frame)";
      // The sixth fault ends the loop, so a wholly wrong output does not flood the report. A
      // picture without a bar leaves `previous` alone: after frame 10, a grey picture and frame
      // 12, the step is 2 and counts as a second fault.
      if (++faults > 5) break;
      continue;
    }
    // Taken from the first picture that shows a bar, which need not be picture 0; it stays -1 when
    // none does.
    if (first < 0) first = *frame;
    // Adding the period keeps the remainder from going negative when the bar wraps: from the last
    // frame, period - 1, to frame 0 the sum is 1, a proper step. A repeated frame gives 0 and one
    // skipped frame gives 2.
    if (previous && (*frame - *previous + kBarPeriod) % kBarPeriod != 1) {
      ADD_FAILURE() << "picture " << i << " shows source frame " << *frame << " after " << *previous
                    << " (a repeated or skipped frame)";
      if (++faults > 5) break;
    }
    // Updated after a fault too, so one skipped frame is reported once and the following pictures
    // are judged from the new position.
    previous = frame;
  }
  return first;
}

// ---- burnt-in subtitles ------------------------------------------------------

// How wide the lit text is in the lower half of a 320x240 grey picture.
int textWidth(const std::string& picture) {
  // Starting values outside the picture: the first lit pixel replaces both, and `right` still at
  // -1 means nothing was lit. Text from column 100 to column 219 gives 120.
  int left = 320, right = -1;
  // The size test stands in the loop condition, so a picture that is missing or too short gives
  // width 0 instead of a read past its end.
  for (int y = 120; y < 240 && picture.size() >= 320 * 240; ++y)
    for (int x = 0; x < 320; ++x)
      if (static_cast<unsigned char>(picture[y * 320 + x]) > 160) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
  return right < 0 ? 0 : right - left + 1;
}

// Draws one subtitle over a black clip, so that the lit pixels are the text, and measures it at 1
// s, the middle of its two seconds. The bytes of `text` go into the file unchanged: the caller
// decides the character set. `name` must differ within a case, as it names both the .srt and the
// .avi.
int subtitleWidth(const std::string& dir, const std::string& name, const std::string& text) {
  const std::string srt = dir + "/" + name + ".srt";
  test::writeFile(srt, "1\n00:00:00,000 --> 00:00:02,000\n" + text + "\n\n");
  const std::string output = dir + "/" + name + ".avi";
  succeeded(encode({"--device", "PDA", "--sub", srt, "--output", output, media::blackClip()}));
  return textWidth(test::greyPictureAt(output, 1.0, 320, 240));
}

// ---- the table -------------------------------------------------------------

struct WrongOutput {
  const char* what;
  // Returns nothing, so a case may use ASSERT to leave early; `dir` is a fresh folder for that
  // case alone.
  std::function<void(const std::string& dir)> tryIt;
};

// The number in each text matches the row's place, from which the test's name is built: a new row
// belongs at the end.
const WrongOutput kWrongOutputs[] = {
    {"1. AC-3 in an MPEG system stream and in a DVD title set keeps its soundtrack",
     [](const std::string& dir) {
       const std::string out = dir + "/ac3.avi";
       const sync::Source& system = marked::ac3Mpeg1SystemStream();
       succeeded(encode({"--device", "PDA", "--output", out, system.path}));
       EXPECT_EQ(test::probe(out).count("audio"), 1);
       EXPECT_NEAR(audioSeconds(out), 3.0, 0.3);
       EXPECT_NEAR(videoSeconds(out), 3.0, 0.3);
       sync::expectInSync(out, system);
       // A title set's parts reach the encoder through a pipe.
       const marked::TitleSet& dvd = marked::dvdTitleSet();
       const std::string title = dir + "/title.avi";
       succeeded(encode({"--device", "PDA", "--output", title, dvd.parts.vobs[0]}));
       EXPECT_EQ(test::probe(title).count("audio"), 1);
       EXPECT_NEAR(audioSeconds(title), 3.0, 0.3);
       EXPECT_NEAR(videoSeconds(title), 3.0, 0.3);
       sync::expectInSync(title, dvd.marks);
     }},
    {"2. each of several sources keeps its own picture",
     [](const std::string& dir) {
       const Args sources = {copyInto(media::clipOfSize(640, 360), dir, "wide.avi"),
                             copyInto(media::clipOfSize(180, 320), dir, "tall.avi"),
                             copyInto(media::clipOfSize(176, 144), dir, "small.avi")};
       Args args{"--device", "PDA", "--output", dir};
       args.insert(args.end(), sources.begin(), sources.end());
       succeeded(encode(args));
       // Each picture is fitted into 320x240 by its own shape: 640x360 halves to 320x180, and
       // 180x320 times 0.75 is 135x240, expected with the even width 134. 176x144 already fits and
       // is not enlarged.
       const std::pair<const char*, std::pair<int, int>> expected[] = {
           {"wide_PocketPC.avi", {320, 180}},
           {"tall_PocketPC.avi", {134, 240}},
           {"small_PocketPC.avi", {176, 144}}};
       for (const auto& [name, size] : expected) {
         const test::Probe probed = test::probe(dir + "/" + name);
         const auto* video = probed.first("video");
         ASSERT_NE(video, nullptr) << name;
         EXPECT_EQ(std::make_pair(video->width, video->height), size) << name;
       }
     }},
    {"3. audio copied from an MPEG-4 ASP + MP3 AVI stays in step",
     [](const std::string& dir) {
       const std::string out = dir + "/copy.avi";
       const sync::Source& source = marked::mpeg4AspAvi();
       succeeded(encode({"--device", "PDA", "--audio-copy", "--output", out, source.path}));
       const auto audio = test::decodeStream(out, "a");
       EXPECT_NEAR(audio.seconds, 3.0, 0.2);
       // front() is reached only when the expectation fails, that is when there is at least one
       // complaint.
       EXPECT_TRUE(audio.complaints.empty()) << audio.complaints.front();
       EXPECT_NEAR(videoSeconds(out), 3.0, 0.2);
       sync::expectInSync(out, source);
     }},
    {"4. a cut of an MPEG-2 program stream starts cleanly, frame by frame",
     [](const std::string& dir) {
       const std::string out = dir + "/cut.avi";
       succeeded(encode({"--device", "PDA", "--start", "3", "--length", "10", "--output", out,
                         media::movingBarProgramStream()}));
       const auto pictures = test::greyPictures(out, 320, 240);
       // 10 s at 25 pictures a second, give or take three.
       EXPECT_NEAR(static_cast<double>(pictures.size()), 250, 3);
       const int first = expectConsecutiveFrames(pictures);
       // The asked 3 s, to the frame (75).
       EXPECT_EQ(first, 75);
     }},
    {"5. UTF-8 subtitles are drawn as written",
     [](const std::string& dir) {
       const int plain = subtitleWidth(dir, "ascii", "cafe cafe cafe");
       // An ASSERT, because the widths below are compared with this one: if no text were drawn at
       // all, 0 would match 0 and the case would pass.
       ASSERT_GT(plain, 40) << "no subtitle drawn";
       // The accented text has as many characters as the plain one, 14, but 17 bytes. Read one
       // byte at a time it would draw three more characters and fall outside the 5 %. In these
       // literals the space ends the hex escape; a letter from a to f there would be taken into
       // it.
       EXPECT_NEAR(subtitleWidth(dir, "utf8", "caf\xC3\xA9 caf\xC3\xA9 caf\xC3\xA9"), plain,
                   plain * 0.05);
       // A Latin-1 file is not UTF-8: it is read in its own character set.
       EXPECT_NEAR(subtitleWidth(dir, "latin1", "caf\xE9 caf\xE9 caf\xE9"), plain, plain * 0.05);
       // A character set the user names is the one a file that is not UTF-8
       // is read in, whatever the detector would guess (Latin-1 here).
       const std::string srt = dir + "/named.srt";
       test::writeFile(srt, "1\n00:00:00,000 --> 00:00:02,000\ncaf\xE9 caf\xE9 caf\xE9\n\n");
       const CliResult named =
           encode({"--device", "PDA", "--sub", srt, "--sub-encoding", "cp1251", "--log", "--output",
                   dir + "/named.avi", media::blackClip()});
       succeeded(named);
       // Only the logged encoder command is checked here, not the drawn text; --log is what puts
       // it into the output.
       EXPECT_NE(named.out.find("-subcp 'cp1251'"), std::string::npos) << named.out;
     }},
    {"6. a cut-off MP4 is refused when it is chosen",
     [](const std::string& dir) {
       const std::string out = dir + "/cut-off.avi";
       const CliResult result = encode({"--device", "PDA", "--output", out, media::cutOffMp4()});
       EXPECT_NE(result.status, 0) << result.all();
       EXPECT_NE(result.err.find("cannot decode a frame"), std::string::npos) << result.all();
       EXPECT_FALSE(test::fileExists(out));
     }},
    {"7. a long-GOP preview keeps its length; a cut holds the part asked for",
     [](const std::string& dir) {
       const std::string sample = dir + "/sample.avi";
       succeeded(
           encode({"--device", "PDA", "--preview", "--output", sample, media::movingBarLongGop()}));
       EXPECT_NEAR(videoSeconds(sample), 10.0, 0.3);
       // From 3 s (frame 75, between the keyframes at 0 and 6 s) to the
       // source's end at 12 s.
       const std::string cut = dir + "/cut.avi";
       const CliResult result = encode({"--device", "PDA", "--start", "3", "--length", "10",
                                        "--log", "--output", cut, media::movingBarLongGop()});
       succeeded(result);
       // 3 s plus the asked 10 s would end at 13 s, past the source's end, so 9 s remain: 225
       // pictures at 25 a second. A cut begun at the keyframe before the asked time would show
       // frame 0 first, not 75.
       EXPECT_NEAR(videoSeconds(cut), 9.0, 0.1);
       const auto pictures = test::greyPictures(cut, 320, 240);
       EXPECT_EQ(pictures.size(), 225u);
       EXPECT_EQ(expectConsecutiveFrames(pictures), 75) << "the asked 3 s, to the frame";
       EXPECT_NE(result.out.find("the cut starts at the asked 3 s to the frame"), std::string::npos)
           << "the log says where the cut starts";
     }},
    {"8. the repair of folder.avi.files/clip.avi stays in its folder",
     [](const std::string& dir) {
       const std::string clip =
           copyInto(media::mpeg4AspAvi(), dir + "/folder.avi.files", "clip.avi");
       succeeded(test::runCli({"repair", "--device", "PDA", clip}));
       EXPECT_TRUE(test::fileExists(dir + "/folder.avi.files/clip_resynched.avi"));
       // The folder's name holds ".avi" too: putting the suffix at the first ".avi" of the path
       // would lead to this other folder.
       EXPECT_FALSE(std::filesystem::exists(dir + "/folder_resynched.avi.files"));
     }},
    {"9. the Archos container step and the repair keep every MP3 frame",
     [](const std::string& dir) {
       const sync::Source& source = marked::mpeg4AspAvi();
       succeeded(encode(
           {"--device", "Archos AV400/PMA400 series", "--output", dir + "/clip.avi", source.path}));
       const std::string archos = dir + "/clip.avi";
       const auto copied = test::decodeStream(archos, "a");
       EXPECT_TRUE(copied.complaints.empty()) << copied.complaints.front();
       EXPECT_NEAR(copied.seconds, 3.0, 0.15);
       sync::expectInSync(archos, source);
       // The repair takes the Archos output as its source, so its length is compared with that
       // file's measured length, not with the nominal 3 s.
       succeeded(test::runCli({"repair", "--device", "PDA", archos}));
       const auto repaired = test::decodeStream(dir + "/clip_resynched.avi", "a");
       EXPECT_TRUE(repaired.complaints.empty()) << repaired.complaints.front();
       EXPECT_NEAR(repaired.seconds, copied.seconds, 0.05);
     }},
    {"10. 5.1 AC-3 copied from Matroska keeps the video whole and a true header",
     [](const std::string& dir) {
       const std::string out = dir + "/surround.avi";
       const sync::Source& surround = marked::ac3SurroundMkv();
       succeeded(encode({"--device", "PDA", "--audio-copy", "--output", out, surround.path}));
       EXPECT_GE(videoSeconds(out), 2.9);
       const test::Probe probed = test::probe(out);
       const auto* audio = probed.first("audio");
       ASSERT_NE(audio, nullptr);
       // Still the source's codec: the track was copied, not encoded anew.
       EXPECT_EQ(audio->codec, "ac3");
       // The header states the stream's own rate, so players time it right.
       EXPECT_EQ(test::playerIdentifies(out, "ID_AUDIO_BITRATE"), "448000");
       // ffprobe may report no length for the stream; the stated length is then skipped, and the
       // decoded length below is checked either way.
       if (audio->headerSeconds) {
         EXPECT_NEAR(*audio->headerSeconds, 3.0, 0.2);
       }
       EXPECT_NEAR(audioSeconds(out), 3.0, 0.2);
       sync::expectInSync(out, surround);
     }},
    {"11. MP2 copied from an MPEG-2 program stream stays in step",
     [](const std::string& dir) {
       const std::string out = dir + "/copy.avi";
       const sync::Source& source = marked::mpeg2ProgramStream();
       succeeded(encode({"--device", "PDA", "--audio-copy", "--output", out, source.path}));
       EXPECT_EQ(test::probe(out).first("audio")->codec, "mp2");
       sync::expectInSync(out, source);
     }},
};

// The case's own words in the test's listing (not its bytes).
void PrintTo(const WrongOutput& wrong, std::ostream* os) { *os << wrong.what; }

class WrongOutputsE2ETest : public ::testing::TestWithParam<WrongOutput> {};

TEST_P(WrongOutputsE2ETest, IsRightNow) {
  // Checked before the case runs, so that a program not yet built is named as such instead of
  // appearing as a wrong output.
  for (const char* program : {"velmora-cli", "VidIzo", "velmora-mencoder", "vstrip"})
    ASSERT_TRUE(test::fileExists(test::binDir() + "/" + program)) << "build " << program;
  // A new folder for each case lets several of them use the same file name, such as copy.avi in
  // cases 3 and 11.
  GetParam().tryIt(test::makeTempDir("wrong-output"));
}

INSTANTIATE_TEST_SUITE_P(Cases, WrongOutputsE2ETest, ::testing::ValuesIn(kWrongOutputs),
                         [](const ::testing::TestParamInfo<WrongOutput>& info) {
                           // The index starts at 0, so row 5 runs as
                           // Cases/WrongOutputsE2ETest.IsRightNow/Case5. The row's text cannot
                           // serve as the name: gtest accepts no spaces or punctuation there.
                           return "Case" + std::to_string(info.index + 1);
                         });

}  // namespace
}  // namespace velmora
