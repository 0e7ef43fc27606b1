// The output check on real files: the faulty outputs that passed it before
// (made here by MEncoder with the very lines the encoder wrapper ran then,
// so that the rows do not depend on the wrapper's mends) fail it now, each
// naming what a viewer would see; outputs that are right keep passing,
// through the whole program.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "tests/support/CheckFixtures.h"
#include "tests/support/CliProcess.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/SubtitleFixtures.h"
#include "tests/support/TestEnvironment.h"

namespace velmora {
namespace {

namespace media = test::media;
using Args = std::vector<std::string>;

// MEncoder's encode of `source` for the PDA as the wrapper ran it, with
// `extra` options (a decoder's threads, a cut).
Args encodeLine(const std::string& source, const std::string& output, const Args& extra) {
  // The picture size and FourCC set here are the ones kEncoded declares to the check. Change one
  // and the other must follow, or a row could fail over the size instead of the fault it is there
  // to show.
  Args line{"mencoder",
            source,
            "-oac",
            "mp3lame",
            "-lameopts",
            "mode=3:cbr:br=32",
            "-srate",
            "32000",
            "-noodml",
            "-vf",
            "scale=320:240,harddup",
            "-sws",
            "2",
            "-ovc",
            "lavc",
            "-lavcopts",
            "vcodec=mpeg4:vbitrate=248:threads=1",
            "-ffourcc",
            "DX50",
            "-o",
            output};
  line.insert(line.end(), extra.begin(), extra.end());
  return line;
}

// A video copy as the wrapper ran it: MEncoder's own reader, its A/V
// correction on.
Args copyLine(const std::string& source, const std::string& output, const Args& extra = {}) {
  // No -vf, size or -ffourcc here: the copied video keeps what the source's stream and MEncoder's
  // reader give it.
  Args line{"mencoder", source, "-oac", "mp3lame", "-lameopts", "mode=3:cbr:br=32",
            "-noodml",  "-ovc", "copy", "-o",      output};
  line.insert(line.end(), extra.begin(), extra.end());
  return line;
}

// A subtitle line over the whole clip, burnt in as the task's encoder line
// burns it (the set-up's font), for the encode writing `output`.
Args burntInSubtitle(const std::string& output) {
  // The name is fixed and the folder is the output's, so two outputs in one folder would share,
  // and overwrite, the same subtitle file.
  const std::string srt = std::filesystem::path(output).parent_path() / "line.srt";
  // One minute covers both the part asked for (6 s to 9 s) and the first seconds that the faulty
  // cut really holds, so the text is in the picture either way.
  media::writeOneLineSrt(srt, "00:00:00,000", "00:01:00,000");
  return {"-subfont-autoscale",
          "3",
          "-utf8",
          "-font",
          "/usr/share/fonts/truetype/ttf-bitstream-vera/Vera.ttf",
          "-sub",
          srt};
}

// ASSERT_EQ leaves only this function, not the test that called it: after a failed MEncoder run
// the caller still goes on to the check, with the test already marked as failed and the log shown.
void make(const Args& line, const std::string& dir) {
  const test::ProgramRun run = test::runProgram(line, dir + "/mencoder.log");
  ASSERT_EQ(run.status, 0) << test::readFile(dir + "/mencoder.log");
}

// The step runner's check form on `output`: its verdict line.
std::string verdict(const std::string& output, Args words) {
  words.insert(words.begin(), {test::binDir() + "/VidIzo", "check", output});
  const std::string err = output + ".check-err";
  const test::ProgramRun run = test::runProgram(words, err);
  // Status 0 is expected for a faulty output too, so callers must read the verdict from the
  // returned text, not from the status. EXPECT, not ASSERT, since the function returns a value.
  EXPECT_EQ(run.status, 0) << test::readFile(err);
  return run.out;
}

const Args kEncoded{"size=320x240", "fourcc=DX50", "scale=320x240"};

// The check words for an encode, the source last: encodedFrom("a.mkv", {"cut=6.00+3.00"}) gives
// size=320x240, fourcc=DX50, scale=320x240, cut=6.00+3.00, source=a.mkv.
Args encodedFrom(const std::string& source, const Args& more = {}) {
  Args words = kEncoded;
  words.insert(words.end(), more.begin(), more.end());
  words.push_back("source=" + source);
  return words;
}

// One faulty output. The members are functions so that building the table generates no clip and
// runs nothing: each is called inside its row's test, once the temporary folder and the source's
// path are known.
struct FaultyOutput {
  const char* what;
  std::function<std::string()> source;
  std::function<Args(const std::string& source, const std::string& output)> line;
  std::function<Args(const std::string& source)> check;
  // Matched as a substring, so a row gives only the part of the message that holds for it, even
  // from mid-sentence.
  const char* problem;  // what the verdict names
};

const FaultyOutput kFaulty[] = {
    {"H.264 decoded on 15 threads: empty frames open the video, frames lost at the end",
     media::barH264BFrames,
     [](const std::string& s, const std::string& o) {
       // The thread count is given outright so that the fault does not depend on the machine's
       // cores. It is the decoder's; the encoder keeps threads=1 from -lavcopts.
       return encodeLine(s, o, {"-lavdopts", "threads=15"});
     },
     [](const std::string& s) { return encodedFrom(s); }, "late: the video begins with"},
    {"HEVC decoded on 15 threads", media::barHevc,
     [](const std::string& s, const std::string& o) {
       return encodeLine(s, o, {"-lavdopts", "threads=15"});
     },
     [](const std::string& s) { return encodedFrom(s); }, "late: the video begins with"},
    {"the 0.2 s clip keeps one of its five frames", media::fiveFrameClip,
     [](const std::string& s, const std::string& o) {
       // A decoder with 15 frame threads can hold back 14 frames, more than the five this clip
       // has.
       return encodeLine(s, o, {"-lavdopts", "threads=15"});
     },
     [](const std::string& s) { return encodedFrom(s); }, "late: the video begins with"},
    {"a long-GOP cut from 6 s holds the first seconds", media::barHevc,
     [](const std::string& s, const std::string& o) {
       // -endpos counts from the -ss point, so this asks for 6 s to 9 s, which the check is told
       // as cut=6.00+3.00.
       return encodeLine(s, o, {"-ss", "6", "-endpos", "3"});
     },
     [](const std::string& s) { return encodedFrom(s, {"cut=6.00+3.00"}); },
     "the first picture is the source's at 0.00 s, the cut asked for 6.00 s"},
    {"the same cut with a subtitle burnt in: the picture above the subtitle tells", media::barHevc,
     [](const std::string& s, const std::string& o) {
       Args cut{"-ss", "6", "-endpos", "3"};
       // This writes the subtitle file as well as returning the options, so it must come before
       // MEncoder starts.
       const Args subtitle = burntInSubtitle(o);
       cut.insert(cut.end(), subtitle.begin(), subtitle.end());
       return encodeLine(s, o, cut);
     },
     [](const std::string& s) {
       // The check is told of the subtitle because the text makes the output's picture differ from
       // the source's where it lies.
       return encodedFrom(s, {"cut=6.00+3.00", "subtitles=1"});
     },
     "the first picture is the source's at 0.00 s, the cut asked for 6.00 s"},
    {"a copy of H.264 with B-frames loses frames to the A/V correction", media::barH264BFrames,
     [](const std::string& s, const std::string& o) { return copyLine(s, o); },
     [](const std::string& s) {
       // The words of kEncoded are left out: a copy is neither scaled nor given the DX50 code.
       return Args{"video=copy", "source=" + s};
     },
     "frames were dropped"},
    {"a copy of HEVC loses frames to the A/V correction", media::barHevc,
     [](const std::string& s, const std::string& o) { return copyLine(s, o); },
     [](const std::string& s) {
       return Args{"video=copy", "source=" + s};
     },
     "frames were dropped"},
    {"a copy read by MEncoder's TS reader carries its own code as FourCC", media::h264AacTransport,
     [](const std::string& s, const std::string& o) {
       // -mc 0 turns the A/V correction off, so that this row is about the FourCC and not about
       // dropped frames as in the two above.
       return copyLine(s, o, {"-mc", "0"});
     },
     [](const std::string& s) {
       return Args{"video=copy", "source=" + s};
     },
     ") is one players do not know"},
};

// GoogleTest finds this by the argument's namespace, so it must stay beside the struct; without it
// a failing row would print as raw bytes.
void PrintTo(const FaultyOutput& f, std::ostream* os) { *os << f.what; }

class FaultyOutputE2ETest : public ::testing::TestWithParam<FaultyOutput> {};

TEST_P(FaultyOutputE2ETest, FailsTheCheck) {
  for (const char* program : {"VidIzo", "velmora-measure"})
    ASSERT_TRUE(test::fileExists(test::binDir() + "/" + program)) << "build " << program;
  const FaultyOutput& f = GetParam();
  const std::string dir = test::makeTempDir("faulty");
  // Called once, so that the encode and the check work from the same file.
  const std::string source = f.source();
  const std::string output = dir + "/out.avi";
  make(f.line(source, output), dir);
  const std::string line = verdict(output, f.check(source));
  EXPECT_NE(line.find(": FAILED: "), std::string::npos) << line;
  // The named problem is looked for as well, so a row that fails the check for some other reason
  // does not count.
  EXPECT_NE(line.find(f.problem), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(Rows, FaultyOutputE2ETest, ::testing::ValuesIn(kFaulty),
                         [](const ::testing::TestParamInfo<FaultyOutput>& info) {
                           // Test names allow only letters, digits and underscores, so the row's
                           // text cannot serve. The index starts at 0, hence Row1 for the first; a
                           // row put in the middle renumbers those after it.
                           return "Row" + std::to_string(info.index + 1);
                         });

// ---- outputs that are right pass ---------------------------------------------

void passes(const test::CliResult& result) {
  EXPECT_EQ(result.status, 0) << result.all() << "\n--- 1.txt (tail)\n"
                              << test::readFile(test::cliWorkDir() + "1.txt").substr(0, 4000);
}

test::CliResult encode(Args args) {
  args.insert(args.begin(), {"encode", "--device", "PDA"});
  return test::runCli(args);
}

struct RightOutput {
  const char* what;
  std::function<void(const std::string& dir)> tryIt;
};

const RightOutput kRight[] = {
    {"H.264 with B-frames decoded on one thread (its one or two leading drop frames)",
     [](const std::string& dir) {
       // The clip and line of the first faulty row, with one decoder thread instead of 15:
       // together the two rows hold the check between passing a couple of leading drop frames and
       // failing a longer empty opening.
       const std::string source = media::barH264BFrames();
       const std::string output = dir + "/one-thread.avi";
       make(encodeLine(source, output, {"-lavdopts", "threads=1"}), dir);
       const std::string line = verdict(output, encodedFrom(source));
       EXPECT_NE(line.find(": ok ("), std::string::npos) << line;
     }},
    {"an encode with B-frames",
     [](const std::string& dir) {
       passes(encode({"--bframes", "--output", dir + "/b.avi", media::mpeg2TwelveSeconds()}));
     }},
    {"a soundtrack that goes on after the picture",
     [](const std::string& dir) {
       passes(encode({"--output", dir + "/tail.avi", media::audioOutlastsVideo()}));
     }},
    {"a DVD title set",
     [](const std::string& dir) {
       const media::DvdTitleSet dvd = media::copyDvdTitleSet(dir + "/VIDEO_TS");
       passes(encode({"--output", dir + "/title.avi", dvd.vobs[0]}));
     }},
    {"a preview and a cut that start where asked",
     [](const std::string& dir) {
       // Every picture of this source is a keyframe, so a cut can start exactly at 3 s, unlike the
       // long-GOP cuts above.
       passes(encode({"--preview", "--output", dir + "/sample.avi", media::barAllKeyframes()}));
       passes(encode({"--start", "3", "--length", "4", "--output", dir + "/cut.avi",
                      media::barAllKeyframes()}));
     }},
    {"a cut with a subtitle burnt in from its first picture",
     [](const std::string& dir) {
       const std::string srt = dir + "/line.srt";
       // The times are the source's, not the cut's: 3 s to 7 s is just the part that --start 3 and
       // --length 4 take.
       media::writeOneLineSrt(srt, "00:00:03,000", "00:00:07,000");
       passes(encode({"--start", "3", "--length", "4", "--sub", srt, "--output",
                      dir + "/subtitled.avi", media::barAllKeyframes()}));
     }},
    {"video copies of H.264 with B-frames and of HEVC",
     [](const std::string& dir) {
       // The same clips lose frames in the faulty rows, where copyLine runs MEncoder directly;
       // here the program builds its own copy.
       passes(encode({"--video-copy", "--output", dir + "/h264.avi", media::barH264BFrames()}));
       passes(encode({"--video-copy", "--output", dir + "/hevc.avi", media::barHevc()}));
     }},
};

void PrintTo(const RightOutput& r, std::ostream* os) { *os << r.what; }

class RightOutputE2ETest : public ::testing::TestWithParam<RightOutput> {};

TEST_P(RightOutputE2ETest, PassesTheCheck) {
  for (const char* program : {"velmora-cli", "VidIzo", "velmora-mencoder", "velmora-measure"})
    ASSERT_TRUE(test::fileExists(test::binDir() + "/" + program)) << "build " << program;
  GetParam().tryIt(test::makeTempDir("right"));
}

INSTANTIATE_TEST_SUITE_P(Rows, RightOutputE2ETest, ::testing::ValuesIn(kRight),
                         [](const ::testing::TestParamInfo<RightOutput>& info) {
                           return "Row" + std::to_string(info.index + 1);
                         });

}  // namespace
}  // namespace velmora
