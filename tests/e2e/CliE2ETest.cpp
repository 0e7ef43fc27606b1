// velmora-cli end to end: the program itself is run, as a user or a script
// runs it, on clips generated at test time; it drives the window's models,
// the queue runner, the real step runner and the real MEncoder (through the
// encoder wrapper). Every output is identified with ffprobe and checked:
// FourCC, picture size, duration, audio or none.

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "core/ScriptDialect.h"
#include "core/Text.h"
#include "platform/ProcStat.h"
#include "platform/RunGroup.h"
#include "platform/RunLock.h"
#include "platform/SqliteStore.h"
#include "tests/support/CliProcess.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/OutputProbe.h"
#include "tests/support/RunWatch.h"
#include "tests/support/SyncSources.h"
#include "tests/support/SyncTitleSet.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/Wait.h"
extern char** environ;

namespace velmora {
namespace {

namespace media = test::media;
namespace sync = test::sync;
namespace marked = test::sync::marked;
using namespace std::chrono_literals;
using Args = std::vector<std::string>;

using test::CliResult;

using test::spawnCli;

CliResult finish(pid_t pid, const std::string& outPath, const std::string& errPath) {
  return test::finishCli(pid, outPath, errPath);
}

CliResult cli(const Args& args, const Args& environmentChanges = {}) {
  return test::runCli(args, environmentChanges);
}

// ---- what an output is -----------------------------------------------------

struct Identity {
  std::string fourCC;  // the video stream's codec tag
  int width = 0;
  int height = 0;
  double seconds = 0;
  int audioStreams = 0;
  std::string audioCodec;
};

Identity identify(const std::string& path) {
  const test::Probe probed = test::probe(path);
  Identity id;
  if (const auto* video = probed.first("video")) {
    id.fourCC = video->tag;
    id.width = video->width;
    id.height = video->height;
  }
  if (const auto* audio = probed.first("audio")) id.audioCodec = audio->codec;
  id.audioStreams = probed.count("audio");
  id.seconds = probed.formatSeconds.value_or(0);
  return id;
}

// name=value lines of `identify`.
std::string field(const std::string& record, const std::string& name) {
  for (const std::string& line : split(record, '\n'))
    if (startsWith(line, name + "=")) return line.substr(name.size() + 1);
  return "<absent>";
}

std::vector<std::string> filesIn(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = ::opendir(dir.c_str())) {
    while (dirent* entry = ::readdir(d))
      if (entry->d_name[0] != '.') names.push_back(entry->d_name);
    ::closedir(d);
  }
  return names;
}

std::string workDir() { return test::cliWorkDir(); }

std::string trimSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// "name inode mtime" of every entry of `dir`, sorted: any replaced, added or
// rewritten entry changes it.
std::string entriesWithInodes(const std::string& dir) {
  std::vector<std::string> lines;
  for (const std::string& name : filesIn(dir)) {
    struct stat st {};
    if (::lstat((dir + "/" + name).c_str(), &st) != 0) continue;
    lines.push_back(name + " " + std::to_string(st.st_ino) + " " +
                    std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec));
  }
  std::sort(lines.begin(), lines.end());
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

std::string copyInto(const std::string& fixture, const std::string& dir, const std::string& name) {
  const std::string path = dir + "/" + name;
  test::writeFile(path, test::readFile(fixture));
  return path;
}

class CliE2ETest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* program : {"velmora-cli", "VidIzo", "velmora-mencoder", "vstrip"})
      ASSERT_TRUE(test::fileExists(test::binDir() + "/" + program)) << "build " << program;
  }

  // Encodes and checks that the run reported success and named its output.
  CliResult encodeOk(const Args& args) {
    Args all{"encode"};
    all.insert(all.end(), args.begin(), args.end());
    CliResult result = cli(all);
    EXPECT_EQ(result.status, 0) << result.all() << "\n--- 2.txt\n"
                                << test::readFile(workDir() + "2.txt");
    EXPECT_NE(result.out.find("have been encoded"), std::string::npos) << result.all();
    return result;
  }

  std::string out = test::makeTempDir("out");
};

// ---- identify --------------------------------------------------------------

TEST_F(CliE2ETest, IdentifyPrintsTheRecordAndTheJobValuesForTheDevice) {
  const CliResult avi = cli({"identify", "--device", "PDA", media::mpeg4AspAvi()});
  ASSERT_EQ(avi.status, 0) << avi.all();
  EXPECT_EQ(field(avi.out, "dsMediaVideoWidth"), "160");
  EXPECT_EQ(field(avi.out, "dsMediaVideoFourCC"), "XVID");
  EXPECT_EQ(field(avi.out, "FourCC"), "XVID");
  EXPECT_EQ(field(avi.out, "Framerate"), "25.000");
  EXPECT_EQ(field(avi.out, "nb_audio"), "0");
  EXPECT_EQ(field(avi.out, "Vidsize"), "2000");
  EXPECT_EQ(field(avi.out, "VidL"), "160") << "no enlargement past the source";
  EXPECT_EQ(field(avi.out, "VidH"), "120");
  EXPECT_EQ(field(avi.out, "modeDVD"), "<absent>");

  const media::DvdTitleSet dvd = media::copyDvdTitleSet(test::makeTempDir("dvd"));
  const CliResult title = cli({"identify", "--device", "PDA", dvd.vobs[1]});
  ASSERT_EQ(title.status, 0) << title.all();
  EXPECT_EQ(field(title.out, "modeDVD"), "1");
  EXPECT_EQ(field(title.out, "nbVobs"), "3");
  EXPECT_TRUE(equalsIgnoreCase(field(title.out, "fich_vob"), dvd.dir + "/VTS_01"))
      << field(title.out, "fich_vob");
  EXPECT_EQ(field(title.out, "VidL"), "320");

  const CliResult notVideo = cli({"identify", media::notAVideo()});
  EXPECT_EQ(notVideo.status, 1);
  EXPECT_NE(notVideo.err.find("velmora-cli: "), std::string::npos) << notVideo.all();
}

// ---- one job per encoder family --------------------------------------------

