// Identification with the real player on generated clips, and the DVD
// listing program on a dvdauthor title set.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "app/SilentMainModelHost.h"
#include "core/MediaCommands.h"
#include "core/Sarouk.h"
#include "core/Text.h"
#include "core/VstripListing.h"
#include "media/FileInformationModel.h"
#include "media/MediaIdentifier.h"
#include "media/ShellScriptRunner.h"
#include "platform/MemoryStore.h"
#include "platform/ScriptWriter.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/SyncMarks.h"
#include "tests/support/TestEnvironment.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
namespace media = test::media;
using Strings = std::vector<std::string>;

std::string installed(const std::string& program) {
  for (const auto& folder : split(std::getenv("PATH"), ':'))
    if (::access((folder + "/" + program).c_str(), X_OK) == 0) return folder + "/" + program;
  return "";
}

// A working directory laid out as the application prepares it: links to the
// interpreter, the player and the listing program.
std::string preparedWorkDir() {
  const std::string dir = test::makeTempDir("work");
  fs::create_symlink("/bin/sh", dir + "/mencodersh");
  fs::create_symlink(installed("mplayer"), dir + "/mplayer");
  fs::create_symlink(test::binDir() + "/vstrip", dir + "/vstrip");
  return dir;
}

class IdentifyE2E : public ::testing::Test {
 protected:
  Result<Identification> identify(const std::string& file) {
    return MediaIdentifier(workDir_, runner_).mplayer_VidInfo(file);
  }

  std::string workDir_ = preparedWorkDir();
  ShellScriptRunner runner_{60};
};

struct ClipCase {
  const char* name;
  std::function<std::string()> make;
  const char* width;
  const char* height;
  const char* fourCC;
  const char* compressor;
  const char* hertz;
  const char* channels;
  Strings audioStreams;
  Strings subtitleStreams;
  int duration;  // seconds, -1 when the player cannot know it (program streams)
};

const std::vector<ClipCase>& clipCases() {
  static const std::vector<ClipCase> cases = {
      {"mpeg2-ps",
       media::mpeg2ProgramStream,
       "160",
       "120",
       "0x10000002",
       "Unknown Codec",
       "48000",
       "2",
       {"Stream 0"},
       {},
       -1},
      {"h264-aac",
       media::h264AacMp4,
       "160",
       "120",
       "H264",
       "Intel Conferencing",
       "48000",
       "2",
       {"Stream 0"},
       {},
       2},
      {"mono-44100",
       media::mono44100,
       "160",
       "120",
       "H264",
       "Intel Conferencing",
       "44100",
       "1",
       {"Stream 0"},
       {},
       2},
      {"audio-22050",
       media::audio22050,
       "160",
       "120",
       "DX50",
       "DivX 5",
       "22050",
       "2",
       {"Stream 1"},
       {},
       2},
      {"audio-11025",
       media::audio11025,
       "160",
       "120",
       "XVID",
       "XviD MPEG4",
       "11025",
       "1",
       {"Stream 1"},
       {},
       2},
      {"mkv",
       media::mkvTwoAudioOneSubtitle,
       "160",
       "120",
       "H264",
       "Intel Conferencing",
       "48000",
       "1",
       {"Stream 0: eng", "Stream 1: fre"},
       {"Subtitle 0: ger"},
       2},
      {"mpeg4-asp",
       media::mpeg4AspAvi,
       "160",
       "120",
       "XVID",
       "XviD MPEG4",
       "44100",
       "2",
       {"Stream 1"},
       {},
       2},
  };
  return cases;
}

