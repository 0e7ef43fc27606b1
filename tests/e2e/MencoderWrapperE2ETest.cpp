// The encoder wrapper with the real MEncoder on every kind of source it has to
// mend: each output is identified afterwards, and its video (counted in
// distinct pictures, since duplicated frames are what goes wrong) and its
// audio must both last about as long as the source.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <functional>
#include <set>

#include "core/Text.h"
#include "platform/JobState.h"
#include "platform/SqliteStore.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/SyncSources.h"
#include "tests/support/SyncTitleSet.h"
#include "tests/support/TestEnvironment.h"

extern char** environ;

namespace velmora {
namespace {

namespace media = test::media;
namespace sync = test::sync;
namespace marked = test::sync::marked;
using Strings = std::vector<std::string>;

Strings words(const std::string& text) {
  Strings out;
  for (const auto& w : split(text, ' '))
    if (!w.empty()) out.push_back(w);
  return out;
}

// Runs `argv` (PATH searched, no shell) with standard input from `input`
// and standard output and error into files, in the folder `workDir` when one
// is given; returns the exit status.
int runProgram(const Strings& argv, const std::string& input, const std::string& output,
               const std::string& errors, const std::string& workDir = "") {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!workDir.empty()) posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());
  posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string capture(const Strings& argv, const std::string& dir) {
  runProgram(argv, "/dev/null", dir + "/captured.txt", dir + "/captured.err");
  return test::readFile(dir + "/captured.txt");
}

double number(std::string_view text) {
  double value = 0;
  const std::string clean = trim(text);
  std::from_chars(clean.data(), clean.data() + clean.size(), value);
  return value;
}

double containerSeconds(const std::string& file, const std::string& dir) {
  return number(capture({"ffprobe", "-v", "error", "-show_entries", "format=duration", "-of",
                         "default=nw=1:nk=1", file},
                        dir));
}

// The end of the last audio packet: what a player would hear.
double audioSeconds(const std::string& file, const std::string& dir) {
  const std::string packets =
      capture({"ffprobe", "-v", "error", "-select_streams", "a:0", "-show_entries",
               "packet=pts_time,duration_time", "-of", "csv=p=0", file},
              dir);
  double end = 0;
  for (const auto& line : split(packets, '\n')) {
    const auto fields = split(line, ',');
    if (fields.size() >= 2) end = std::max(end, number(fields[0]) + number(fields[1]));
  }
  return end;
}

// Distinct decoded pictures at 25 fps: a run that repeated one frame for the
// whole clip has the length but not the pictures.
double distinctVideoSeconds(const std::string& file, const std::string& dir) {
  const std::string hashes =
      capture({"ffmpeg", "-v", "error", "-i", file, "-map", "0:v:0", "-f", "framemd5", "-"}, dir);
  std::set<std::string> distinct;
  for (const auto& line : split(hashes, '\n')) {
    if (line.empty() || line[0] == '#') continue;
    const auto fields = split(line, ',');
    if (fields.size() >= 6) distinct.insert(trim(fields[5]));
  }
  return static_cast<double>(distinct.size()) / 25.0;
}

// `encoder` reading `parts` through cat, as the scripts feed a DVD title set
// to one encoder: a pipe, which cannot be re-read.
Strings throughCat(const Strings& parts, const Strings& encoder) {
  Strings argv{"sh", "-c", "cat -- \"$1\" \"$2\" \"$3\" | (shift 3; exec \"$@\")", "sh"};
  argv.insert(argv.end(), parts.begin(), parts.end());
  argv.insert(argv.end(), encoder.begin(), encoder.end());
  return argv;
}

// The marked title set as a row's source: its marks, and the length of the
// program stream it was authored from.
marked::RowSource titleSetMarks() {
  const sync::Source& marks = marked::dvdTitleSet().marks;
  return {marks.path, &marks};
}

// The option texts of a PDA (lavc, audio preload and delay) and of an Archos
// player (XviD, no delay), as the option builder writes them, sized for the
// tiny clips.
constexpr const char* kPda =
    "-audio-preload 0.8 -delay 0.1 -af volnorm -srate 22050 -oac mp3lame -lameopts "
    "mode=3:cbr:br=24 -subfont-autoscale 3 -noodml -vf "
    "pp=ac,scale=160:120,eq2=1.0:1.0:0.03:1.0,harddup -sws 9 -ovc lavc -lavcopts "
    "vcodec=mpeg4:mbd=1:last_pred=2:vstrict=1:threads=2:vmax_b_frames=0:vbitrate=248 -ffourcc "
    "DX50";
constexpr const char* kArchos =
    "-af volume=10 -oac mp3lame -lameopts mode=2:cbr:br=128 -subfont-autoscale 3 -noodml -vf "
    "pp=ac,scale=160:120,dsize=-1,harddup -sws 9 -ovc xvid -xvidencopts "
    "nopacked:noqpel:nogmc:notrellis:profile=asp5:threads=2:max_bframes=0:bitrate=1200 -ffourcc "
    "XVID";
// The DVD form reads the title set from cat's pipe as an MPEG program stream.
const std::string kPdaDvd = std::string("-demuxer 2 ") + kPda;
// A JBMM player: the DivX 4 encoder, which the wrapper has to translate.
constexpr const char* kJbmm =
    "-audio-preload 0.8 -delay 0.1 -srate 44100 -oac mp3lame -lameopts mode=2:cbr:br=128 -noodml "
    "-vf pp=ac,scale=160:120,harddup -sws 9 -ovc divx4 -divx4opts q=5:br=400 -ffourcc DX50";

struct EncodeCase {
  const char* name;
  std::function<marked::RowSource()> source;
  const char* options;
  bool titleSetThroughCat = false;  // the DVD form: marked::dvdTitleSet()'s parts through cat
};

void PrintTo(const EncodeCase& c, std::ostream* out) { *out << c.name; }

class MencoderWrapperE2E : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(MencoderWrapperE2E, OutputKeepsAllItsVideoAndAllItsAudio) {
  const EncodeCase& c = GetParam();
  const std::string dir = test::makeTempDir(c.name);
  const marked::RowSource row = c.source();
  const std::string& source = row.path;
  const std::string output = dir + "/out.avi";
  Strings argv{test::binDir() + "/velmora-mencoder"};
  if (!c.titleSetThroughCat) argv.push_back(source);
  for (auto& w : words(c.options)) argv.push_back(w);
  argv.insert(argv.end(), {"-o", output});
  if (c.titleSetThroughCat) {
    argv.push_back("-");
    argv = throughCat(marked::dvdTitleSet().parts.vobs, argv);
  }