struct EncoderCase {
  const char* name;
  Args options;
  const char* outputName;  // in the output folder
  const char* fourCC;
  int width, height;
  std::function<marked::RowSource()> source = marked::markedRow<marked::mpeg4AspAvi>;
};

TEST_F(CliE2ETest, EachEncoderFamilyMakesItsFile) {
  const EncoderCase cases[] = {
      {"libavcodec", {"--device", "PDA"}, "clip_PocketPC.avi", "DX50", 160, 120},
      {"libavcodec two-pass",
       {"--device", "PDA", "--two-pass", "--output", out + "/two.avi"},
       "two.avi",
       "DX50",
       160,
       120},
      {"XviD", {"--device", "PC", "--xvid", "--size", "128x96"}, "clip_PC.avi", "XVID", 128, 96},
      {"XviD two-pass",
       {"--device", "PDA", "--xvid", "--two-pass", "--output", out + "/xvid2.avi"},
       "xvid2.avi",
       "XVID",
       160,
       120},
      {"DivX 4 (Gemsoc)",
       {"--device", "Gemsoc Media Jukebox"},
       "clip_GemsocMJB.avi",
       "DX50",
       160,
       120},
      {"DivX 4 (JBMM), two-pass",
       {"--device", "Archos JBMM10/20 series", "--two-pass", "--output", out + "/jbmm.avi"},
       "jbmm.avi",
       "DX50",
       352,  // enlarged and rounded to 16, as for the AV100
       272},
      // The container step re-multiplexes into the file the user named.
      {"Archos AV400 container step",
       {"--device", "Archos AV400/PMA400 series"},
       "clip_Archos.avi",
       "XVID",
       160,
       128},
      // A folder named like a file is never taken for the file's name (a
      // folder "x_.avi.d" would otherwise receive the output).
      {"Archos container step in a folder named x.avi.d",
       {"--device", "Archos AV400/PMA400 series", "--output", out + "/x.avi.d/clip.avi"},
       "x.avi.d/clip.avi",
       "XVID",
       160,
       128},
  };
  ASSERT_EQ(::mkdir((out + "/x.avi.d").c_str(), 0700), 0);
  ASSERT_EQ(::mkdir((out + "/x_.avi.d").c_str(), 0700), 0);
  for (const EncoderCase& c : cases) {
    SCOPED_TRACE(c.name);
    const marked::RowSource row = c.source();
    const std::string source = copyInto(row.path, out, "clip.avi");
    Args args = c.options;
    args.push_back(source);
    encodeOk(args);
    const std::string output = out + "/" + c.outputName;
    const Identity id = identify(output);
    EXPECT_EQ(id.fourCC, c.fourCC) << output;
    EXPECT_EQ(id.width, c.width);
    EXPECT_EQ(id.height, c.height);
    EXPECT_NEAR(id.seconds, identify(source).seconds, 0.5);
    EXPECT_EQ(id.audioStreams, 1);
    if (row.marks) sync::expectInSync(output, *row.marks);
  }
  EXPECT_FALSE(test::fileExists(out + "/clip_Archos.avi.velmora-streams"))
      << "the container step's input goes";
  EXPECT_EQ(filesIn(out + "/x.avi.d"), std::vector<std::string>{"clip.avi"});
  EXPECT_TRUE(filesIn(out + "/x_.avi.d").empty());
}

// ---- sources and job settings ----------------------------------------------

TEST_F(CliE2ETest, DvdTitleSetIsFedThroughCat) {
  const marked::TitleSet& dvd = marked::dvdTitleSet();
  const CliResult result =
      encodeOk({"--device", "PDA", "--log", "--output", out + "/movie.avi", dvd.parts.vobs[0]});
  EXPECT_NE(result.out.find("cat "), std::string::npos) << "the script pipes the parts";
  const Identity id = identify(out + "/movie.avi");
  EXPECT_EQ(id.fourCC, "DX50");
  EXPECT_EQ(id.width, 320);
  EXPECT_NEAR(id.seconds, 3.0, 0.6);
  EXPECT_EQ(id.audioStreams, 1);
  // The title from its first picture (the pipe lost its first group of
  // pictures), in step with its sound.
  EXPECT_EQ(sync::expectInSync(out + "/movie.avi", dvd.marks).firstSourceFrame(), 0);
}

TEST_F(CliE2ETest, AudioCopyNoAudioAndCut) {
  const sync::Source& marks = marked::mpeg4AspAvi();
  const std::string source = copyInto(marks.path, out, "clip.avi");
  encodeOk({"--device", "PDA", "--audio-copy", "--output", out + "/copy.avi", source});
  const Identity copied = identify(out + "/copy.avi");
  EXPECT_EQ(copied.audioCodec, "mp3") << "the source's MP3 stream, copied";
  EXPECT_EQ(copied.width, 160);
  sync::expectInSync(out + "/copy.avi", marks);

  encodeOk({"--device", "PDA", "--no-audio", "--output", out + "/silent.avi", source});
  const Identity silent = identify(out + "/silent.avi");
  EXPECT_EQ(silent.audioStreams, 0);
  EXPECT_EQ(silent.fourCC, "DX50");
  EXPECT_NEAR(silent.seconds, 3.0, 0.5);

  // An AVI source: MEncoder's own MPEG program stream reader cannot seek in
  // the generated clips (the cut part comes out empty).
  encodeOk(
      {"--device", "PDA", "--start", "1", "--length", "1", "--output", out + "/cut.avi", source});
  const Identity cut = identify(out + "/cut.avi");
  EXPECT_NEAR(cut.seconds, 1.0, 0.3);
  EXPECT_EQ(cut.audioStreams, 1);
}