TEST_F(IdentifyE2E, RecordsEachClipAsThePlayerSeesIt) {
  for (const auto& c : clipCases()) {
    SCOPED_TRACE(c.name);
    const std::string clip = c.make();
    auto id = identify(clip);
    ASSERT_TRUE(id.ok()) << id.error();
    const EnumVid& v = id->VidInfo;
    EXPECT_EQ(v.dsMediaVideoWidth, c.width);
    EXPECT_EQ(v.dsMediaVideoHeight, c.height);  // 4:3 display aspect keeps 160x120
    EXPECT_NEAR(v.dsMediaVideoAspect, 1.3333, 0.001);
    EXPECT_EQ(v.dsMediaVideoFourCC, c.fourCC);
    EXPECT_EQ(v.dsMediaVideoComp, c.compressor);
    EXPECT_DOUBLE_EQ(v.FPS, 25.0);
    EXPECT_EQ(id->Framerate, "25.000");
    EXPECT_EQ(id->FourCC, c.fourCC);
    EXPECT_EQ(v.dsMediaAudioHertz, c.hertz);
    EXPECT_EQ(v.dsMediaAudioChannels, c.channels);
    EXPECT_NE(v.dsMediaAudioFormatTag, "UNKNOWN");
    EXPECT_EQ(id->audioStreams, c.audioStreams);
    EXPECT_EQ(v.dsMediaAudioStreams, static_cast<int>(c.audioStreams.size()));
    EXPECT_EQ(id->subtitleStreams, c.subtitleStreams);
    EXPECT_EQ(id->offersAudioChooser(), c.audioStreams.size() > 1);
    if (c.duration >= 0) {
      EXPECT_EQ(v.dsMediaDuration, c.duration);
      EXPECT_EQ(id->Vidsize, c.duration * 1000);
    }
    EXPECT_EQ(v.dsMediaFileSize, 0);                       // far below 1 MiB
    EXPECT_TRUE(test::fileExists(workDir_ + "/log.txt"));  // kept for the log window
  }
}