  const int status = runProgram(argv, "/dev/null", dir + "/1.txt", dir + "/2.txt");
  const std::string log = test::readFile(dir + "/2.txt");
  ASSERT_EQ(status, 0) << log;

  const double expected = containerSeconds(source, dir);
  ASSERT_GT(expected, 1.5);
  const double video = distinctVideoSeconds(output, dir);
  const double audio = audioSeconds(output, dir);
  EXPECT_NEAR(video, expected, 0.35 * expected) << "video of " << c.name << "\n" << log;
  EXPECT_NEAR(audio, expected, 0.25 * expected) << "audio of " << c.name << "\n" << log;
  // In step with the sound, the picture from the source's first frame on.
  if (row.marks) {
    EXPECT_EQ(sync::expectInSync(output, *row.marks).firstSourceFrame(), 0) << log;
  }

  // The figures reached the user's store, where the progress window reads them
  // (MEncoder gives no share done of a pipe, whose size it cannot know).
  SqliteStore store(SqliteStore::userStorePath());
  if (!c.titleSetThroughCat) {
    EXPECT_GE(store.readInt(kEncoderKey, kMencoderPos).value_or(-1), 9000);
  }
  EXPECT_TRUE(store.readInt(kEncoderKey, kMencoderSpeed).has_value());
  EXPECT_TRUE(store.readInt(kEncoderKey, kMencoderSize).has_value());
  EXPECT_TRUE(store.readInt(kEncoderKey, kMencoderTrem).has_value());
}

// Every source kind once for a PDA (delay, lavc); the Archos text (XviD, no
// delay) where the reader itself is at fault; the DivX 4 translation; and
// the DVD form's pipe of a title set, which cannot be re-read.
INSTANTIATE_TEST_SUITE_P(
    SourceKinds, MencoderWrapperE2E,
    ::testing::Values(
        EncodeCase{"PdaMpeg4AspAvi", marked::markedRow<marked::mpeg4AspAvi>, kPda},
        EncodeCase{"PdaWmvAsf", marked::markedRow<marked::wmv2WmaAsf>, kPda},
        EncodeCase{"PdaH264Mp4", marked::markedRow<marked::h264AacMp4>, kPda},
        EncodeCase{"PdaMkv", marked::markedRow<marked::h264AacMkv>, kPda},
        EncodeCase{"PdaMov", marked::markedRow<marked::h264AacMov>, kPda},
        EncodeCase{"Pda3gp", marked::markedRow<marked::h263Aac3gp>, kPda},
        EncodeCase{"PdaFlv", marked::markedRow<marked::flvMp3>, kPda},
        EncodeCase{"PdaOgg", marked::markedRow<marked::theoraVorbisOgg>, kPda},
        EncodeCase{"PdaAacTransportStream", marked::markedRow<marked::h264AacTransport>, kPda},
        EncodeCase{"PdaMpeg2ProgramStream", marked::markedRow<marked::mpeg2ProgramStream>, kPda},
        EncodeCase{"ArchosMpeg4AspAvi", marked::markedRow<marked::mpeg4AspAvi>, kArchos},
        EncodeCase{"ArchosWmvAsf", marked::markedRow<marked::wmv2WmaAsf>, kArchos},
        EncodeCase{"ArchosH264TransportStream", marked::markedRow<marked::h264AacTransport>,
                   kArchos},
        EncodeCase{"JbmmDivx4", marked::markedRow<marked::mpeg2ProgramStream>, kJbmm},
        EncodeCase{"PdaTitleSetThroughPipe", titleSetMarks, kPdaDvd.c_str(), true}),
    [](const ::testing::TestParamInfo<EncodeCase>& info) { return std::string(info.param.name); });

// Two-pass encodes as the scripts run them: the first pass without sound,
// the second with it, both in the job's working folder, where the encoder
// keeps its two-pass log. libavcodec aborted the second pass of every MPEG
// program stream (the first pass's log had a gap); XviD keeps its own log.
constexpr const char* kPdaPass1 =
    "-subfont-autoscale 3 -noodml -nosound -vf pp=ac,scale=160:120,harddup -sws 9 -ovc lavc "
    "-lavcopts vcodec=mpeg4:turbo:vhq:vmax_b_frames=0:vbitrate=248:vpass=1 -ffourcc DX50";
constexpr const char* kPdaPass2 =
    "-audio-preload 0.8 -delay 0.1 -af volnorm -srate 22050 -oac mp3lame -lameopts "
    "mode=3:cbr:br=24 -subfont-autoscale 3 -noodml -vf pp=ac,scale=160:120,harddup -sws 9 -ovc "
    "lavc -lavcopts vcodec=mpeg4:vhq:vmax_b_frames=0:vbitrate=248:vpass=2 -ffourcc DX50";
constexpr const char* kArchosPass1 =
    "-subfont-autoscale 3 -noodml -nosound -vf pp=ac,scale=160:120,dsize=-1,harddup -sws 9 -ovc "
    "xvid -xvidencopts vhq=4:max_bframes=0:bitrate=1200:pass=1 -ffourcc XVID";
constexpr const char* kArchosPass2 =
    "-af volume=10 -oac mp3lame -lameopts mode=2:cbr:br=128 -subfont-autoscale 3 -noodml -vf "
    "pp=ac,scale=160:120,dsize=-1,harddup -sws 9 -ovc xvid -xvidencopts "
    "vhq=4:max_bframes=0:bitrate=1200:pass=2 -ffourcc XVID";

struct TwoPassCase {
  const char* name;
  const char* pass1;
  const char* pass2;
  bool dvdPipe;  // the DVD form: "cat part1 part2 part3 | mencoder -demuxer 2 ... -"
  std::function<marked::RowSource()> source = {};  // the program stream, when not the DVD form
};

void PrintTo(const TwoPassCase& c, std::ostream* out) { *out << c.name; }

class MencoderWrapperTwoPassE2E : public ::testing::TestWithParam<TwoPassCase> {};

TEST_P(MencoderWrapperTwoPassE2E, BothPassesSucceedAndTheOutputKeepsVideoAndAudio) {
  const TwoPassCase& c = GetParam();
  const std::string dir = test::makeTempDir(c.name);
  const std::string output = dir + "/out.avi";
  const std::string wrapper = test::binDir() + "/velmora-mencoder";
  std::string source;
  Strings parts;
  marked::RowSource row;
  if (c.dvdPipe) {
    parts = marked::dvdTitleSet().parts.vobs;
    ASSERT_EQ(parts.size(), 3u);
    source = "concat:" + parts[0] + "|" + parts[1] + "|" + parts[2];
    row = titleSetMarks();
  } else {
    row = c.source();
    source = row.path;
  }

  for (const char* pass : {c.pass1, c.pass2}) {
    Strings argv = c.dvdPipe ? Strings{wrapper, "-demuxer", "2"} : Strings{wrapper, source};
    for (auto& w : words(pass)) argv.push_back(w);
    argv.insert(argv.end(), {"-o", output});
    if (c.dvdPipe) {
      argv.push_back("-");
      argv = throughCat(parts, argv);
    }
    const int status = runProgram(argv, "/dev/null", dir + "/1.txt", dir + "/2.txt", dir);
    ASSERT_EQ(status, 0) << pass << "\n" << test::readFile(dir + "/2.txt");
  }

  const std::string log = test::readFile(dir + "/2.txt");
  const double expected = containerSeconds(source, dir);
  ASSERT_GT(expected, 1.5);
  EXPECT_NEAR(distinctVideoSeconds(output, dir), expected, 0.35 * expected) << log;
  EXPECT_NEAR(audioSeconds(output, dir), expected, 0.25 * expected) << log;
  // In step with the sound, the picture from the source's first frame on.
  if (row.marks) {
    EXPECT_EQ(sync::expectInSync(output, *row.marks).firstSourceFrame(), 0) << log;
  }
}

INSTANTIATE_TEST_SUITE_P(
    ProgramStreams, MencoderWrapperTwoPassE2E,
    ::testing::Values(TwoPassCase{"LavcProgramStream", kPdaPass1, kPdaPass2, false,
                                  marked::markedRow<marked::mpeg2ProgramStream>},
                      TwoPassCase{"XvidProgramStream", kArchosPass1, kArchosPass2, false,
                                  marked::markedRow<marked::mpeg2ProgramStream>},
                      TwoPassCase{"LavcDvdPipe", kPdaPass1, kPdaPass2, true},
                      TwoPassCase{"XvidDvdPipe", kArchosPass1, kArchosPass2, true}),
    [](const ::testing::TestParamInfo<TwoPassCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

// A cut of an MPEG program stream, with the option text's two spaces after
// "-ss": MEncoder's own reader seeking by time ends such a run after a frame
// with status 0; the wrapper reads it from the start and leaves the frames
// before the cut out.
TEST(MencoderWrapperCutE2E, ProgramStreamCutKeepsItsLengthWithVideoAndAudio) {
  const std::string dir = test::makeTempDir("cut");
  const std::string source = marked::mpeg2TwelveSeconds().path;
  const std::string output = dir + "/out.avi";
  Strings argv{test::binDir() + "/velmora-mencoder", source};
  for (auto& w : words(std::string(kPda) + "  -ss  3  -endpos 5 ")) argv.push_back(w);
  argv.insert(argv.end(), {"-o", output});

  const int status = runProgram(argv, "/dev/null", dir + "/1.txt", dir + "/2.txt");
  const std::string log = test::readFile(dir + "/2.txt");
  ASSERT_EQ(status, 0) << log;
  EXPECT_NE(log.find("the cut starts at the asked 3 s to the frame"), std::string::npos) << log;
  EXPECT_NEAR(containerSeconds(output, dir), 5.0, 0.6) << log;
  // Distinct pictures: the frames the reader repeats at the cut's start count once.
  EXPECT_NEAR(distinctVideoSeconds(output, dir), 5.0, 0.35 * 5.0) << log;
  EXPECT_NEAR(audioSeconds(output, dir), 5.0, 0.6) << log;
  // From the asked 3 s (the group of pictures before it at 2.88 s came out
  // with the sound 0.4 s late), in step.
  const sync::Source& marks = marked::mpeg2TwelveSeconds();
  const sync::Report report = sync::expectInSync(output, marks, 0.08, {.start = 3, .length = 5});
  EXPECT_NEAR(report.firstPictureSeconds(marks).value_or(-1), 3.0, marks.frameSeconds())
      << report.describe();
}

}  // namespace
}  // namespace velmora