TEST_F(CliE2ETest, SubtitleFileAndSecondAudioStream) {
  const std::string source = copyInto(media::mpeg4AspAvi(), out, "clip.avi");
  test::writeFile(out + "/words.srt", "1\n00:00:00,000 --> 00:00:02,000\nHello\n\n");
  const CliResult subtitled = encodeOk({"--device", "PDA", "--sub", out + "/words.srt", "--log",
                                        "--output", out + "/sub.avi", source});
  EXPECT_NE(subtitled.out.find("-sub '" + out + "/words.srt'"), std::string::npos) << subtitled.out;
  EXPECT_EQ(identify(out + "/sub.avi").width, 160);

  const CliResult second = encodeOk({"--device", "PDA", "--aid", "1", "--log", "--output",
                                     out + "/fre.avi", media::mkvTwoAudioOneSubtitle()});
  EXPECT_NE(second.out.find("-aid 1"), std::string::npos) << second.out;
  const Identity id = identify(out + "/fre.avi");
  EXPECT_EQ(id.audioStreams, 1);
  EXPECT_EQ(id.fourCC, "DX50");
  // The second track is the one heard (its beeps have a tone of their own).
  const sync::Source& twoTracks = marked::mpeg4TwoTracksMkv();
  encodeOk({"--device", "PDA", "--aid", "1", "--output", out + "/second.avi", twoTracks.path});
  EXPECT_EQ(sync::expectInSync(out + "/second.avi", twoTracks).heardTrack(), 1);

  const CliResult missing =
      cli({"encode", "--aid", "5", "--output", out + "/x.avi", media::mkvTwoAudioOneSubtitle()});
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("--aid: the source has no audio stream 5"), std::string::npos)
      << missing.all();
}

TEST_F(CliE2ETest, SeveralFilesMakeOneTaskEach) {
  const std::string a = copyInto(marked::mpeg4AspAvi().path, out, "a.avi");
  const std::string b = copyInto(marked::mpeg2ProgramStream().path, out, "b.mpg");
  const std::string dest = test::makeTempDir("dest");
  const CliResult result = encodeOk({"--device", "PDA", "--output", dest, a, b});
  EXPECT_NE(result.out.find("2 tasks"), std::string::npos) << result.out;
  for (const auto& [name, source] : {std::pair{"/a_PocketPC.avi", &marked::mpeg4AspAvi()},
                                     std::pair{"/b_PocketPC.avi", &marked::mpeg2ProgramStream()}}) {
    const Identity id = identify(dest + name);
    EXPECT_EQ(id.fourCC, "DX50") << name;
    EXPECT_NEAR(id.seconds, 3.0, 0.5) << name;
    sync::expectInSync(dest + name, *source);
  }
}

TEST_F(CliE2ETest, PreviewEncodesTheTenSecondSample) {
  const CliResult result = cli({"encode", "--device", "PDA", "--preview", "--output",
                                out + "/sample.avi", marked::mpeg2TwelveSeconds().path});
  ASSERT_EQ(result.status, 0) << result.all();
  EXPECT_NE(result.out.find("Preview sample: " + out + "/sample.avi"), std::string::npos)
      << result.all();
  const Identity id = identify(out + "/sample.avi");
  EXPECT_NEAR(id.seconds, 10.0, 0.6);
  EXPECT_EQ(id.fourCC, "DX50");
  // The command line's sample starts at a place of its own choosing: the
  // first picture tells where.
  const sync::Source& marks = marked::mpeg2TwelveSeconds();
  const sync::Report first = sync::measure(out + "/sample.avi", marks);
  sync::expectInSync(out + "/sample.avi", marks, 0.08,
                     {.start = first.firstPictureSeconds(marks).value_or(0), .length = 10});
}

TEST_F(CliE2ETest, DryRunThenTheSavedListRunsAndRepairFollows) {
  const std::string source = copyInto(marked::mpeg4AspAvi().path, out, "clip.avi");
  const CliResult dry =
      cli({"encode", "--device", "PDA", "--dry-run", "--output", out + "/listed.avi", source});
  ASSERT_EQ(dry.status, 0) << dry.all();
  EXPECT_TRUE(filesIn(out).size() == 1) << "a dry run makes nothing";
  const auto lines = split(dry.out, '\n');
  ASSERT_GE(lines.size(), 3u) << dry.out;
  EXPECT_EQ(lines[1], "Task lines:");
  EXPECT_NE(dry.out.find("./mencoder "), std::string::npos);

  test::writeFile(out + "/list.vlm", lines[2] + "\r\n");
  const CliResult run = cli({"run", "--device", "PDA", out + "/list.vlm"});
  ASSERT_EQ(run.status, 0) << run.all();
  EXPECT_EQ(identify(out + "/listed.avi").width, 160);
  sync::expectInSync(out + "/listed.avi", marked::mpeg4AspAvi());

  // The repair shifts the sound on purpose: its copy is not measured.
  const CliResult repaired = cli({"repair", out + "/listed.avi"});
  ASSERT_EQ(repaired.status, 0) << repaired.all();
  const Identity id = identify(out + "/listed_resynched.avi");
  EXPECT_TRUE(id.fourCC == "DX50" || id.fourCC == "XVID") << id.fourCC;  // the video is copied
  EXPECT_EQ(id.width, 160);
  EXPECT_NEAR(id.seconds, 3.0, 0.5);
  EXPECT_EQ(id.audioStreams, 1);
}

TEST_F(CliE2ETest, RelativeNamesInATaskListAreTheListsFolder) {
  copyInto(media::mpeg4AspAvi(), out, "clip.avi");
  const std::string line = R"(clip.avi,sub/listed.avi,12-22050-24- -Mono-2-25.000-XVID-0-0-36-)"
                           R"( - - -0,160x120,0;0;0;0;0;0;0;0;0;0;0;0;-1;25.000)";
  ASSERT_EQ(::mkdir((out + "/sub").c_str(), 0700), 0);
  test::writeFile(out + "/list.vlm", line + "\r\n");
  const CliResult run = cli({"run", "--device", "PDA", out + "/list.vlm"});
  ASSERT_EQ(run.status, 0) << run.all();
  EXPECT_EQ(identify(out + "/sub/listed.avi").width, 160);
  EXPECT_FALSE(test::fileExists(workDir() + "sub/listed.avi"));
}

// ---- the output check --------------------------------------------------------