// An MPEG program stream lasts as its time stamps say: the player estimates
// 53 s for this 60 s one from its mux rate (a nearly still picture), and the
// window showed that, the progress shares were weighed by it.
TEST_F(IdentifyE2E, AProgramStreamLastsAsLongAsItsTimeStampsSay) {
  const test::sync::Source marked =
      test::sync::makeSource({.seconds = 60,
                              .width = 160,
                              .height = 120,
                              .output = {"-c:v", "mpeg2video", "-c:a", "mp2"},
                              .extension = "mpg"});
  auto id = identify(marked.path);
  ASSERT_TRUE(id.ok()) << id.error();
  EXPECT_EQ(id->VidInfo.dsMediaDuration, 60);
  EXPECT_EQ(id->Vidsize, 60'000);
  EXPECT_NEAR(id->lengthSeconds, 60, 0.1);
}

// The file information window on real files, for an AV400: the verdicts
// judge the stream's own codec (the player names only its decoder).
TEST_F(IdentifyE2E, FileInformationJudgesTheRealStreams) {
  struct NoWindows final : FileInformationHost {
    void setMainWindowEnabled(bool) override {}
  };
  struct NoPlayer final : WatchedPlayer {
    bool start(const std::vector<std::string>&) override { return false; }
    bool running() override { return false; }
  };
  const struct {
    const char* name;
    std::function<std::string()> make;
    const char* fourCC;
    Verdict codec;
    const char* audioCodec;
    Verdict audio;
    const char* aspect;
    const char* height;
    Verdict pixelRate;
  } cases[] = {
      {"DX50 + MP3", [] { return media::aviWith("DX50", "libmp3lame"); }, "DX50", Verdict::Accepted,
       "MP3", Verdict::Accepted, "1.3333", "120", Verdict::Accepted},
      {"XVID + AC-3", [] { return media::aviWith("XVID", "ac3"); }, "XVID", Verdict::Accepted,
       "AC3", Verdict::Rejected, "1.3333", "120", Verdict::Accepted},
      {"DIVX + IMA ADPCM", [] { return media::aviWith("DIVX", "adpcm_ima_wav"); }, "DIVX",
       Verdict::Accepted, "IMAADPCM", Verdict::Doubtful, "1.3333", "120", Verdict::Accepted},
      {"FMP4 + MS ADPCM", [] { return media::aviWith("FMP4", "adpcm_ms"); }, "FMP4",
       Verdict::Rejected, "ADPCM", Verdict::Doubtful, "1.3333", "120", Verdict::Accepted},
      {"FMP4 + PCM", [] { return media::aviWith("FMP4", "pcm_s16le"); }, "FMP4", Verdict::Rejected,
       "PCM", Verdict::Rejected, "1.3333", "120", Verdict::Accepted},
      {"16:9", [] { return media::aviWith("DX50", "libmp3lame", "320x240", "16:9"); }, "DX50",
       Verdict::Accepted, "MP3", Verdict::Accepted, "1.7778", "180", Verdict::Accepted},
      // 720 x 576 x 25 = 10368000 pixels a second, above the AV400's 10200000.
      {"720x576 over the pixel rate",
       [] { return media::aviWith("XVID", "libmp3lame", "720x576", "5:4"); }, "XVID",
       Verdict::Accepted, "MP3", Verdict::Accepted, "1.2500", "576", Verdict::Rejected},
  };
  MemoryStore store;
  SilentMainModelHost mainHost;
  test::FakeDialogs dialogs;
  MainModel main(store, mainHost, dialogs);
  main.setDevice("Archos AV400/PMA400 series");
  LinuxSystemDescription system(workDir_);
  NoPlayer player;
  NoWindows host;
  FileInformationModel window(main, workDir_, system, player, host, dialogs);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto id = identify(c.make());
    ASSERT_TRUE(id.ok()) << id.error();
    main.edit().VidInfo() = id->VidInfo;
    window.FormActivate();
    const FileInfoFields& f = window.fields();
    EXPECT_EQ(f.Edit5, c.fourCC);
    EXPECT_EQ(window.picture(Judged::FourCC).verdict, c.codec);
    EXPECT_EQ(f.Edit10, c.audioCodec);
    EXPECT_EQ(window.picture(Judged::AudioCodec).verdict, c.audio);
    EXPECT_EQ(f.Edit17, c.aspect);
    EXPECT_EQ(f.Edit7, c.height);
    EXPECT_EQ(window.picture(Judged::PixelRate).verdict, c.pixelRate);
    EXPECT_EQ(f.Edit13, "Stereo");
    EXPECT_TRUE(startsWith(f.Edit1, "MPlayer ")) << "the player's own banner: " << f.Edit1;
    EXPECT_FALSE(f.Edit3.empty());
  }
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(IdentifyE2E, WritesTheIdentifyScriptWithTheSourceQuoted) {
  const std::string clip = media::h264AacMp4();
  ASSERT_TRUE(identify(clip).ok());
  EXPECT_EQ(test::readFile(workDir_ + "/temp.bat"),
            "#!/bin/sh\n./mplayer -frames 1 -quiet -vo null -ao null -identify '" + clip +
                "' > log.txt\n");
}

TEST_F(IdentifyE2E, HostilePathsAreIdentifiedLikeTheOriginal) {
  const std::string dest = test::makeTempDir("hostile");
  const std::string plain = media::mpeg4AspAvi();
  auto expected = identify(plain);
  ASSERT_TRUE(expected.ok()) << expected.error();
  // The second name would read as a length line (and fail the conversion)
  // if the player's echo of the name were parsed.
  for (const std::string& stem :
       {std::string(media::kHostileStem), std::string("trap\nID_LENGTH=abc\nID_AUDIO_ID=9")}) {
    const std::string hostile = media::copyToHostilePath(plain, dest, stem);
    SCOPED_TRACE(hostile);
    auto id = identify(hostile);
    ASSERT_TRUE(id.ok()) << id.error();
    EXPECT_EQ(id->VidInfo.dsMediaVideoFourCC, "XVID");
    EXPECT_EQ(id->VidInfo.dsMediaDuration, expected->VidInfo.dsMediaDuration);
    EXPECT_EQ(id->audioStreams, expected->audioStreams);
  }
}

TEST_F(IdentifyE2E, UnreadableSourcesGiveAClearError) {
  const std::string missing = test::makeTempDir("m") + "/missing.avi";
  const std::pair<std::string, std::string> cases[] = {
      {media::notAVideo(), "found no video"},
      {media::truncatedMp4(), "found no video"},
      {missing, "does not exist"},
      {test::makeTempDir("folder"), "is a folder"},
  };
  for (const auto& [file, message] : cases) {
    SCOPED_TRACE(file);
    auto id = identify(file);
    ASSERT_FALSE(id.ok());
    EXPECT_TRUE(Sar_StringInString(id.error(), message)) << id.error();
  }
}

TEST_F(IdentifyE2E, ATruncatedFileThePlayerCanOpenGivesASaneRecord) {
  auto id = identify(media::truncatedAvi());
  ASSERT_TRUE(id.ok()) << id.error();
  EXPECT_EQ(id->VidInfo.dsMediaVideoWidth, "160");
  EXPECT_EQ(id->VidInfo.dsMediaVideoFourCC, "XVID");
  EXPECT_GE(id->VidInfo.dsMediaDuration, 0);
}

TEST_F(IdentifyE2E, AMissingInterpreterIsReportedNotIgnored) {
  fs::remove(workDir_ + "/mencodersh");
  auto id = identify(media::h264AacMp4());
  ASSERT_FALSE(id.ok());
  EXPECT_TRUE(Sar_StringInString(id.error(), "mencodersh")) << id.error();
}

TEST_F(IdentifyE2E, RemovesAnOlderDvdListing) {
  test::writeFile(workDir_ + "/TEMP.TXT", "Duration: PGC 1:09:09:09\n");
  ASSERT_TRUE(identify(media::h264AacMp4()).ok());
  EXPECT_FALSE(test::fileExists(workDir_ + "/TEMP.TXT"));
}

// --- the DVD listing program ------------------------------------------------

struct ToolRun {
  int exitCode;
  std::string out;
  std::string err;
};

ToolRun runVstrip(const Strings& args) {
  const std::string dir = test::makeTempDir("vstrip");
  const ScriptDialect& sh = ScriptDialect::posix();
  std::string command = sh.quote(test::binDir() + "/vstrip");
  for (const auto& arg : args) command.append(" ").append(sh.quote(arg));
  command.append(" >").append(sh.quote(dir + "/out")).append(" 2>").append(sh.quote(dir + "/err"));
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status),
          test::readFile(dir + "/out"), test::readFile(dir + "/err")};
}