// MEncoder cannot copy AAC into an AVI: that task makes no file; the next
// one runs and is checked as usual.
TEST_F(CliE2ETest, AnOutputThatFailsItsCheckFailsItsTaskAndTheQueueGoesOn) {
  const std::string aac = copyInto(media::h264AacMp4(), out, "aac.mp4");
  const std::string mp3 = copyInto(marked::mpeg4AspAvi().path, out, "mp3.avi");
  const CliResult result =
      cli({"encode", "--device", "PDA", "--audio-copy", "--log", "--output", out, aac, mp3});
  EXPECT_EQ(result.status, 1) << result.all();
  const std::string failed = "Output check: " + out + "/aac_PocketPC.avi: FAILED: ";
  EXPECT_NE(result.err.find("velmora-cli: " + failed), std::string::npos) << result.all();
  EXPECT_NE(result.out.find("Output: " + out + "/mp3_PocketPC.avi"), std::string::npos)
      << result.all();
  EXPECT_EQ(result.out.find("Output: " + out + "/aac_PocketPC.avi"), std::string::npos);
  EXPECT_NE(result.out.find("1 tasks have been encoded, 1 failed the output check"),
            std::string::npos)
      << result.all();
  // The closing line counts only the outputs that passed.
  EXPECT_TRUE(result.out.ends_with("\n1 of 2 tasks encoded, 1 failed\n")) << result.all();
  // The log report closes with the verdicts, the failure with its reason.
  // The AAC copy's encoder run itself failed, and the verdict says so first.
  EXPECT_NE(result.out.find(failed + "the encoder ended with status 1; the output file is empty"),
            std::string::npos)
      << result.out;
  EXPECT_NE(result.out.find("Output check: " + out + "/mp3_PocketPC.avi: ok (video "),
            std::string::npos)
      << result.out;
  EXPECT_EQ(identify(out + "/mp3_PocketPC.avi").audioCodec, "mp3");
  sync::expectInSync(out + "/mp3_PocketPC.avi", marked::mpeg4AspAvi());
}

// ---- hostile input ---------------------------------------------------------

TEST_F(CliE2ETest, HostileFileNamesEncodeAndRunNothingElse) {
  // A command that ran would leave MARKER in its current directory: the
  // working directory, or wherever the front end was started.
  const std::string stem =
      "q' \"d\" $(touch MARKER) `touch MARKER` ;touch MARKER; | & 50% %s %%1 é\nline";
  const std::string dir = out + "/dir $(touch MARKER) ;";
  ASSERT_EQ(::mkdir(dir.c_str(), 0700), 0);
  const std::string source = copyInto(media::mpeg4AspAvi(), dir, stem + ".avi");
  const std::string subtitles = dir + "/s $(touch MARKER) `touch MARKER`.srt";
  test::writeFile(subtitles, "1\n00:00:00,000 --> 00:00:01,000\nx\n\n");
  encodeOk({"--device", "PDA", "--sub", subtitles, source});
  const Identity id = identify(dir + "/" + stem + "_PocketPC.avi");
  EXPECT_EQ(id.fourCC, "DX50");
  EXPECT_NEAR(id.seconds, 2.0, 0.5);
  char cwd[4096];
  ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
  for (const std::string& place :
       {out, dir, workDir(), std::string(std::getenv("HOME")), std::string(cwd)})
    EXPECT_FALSE(test::fileExists(place + "/MARKER")) << place;
}

TEST_F(CliE2ETest, HostileTaskListIsRefusedWithAClearMessage) {
  const std::string marker = out + "/MARKER";
  // An option group smuggling a command into the subtitle options.
  const std::string line = media::mpeg4AspAvi() + "," + out + "/x.avi,12-22050-24-" +
                           " _minus_sub \"x\" ; touch " + marker +
                           " ; -Mono-2-25.000-XVID-0-0-36- - - -0,160x120,"
                           "0;0;0;0;0;0;0;0;0;0;0;0;-1;25.000";
  test::writeFile(out + "/evil.vlm", line + "\r\n");
  const CliResult result = cli({"run", out + "/evil.vlm"});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("the task list " + out + "/evil.vlm is refused"), std::string::npos)
      << result.all();
  EXPECT_NE(result.err.find("line 1"), std::string::npos) << result.all();
  EXPECT_FALSE(test::fileExists(marker));
  EXPECT_FALSE(test::fileExists(out + "/x.avi"));
}

// ---- the working directory -------------------------------------------------