TEST(VstripE2E, ListsTheDvdauthorTitleSet) {
  const auto& dvd = media::dvdTitleSet();
  const Strings expected = {"Video: MPEG-2,352x288,PAL,4:3", "Audio: AC3,48000 Hz,2 ch,128,en",
                            "Subtitle: 0,de", "Duration: PGC 1:00:00:03"};
  std::string listing;
  for (const auto& line : expected) listing += line + "\n";
  for (const Strings& args : {Strings{"-l", "-i" + dvd.ifo}, Strings{"-i", dvd.ifo, "-l"},
                              Strings{"-l", "-i" + dvd.dir + "/vts_01_0.ifo"}}) {
    ToolRun run = runVstrip(args);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, listing);
  }
}

TEST(VstripE2E, DamagedOrForeignFilesGiveAMessageAndNoLine) {
  const auto& dvd = media::dvdTitleSet();
  const std::string dir = test::makeTempDir("damaged");
  const std::string ifo = test::readFile(dvd.ifo);
  test::writeFile(dir + "/cut.IFO", ifo.substr(0, 3000));
  test::writeFile(dir + "/empty.IFO", "");
  const std::pair<std::string, std::string> cases[] = {
      {dir + "/cut.IFO", "outside the file"},          {dir + "/empty.IFO", "too short"},
      {dvd.dir + "/VIDEO_TS.IFO", "menu information"}, {media::h264AacMp4(), "not a DVD title set"},
      {dir + "/missing.IFO", "no such file"},          {dir, "not a regular file"},
  };
  for (const auto& [path, message] : cases) {
    SCOPED_TRACE(path);
    ToolRun run = runVstrip({"-l", "-i" + path});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(Sar_StringInString(run.err, message)) << run.err;
  }
  EXPECT_EQ(runVstrip({"-l"}).exitCode, 2);
}