// What another user (nobody) may have left where the working directory goes.
// The run must neither run their program nor write through their links, and
// must still encode, from a private folder of its own.
TEST_F(CliE2ETest, WorkingFoldersOthersCouldControlAreNeverUsed) {
  const std::string source = copyInto(media::mpeg4AspAvi(), out, "clip.avi");
  const std::string marker = out + "/MARKER";
  const std::string victim = out + "/precious.txt";
  auto giveAway = [](const std::string& path) {
    ASSERT_EQ(::lchown(path.c_str(), 65534, 65534), 0) << path;
  };
  struct Case {
    const char* name;
    std::string folder;
    bool stored;     // remembered as TempRep by an earlier start
    bool needsRoot;  // plants files as another user
    std::function<void(const std::string&)> plant;
  };
  const Case cases[] = {
      // The user's own folder, found open, with the encoder log planted as a
      // link to a file of the user's.
      {"own folder left open with a planted log", workDir(), false, true,
       [&](const std::string& folder) {
         ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
         ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
         for (const char* log : {"1.txt", "2.txt"}) {
           ASSERT_EQ(::symlink(victim.c_str(), (folder + log).c_str()), 0);
           giveAway(folder + log);
         }
       }},
      // A remembered folder that another user made, open to all, with an
      // encoder of theirs that extraction would keep (it is read-only).
      {"another user's folder, remembered", test::makeTempDir("shared") + "/velmora-0", true, true,
       [&](const std::string& folder) {
         ASSERT_EQ(::mkdir(folder.c_str(), 0777), 0);
         ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
         test::writeFile(folder + "/mencoder", "#!/bin/sh\ntouch " + marker + "\n");
         ASSERT_EQ(::chmod((folder + "/mencoder").c_str(), 0555), 0);
         giveAway(folder + "/mencoder");
         giveAway(folder);
       }},
      // A remembered name that is a link, even to a sound folder of the
      // user's: whoever can change the link chooses where programs run from.
      {"a remembered link to a folder", test::makeTempDir("linked") + "/work", true, false,
       [&](const std::string& folder) {
         ASSERT_EQ(::symlink(test::makeTempDir("real").c_str(), folder.c_str()), 0);
       }},
      // A remembered folder of the user's, found open to all, with an
      // encoder anyone could have rewritten.
      {"a remembered folder left open with a writable encoder", test::makeTempDir("open") + "/work",
       true, false,
       [&](const std::string& folder) {
         ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
         ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
         test::writeFile(folder + "/mencoder", "#!/bin/sh\ntouch " + marker + "\n");
         ASSERT_EQ(::chmod((folder + "/mencoder").c_str(), 0777), 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.needsRoot && ::getuid() != 0) {
      std::printf("not tried (needs root to plant files as another user): %s\n", c.name);
      continue;
    }
    test::writeFile(victim, "precious");
    c.plant(c.folder);
    if (c.stored) {
      auto store = SqliteStore::openUserStore();
      store->writeString(kVelmoraKey, "TempRep", c.folder);
    }
    const CliResult run = cli({"encode", "--device", "PDA", "--overwrite", source});
    EXPECT_EQ(run.status, 0) << run.all();
    EXPECT_NE(run.err.find("note: refusing the working directory " + trimSlash(c.folder)),
              std::string::npos)
        << run.all();
    EXPECT_EQ(identify(out + "/clip_PocketPC.avi").fourCC, "DX50");
    EXPECT_FALSE(test::fileExists(marker)) << "their program never ran";
    EXPECT_EQ(test::readFile(victim), "precious");
  }
}

// Identification and dry runs, many at once, beside a run: they work in
// folders of their own and leave every file of the run's folder as it was.
TEST_F(CliE2ETest, LookingLeavesTheRunsFilesAlone) {
  const std::string source = copyInto(media::mpeg4AspAvi(), out, "clip.avi");
  encodeOk({"--device", "PDA", source});  // prepares the working directory
  auto held = RunLock::tryAcquire(workDir(), "the test's own run");
  ASSERT_TRUE(held.ok()) << held.error();
  const std::string tmp = std::getenv("TMPDIR");
  const auto before = entriesWithInodes(workDir());
  ASSERT_NE(before.find("mencoder "), std::string::npos) << before;

  const std::string dir = test::makeTempDir("looks");
  std::vector<pid_t> looks;
  for (int i = 0; i < 8; ++i) {
    const std::string name = dir + "/" + std::to_string(i);
    const Args args = i % 4 == 3 ? Args{"encode", "--dry-run", "--device", "PDA", source}
                                 : Args{"identify", "--device", "PDA", source};
    looks.push_back(spawnCli(args, name + ".out", name + ".err"));
  }
  for (size_t i = 0; i < looks.size(); ++i) {
    const std::string name = dir + "/" + std::to_string(i);
    const CliResult look = finish(looks[i], name + ".out", name + ".err");
    EXPECT_EQ(look.status, 0) << look.all();
  }
  EXPECT_EQ(entriesWithInodes(workDir()), before) << "no file of the run's folder was replaced";
  for (const std::string& name : filesIn(tmp))
    EXPECT_FALSE(startsWith(name, "velmora-" + std::to_string(::getuid()) + "-"))
        << "scratch folder left behind: " << name;
}

// ---- refusals, one run at a time, Ctrl-C -----------------------------------

TEST_F(CliE2ETest, ClearErrorsBeforeAnythingRuns) {
  const std::string source = copyInto(media::mpeg4AspAvi(), out, "clip.avi");
  const CliResult device = cli({"encode", "--device", "Zune", source});
  EXPECT_EQ(device.status, 2);
  EXPECT_NE(device.err.find("--device: 'Zune' is not a device name"), std::string::npos);

  const CliResult missing = cli({"encode", out + "/missing.avi"});
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("no such readable file"), std::string::npos);

  const CliResult folder = cli({"encode", out});
  EXPECT_EQ(folder.status, 2);
  EXPECT_NE(folder.err.find("'" + out + "' is a folder"), std::string::npos) << folder.all();

  // An output folder that is not there: refused before anything runs.
  const CliResult nowhere =
      cli({"encode", "--device", "PDA", "--output", out + "/no/such/x.avi", source});
  EXPECT_EQ(nowhere.status, 1);
  EXPECT_NE(nowhere.err.find("cannot write to " + out + "/no/such"), std::string::npos)
      << nowhere.all();
  EXPECT_EQ(nowhere.out.find("have been encoded"), std::string::npos) << nowhere.all();

  // A list names no device: the run says which one it takes.
  const std::string lists = test::makeTempDir("lists");
  test::writeFile(lists + "/empty.vlm", "");
  const CliResult stored = cli({"run", lists + "/empty.vlm"});
  EXPECT_EQ(stored.status, 1);
  EXPECT_NE(stored.err.find("using the device '"), std::string::npos) << stored.all();

  const CliResult badCharset = cli({"encode", "--sub-encoding", "cp1251;x", source});
  EXPECT_EQ(badCharset.status, 2);
  EXPECT_NE(badCharset.err.find("--sub-encoding"), std::string::npos) << badCharset.all();

  const CliResult big = cli({"encode", "--device", "PDA", "--size", "640x480", source});
  EXPECT_EQ(big.status, 2);
  EXPECT_NE(big.err.find("larger than the largest picture"), std::string::npos) << big.all();

  test::writeFile(out + "/clip_PocketPC.avi", "old");
  const CliResult exists = cli({"encode", "--device", "PDA", source});
  EXPECT_EQ(exists.status, 1);
  EXPECT_NE(exists.err.find("already exists"), std::string::npos) << exists.all();
  EXPECT_EQ(test::readFile(out + "/clip_PocketPC.avi"), "old");
  encodeOk({"--device", "PDA", "--overwrite", source});
  EXPECT_EQ(identify(out + "/clip_PocketPC.avi").fourCC, "DX50");
  EXPECT_EQ(filesIn(out).size(), 2u);
}

// A task line of the PDA from `source` to `destination`, as the window saves it.
std::string pdaTaskLine(const std::string& source, const std::string& destination) {
  return source + "," + destination +
         ",12-22050-24- -Mono-2-25.000-XVID-0-0-36- - - -0,160x120,"
         "0;0;0;0;0;0;0;0;0;0;0;0;-1;25.000";
}

// No output replaces a file it should not: an existing file only with
// --overwrite, for a task list as for a job, and the source never, however
// it is named (the same path, a hard link, a symbolic link).
TEST_F(CliE2ETest, OutputsNeverReplaceTheSourceNorUnaskedFiles) {
  const std::string source = copyInto(media::mpeg4AspAvi(), out, "clip.avi");
  const std::string original = test::readFile(source);
  const std::string precious = out + "/precious.txt";
  const std::string linked = out + "/linked.avi";
  ASSERT_EQ(::link(source.c_str(), linked.c_str()), 0);
  const std::string symlinked = out + "/symlinked.avi";
  ASSERT_EQ(::symlink(source.c_str(), symlinked.c_str()), 0);
  auto list = [&](const std::string& name, const std::string& from, const std::string& to) {
    test::writeFile(out + "/" + name, pdaTaskLine(from, to) + "\r\n");
    return out + "/" + name;
  };
  const std::string archos = "Archos AV400/PMA400 series";
  struct Case {
    const char* name;
    Args args;
    const char* message;
    std::string kept;  // a file that must be left as it was
  };
  const Case cases[] = {
      {"a list onto an existing file",
       {"run", "--device", "PDA", list("precious.vlm", source, precious)},
       "the output file already exists: ",
       precious},
      {"a list onto its source",
       {"run", "--device", "PDA", "--overwrite", list("self.vlm", source, source)},
       "is the source file itself",
       source},
      {"a list onto a hard link of its source",
       {"run", "--device", "PDA", "--overwrite", list("linked.vlm", source, linked)},
       "is the source file itself",
       source},
      {"a job onto its source",
       {"encode", "--device", "PDA", "--overwrite", "--output", source, source},
       "is the source file itself",
       source},
      {"a job onto a symbolic link to its source, through the container step",
       {"encode", "--device", archos, "--overwrite", "--output", symlinked, source},
       "is the source file itself",
       source},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::writeFile(precious, "precious");
    const std::string before = test::readFile(c.kept);
    const CliResult refused = cli(c.args);
    EXPECT_EQ(refused.status, 1) << refused.all();
    EXPECT_NE(refused.err.find(c.message), std::string::npos) << refused.all();
    EXPECT_EQ(test::readFile(c.kept), before);
  }
  EXPECT_EQ(test::readFile(source), original);

  const CliResult replaced = cli({"run", "--device", "PDA", "--overwrite", out + "/precious.vlm"});
  EXPECT_EQ(replaced.status, 0) << replaced.all();
  EXPECT_EQ(identify(precious).fourCC, "DX50") << "--overwrite lets a list replace a file";
}

// What went wrong is said as it is, and a lost report is no success.
TEST_F(CliE2ETest, MessagesSayWhatReallyHappened) {
  const std::string source = copyInto(media::mpeg4AspAvi(), out, "clip.avi");
  const std::string dir = test::makeTempDir("messages");

  // A report written to a full device.
  const pid_t full = spawnCli({"devices"}, "/dev/full", dir + "/full.err");
  const CliResult lost = finish(full, "/dev/null", dir + "/full.err");
  EXPECT_EQ(lost.status, 1);
  EXPECT_NE(lost.err.find("the output could not be written: No space left on device"),
            std::string::npos)
      << lost.all();

  // A relative TMPDIR is named, not silently replaced.
  const CliResult relative = cli({"identify", source}, {"TMPDIR=relative/tmp"});
  EXPECT_EQ(relative.status, 0) << relative.all();
  EXPECT_NE(relative.err.find("note: TMPDIR \"relative/tmp\" is not an absolute path"),
            std::string::npos)
      << relative.all();

  // Names longer than the file system takes.
  const std::string longName = out + "/" + std::string(300, 'x') + ".avi";
  const CliResult tooLong = cli({"encode", "--device", "PDA", "--output", longName, source});
  EXPECT_EQ(tooLong.status, 1);
  EXPECT_NE(tooLong.err.find("is too long for the file system"), std::string::npos)
      << tooLong.all();
  const CliResult longSource = cli({"encode", "--device", "PDA", longName});
  EXPECT_EQ(longSource.status, 2);
  EXPECT_NE(longSource.err.find("the name is too long for the file system"), std::string::npos)
      << longSource.all();

  // A task that makes no file (MEncoder cannot copy AAC into an AVI): the
  // run says it failed, not that its tasks were encoded.
  const CliResult failed = cli({"encode", "--device", "PDA", "--audio-copy", "--output",
                                out + "/aac.avi", media::h264AacMp4()});
  EXPECT_EQ(failed.status, 1) << failed.all();
  EXPECT_NE(failed.out.find("0 of 1 tasks encoded, 1 failed"), std::string::npos) << failed.all();
  EXPECT_EQ(failed.out.find("have been encoded"), std::string::npos) << failed.all();

  // A backslash is part of a file name here, not a folder.
  const std::string slashed = copyInto(media::mpeg4AspAvi(), out, "a\\b.avi");
  encodeOk({"--device", "PDA", slashed});
  EXPECT_EQ(identify(out + "/a\\b_PocketPC.avi").fourCC, "DX50");

  // A damaged store is named as such before anything runs.
  const std::string store = SqliteStore::userStorePath();
  const std::string sound = test::readFile(store);
  ASSERT_GT(sound.size(), 100u);
  for (const char* journal : {"-wal", "-shm"}) ::unlink((store + journal).c_str());
  std::string damaged = sound;
  for (size_t i = 100; i < damaged.size(); ++i) damaged[i] = static_cast<char>(i * 7);
  test::writeFile(store, damaged);
  const CliResult broken = cli({"encode", "--device", "PDA", "--overwrite", source});
  EXPECT_EQ(broken.status, 1);
  EXPECT_NE(broken.err.find("the settings store " + store + ": database disk image is malformed"),
            std::string::npos)
      << broken.all();
  EXPECT_FALSE(test::fileExists(out + "/clip_PocketPC.avi"));
}

TEST_F(CliE2ETest, OneRunAtATimePerUser) {
  ASSERT_EQ(::mkdir(workDir().c_str(), 0700), 0);
  auto held = RunLock::tryAcquire(workDir(), "the test's own run");
  ASSERT_TRUE(held.ok()) << held.error();
  const std::string source = copyInto(media::mpeg4AspAvi(), out, "clip.avi");
  // Whatever the runtime folder of the second front end: the lock is where
  // the run's files are.
  const std::string otherRuntime = test::makeTempDir("runtime");
  for (const Args& environment :
       {Args{}, Args{"XDG_RUNTIME_DIR=" + otherRuntime}, Args{"XDG_RUNTIME_DIR"}}) {
    const CliResult busy = cli({"encode", "--device", "PDA", source}, environment);
    EXPECT_EQ(busy.status, 3) << busy.all();
    EXPECT_NE(busy.err.find("Another Velmora run is already active"), std::string::npos)
        << busy.all();
    EXPECT_NE(busy.err.find("(the test's own run)"), std::string::npos) << busy.all();
    EXPECT_FALSE(test::fileExists(out + "/clip_PocketPC.avi"));
  }
  // Looking needs no lock: identification works beside a run.
  const CliResult look = cli({"identify", source});
  EXPECT_EQ(look.status, 0) << look.all();
}

using test::groupAlive;
using test::liveMembers;

// The group of the run's live encoder (the wrapper or MEncoder, both named
// "mencoder"), 0 while there is none.
pid_t encoderGroup() {
  const pid_t group = RunGroup::find(workDir()).value_or(0);
  for (const ProcStat& member : liveMembers(group))
    if (member.name == "mencoder") return group;
  return 0;
}

pid_t installedEncoderOfTheRun() { return test::installedEncoderOfTheRun(workDir()); }

// A real run with others around it: second runs from front ends of other
// runtime folders are refused and name it, identifications and a dry run
// work beside it, and it still makes every file it was asked for. The
// run's MEncoder is held (SIGSTOP) once it works, so the others surely meet
// the run at work, however loaded the machine.
TEST_F(CliE2ETest, ARunKeepsItsTasksWhileOthersKnock) {
  const std::string a = copyInto(media::mpeg4AspAvi(), out, "a.avi");
  const std::string b = copyInto(media::mpeg2ProgramStream(), out, "b.mpg");
  const std::string dest = test::makeTempDir("dest");
  const std::string dir = test::makeTempDir("knock");
  const pid_t run = spawnCli({"encode", "--device", "PDA", "--output", dest, a, b},
                             dir + "/run.out", dir + "/run.err");
  ASSERT_GT(run, 0);
  const std::string holder = "process " + std::to_string(run);
  // The run is held while MEncoder encodes: MEncoder itself never writes the
  // settings store, so no other process waits for a write it began.
  pid_t encoder = 0;
  ASSERT_TRUE(
      test::waitUntil([&] { return (encoder = installedEncoderOfTheRun()) != 0; }, 60s, 2ms))
      << test::readFile(dir + "/run.err");
  ASSERT_EQ(::kill(encoder, SIGSTOP), 0);
  EXPECT_NE(test::readFile(RunLock::pathIn(workDir())).find(holder), std::string::npos);

  const std::string otherRuntime = test::makeTempDir("runtime");
  struct Knock {
    Args args;
    Args environment;
    int status;
  };
  const Knock knocks[] = {
      {{"encode", "--device", "PDA", a}, {"XDG_RUNTIME_DIR"}, 3},
      {{"encode", "--device", "PDA", b}, {"XDG_RUNTIME_DIR=" + otherRuntime}, 3},
      {{"encode", "--dry-run", "--device", "PDA", a}, {"XDG_RUNTIME_DIR"}, 0},
      {{"identify", "--device", "PDA", a}, {}, 0},
      {{"identify", "--device", "PDA", a}, {"XDG_RUNTIME_DIR"}, 0},
      {{"identify", "--device", "PDA", b}, {"XDG_RUNTIME_DIR=" + otherRuntime}, 0},
  };
  std::vector<pid_t> pids;
  for (size_t i = 0; i < std::size(knocks); ++i) {
    const std::string name = dir + "/" + std::to_string(i);
    pids.push_back(spawnCli(knocks[i].args, name + ".out", name + ".err", knocks[i].environment));
  }
  for (size_t i = 0; i < pids.size(); ++i) {
    const std::string name = dir + "/" + std::to_string(i);
    const CliResult knock = finish(pids[i], name + ".out", name + ".err");
    SCOPED_TRACE(knocks[i].args.front() + " " + std::to_string(i));
    EXPECT_EQ(knock.status, knocks[i].status) << knock.all();
    if (knocks[i].status == 3) {
      EXPECT_NE(knock.err.find(holder), std::string::npos) << knock.all();
    }
    if (knocks[i].args.front() == "identify") {
      EXPECT_NE(field(knock.out, "VidL"), "<absent>") << knock.all();
    }
  }
  ::kill(encoder, SIGCONT);
  const CliResult result = finish(run, dir + "/run.out", dir + "/run.err");
  EXPECT_EQ(result.status, 0) << result.all();
  for (const char* name : {"/a_PocketPC.avi", "/b_PocketPC.avi"}) {
    const Identity id = identify(dest + name);
    EXPECT_EQ(id.fourCC, "DX50") << name;
    EXPECT_NEAR(id.seconds, 2.0, 0.5) << name;
  }
  EXPECT_FALSE(test::fileExists(out + "/a_PocketPC.avi")) << "the refused runs made nothing";
  EXPECT_FALSE(test::fileExists(out + "/b_PocketPC.avi"));
}

// The tasks a stopped run left are never lost to a later run: a run that did
// not load them moves them aside and says where; running that list takes
// them up and removes it.
TEST_F(CliE2ETest, APendingQueueOutlivesLaterRunsUntilTakenUp) {
  const std::string source = copyInto(media::mpeg4AspAvi(), out, "clip.avi");
  ASSERT_EQ(::mkdir(workDir().c_str(), 0700), 0);
  const std::string pending = workDir() + "velmoraTaches.txt";
  const std::string firstQueue = pdaTaskLine(source, out + "/first.avi") + "\r\n";
  test::writeFile(pending, firstQueue);

  const CliResult unrelated = encodeOk({"--device", "PDA", source});
  const std::string firstKept = workDir() + "velmoraTaches-1.txt";
  EXPECT_NE(
      unrelated.err.find("note: The unfinished tasks of an earlier run are kept in " + firstKept),
      std::string::npos)
      << unrelated.all();
  EXPECT_EQ(test::readFile(firstKept), firstQueue);
  EXPECT_FALSE(test::fileExists(pending)) << "the run's own queue goes at its end";

  // Another stop has left a queue meanwhile: taking up the first keeps it.
  const std::string secondQueue = pdaTaskLine(source, out + "/second.avi") + "\r\n";
  test::writeFile(pending, secondQueue);
  const CliResult takenUp = cli({"run", "--device", "PDA", firstKept});
  EXPECT_EQ(takenUp.status, 0) << takenUp.all();
  EXPECT_EQ(identify(out + "/first.avi").fourCC, "DX50");
  EXPECT_FALSE(test::fileExists(firstKept)) << "a list taken up is done with";
  EXPECT_EQ(test::readFile(workDir() + "velmoraTaches-2.txt"), secondQueue) << takenUp.all();

  const CliResult direct = cli({"run", "--device", "PDA", workDir() + "velmoraTaches-2.txt"});
  EXPECT_EQ(direct.status, 0) << direct.all();
  EXPECT_EQ(direct.err.find("note: The unfinished"), std::string::npos) << direct.all();
  EXPECT_EQ(identify(out + "/second.avi").fourCC, "DX50");
  for (const std::string& name : filesIn(workDir()))
    EXPECT_FALSE(startsWith(name, "velmoraTaches")) << name << " is left";
}

TEST_F(CliE2ETest, CtrlCStopsTheRunAndKeepsThePendingQueue) {
  // Long enough (30 s at 320x240, two passes, two files) to be caught at work.
  const std::string clip = out + "/long.mpg";
  ASSERT_EQ(std::system(("ffmpeg -v error -y -f lavfi -i testsrc=size=320x240:rate=25:duration=30 "
                         "-f lavfi -i sine=duration=30 -c:v mpeg2video -c:a mp2 " +
                         ScriptDialect::posix().quote(clip))
                            .c_str()),
            0);
  const std::string copy = copyInto(clip, out, "long2.mpg");
  const std::string dir = test::makeTempDir("ctrlc");
  const pid_t pid =
      test::spawnCli({"encode", "--device", "PDA", "--two-pass", "--vhq", "--log", clip, copy},
                     dir + "/out", dir + "/err");
  ASSERT_GT(pid, 0);
  pid_t group = 0;
  test::waitUntil([&] { return (group = encoderGroup()) != 0; }, 60s, 20ms);
  ASSERT_GT(group, 1) << "the encoder never started\n" << test::readFile(dir + "/err");
  ::kill(pid, SIGINT);
  const CliResult result = test::finishCli(pid, dir + "/out", dir + "/err");

  EXPECT_EQ(result.status, 130) << result.all();
  EXPECT_NE(result.err.find("stopped"), std::string::npos) << result.all();
  EXPECT_FALSE(groupAlive(group)) << "no process of the run is left";
  EXPECT_NE(result.out.find("The encoding process was stopped before the end..."),
            std::string::npos);
  EXPECT_NE(result.out.find("Stopped: 0 of 2 tasks encoded, 2 not done"), std::string::npos)
      << result.all();
  EXPECT_EQ(result.out.find("have been encoded"), std::string::npos) << result.all();
  const std::string pending = test::readFile(workDir() + "velmoraTaches.txt");
  EXPECT_EQ(split(trim(pending), '\n').size(), 2u) << pending;
  EXPECT_TRUE(RunLock::tryAcquire(workDir(), "test").ok()) << "the lock went with the front end";
  EXPECT_FALSE(test::fileExists(workDir() + "velmoraRun.pgid")) << "the stopped run's record went";
}

// A record of a run long gone whose id another group took up, one with an
// encoder of its own working elsewhere: a new run is neither refused nor
// pointed at that group.
TEST_F(CliE2ETest, AStaleRunRecordNeitherRefusesNorNamesAForeignGroup) {
  const std::string source = copyInto(media::mpeg4AspAvi(), out, "clip.avi");
  const std::string elsewhere = test::makeTempDir("elsewhere");
  const std::string encoder = elsewhere + "/mencoder";
  ASSERT_EQ(::symlink("/bin/sleep", encoder.c_str()), 0);
  const pid_t foreign = ::fork();
  if (foreign == 0) {
    ::setpgid(0, 0);
    if (::chdir(elsewhere.c_str()) == 0) ::execl(encoder.c_str(), "mencoder", "30", nullptr);
    ::_exit(127);
  }
  ASSERT_GT(foreign, 0);
  ::setpgid(foreign, foreign);
  ASSERT_TRUE(test::waitUntil(
      [&] { return test::readFile("/proc/" + std::to_string(foreign) + "/comm") == "mencoder\n"; },
      10s, 5ms));
  ASSERT_EQ(::mkdir(workDir().c_str(), 0700), 0);
  test::writeFile(workDir() + "velmoraRun.pgid", std::to_string(foreign) + "\n");

  const CliResult run = encodeOk({"--device", "PDA", source});
  EXPECT_EQ(run.err.find(std::to_string(foreign)), std::string::npos) << run.all();
  EXPECT_EQ(::waitpid(foreign, nullptr, WNOHANG), 0) << "the foreign group was left alone";
  ::kill(-foreign, SIGKILL);
  ::waitpid(foreign, nullptr, 0);
}

}  // namespace
}  // namespace velmora