// Corrupting bytes of the tables the reader follows must never crash it: it
// either lists (with whatever the bytes now say) or refuses without a line.
TEST(VstripE2E, SurvivesCorruptedTables) {
  const std::string original = test::readFile(media::dvdTitleSet().ifo);
  const std::string dir = test::makeTempDir("corrupt");
  std::srand(7);
  for (int round = 0; round < 40; ++round) {
    std::string bytes = original;
    for (int i = 0; i < 8; ++i) {
      const std::size_t regions[] = {0x0C0, 0x200, 0x1000};  // pointers, attributes, chains
      const std::size_t at = regions[std::rand() % 3] + std::rand() % 0x100;
      bytes[at] = static_cast<char>(std::rand() % 256);
    }
    const std::string path = dir + "/r" + std::to_string(round) + ".IFO";
    test::writeFile(path, bytes);
    ToolRun run = runVstrip({"-l", "-i" + path});
    ASSERT_TRUE(run.exitCode == 0 || run.exitCode == 1) << "round " << round;
    if (run.exitCode == 1) {
      EXPECT_EQ(run.out, "");
    }
  }
}

// The source-selection road: identify the first VOB, then run the listing
// script from the working directory and read Temp.txt into the same record.
TEST_F(IdentifyE2E, DvdListingCompletesTheVobIdentification) {
  const auto dvd = media::copyDvdTitleSet(test::makeTempDir("dvd $x 'q'") + "/VIDEO_TS");
  auto id = identify(dvd.vobs.front());
  ASSERT_TRUE(id.ok()) << id.error();
  EXPECT_EQ(id->audioStreams, Strings{"Stream 128"});
  EXPECT_EQ(id->VidInfo.dsMediaVideoWidth, "352");

  const ScriptDialect& sh = ScriptDialect::posix();
  ASSERT_TRUE(writeScriptFile(workDir_, {vstripScriptLine(sh, dvd.ifo)}, sh).ok());
  ASSERT_TRUE(runner_.runScript(workDir_, "temp.bat").ok());
  Strings dvdSubtitles{"stale"};
  Status applied = applyVstripListing(test::readFile(workDir_ + "/Temp.txt"), id->VidInfo,
                                      id->audioStreams, dvdSubtitles, id->Vidsize);
  ASSERT_TRUE(applied.ok()) << applied.error();
  EXPECT_EQ(id->audioStreams, Strings{"Stream 128 (AC3)"});
  EXPECT_EQ(id->VidInfo.dsMediaDuration, 3);
  EXPECT_EQ(id->Vidsize, 3000);
  EXPECT_EQ(id->VidInfo.dsMediaVideoComp, "MPEG-2");
  EXPECT_EQ(dvdSubtitles, Strings{"0,de"});
}

TEST(DvdFixture, GapVariantSkipsPartThree) {
  const std::string dir = test::makeTempDir("gap");
  const auto dvd = media::dvdTitleSetWithGap(dir);
  EXPECT_TRUE(test::fileExists(dir + "/VTS_01_1.VOB"));
  EXPECT_TRUE(test::fileExists(dir + "/VTS_01_2.VOB"));
  EXPECT_FALSE(test::fileExists(dir + "/VTS_01_3.VOB"));
  EXPECT_TRUE(test::fileExists(dir + "/VTS_01_4.VOB"));
  EXPECT_TRUE(test::fileExists(dvd.ifo));
  // The parts together are the whole title, cut at sector boundaries.
  std::size_t total = 0;
  for (const auto& vob : dvd.vobs) {
    const auto size = fs::file_size(vob);
    EXPECT_EQ(size % 2048, 0u);
    total += size;
  }
  EXPECT_GT(total, 100000u);
}

}  // namespace
}  // namespace velmora
