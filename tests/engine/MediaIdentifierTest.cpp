/*
 * Runs MediaIdentifier against a scripted player: a FakeScriptRunner stands in for the shell,
 * records the script it is given and supplies the log text that the identifier then parses. The
 * fixture provides a working folder, a source file of known size and the runner, and identify()
 * builds a new MediaIdentifier per call, so what one call remembers for the next has to live
 * outside the object. The tests cover the parsed answer, its reuse while the source is unchanged,
 * and how failures are worded, including a log cut short by a full disk. The last test checks the
 * size rounding by itself.
 */
#include "media/MediaIdentifier.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "core/LangTexts.h"
#include "core/ScriptDialect.h"
#include "platform/SourceIdentifier.h"
#include "tests/support/FakeScriptRunner.h"
#include "tests/support/TestEnvironment.h"

namespace velmora {
namespace {

// Members are created anew for each test, so runner counts start afresh. The source name holds a
// space, a dollar sign and single quotes, which a script line survives only if the name is quoted
// properly.
class MediaIdentifierTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::writeFile(workDir_ + "/mplayer", "#!/bin/sh\n");
    ::chmod((workDir_ + "/mplayer").c_str(), 0755);
    // Five bytes over 3 MiB, so that a size reported as 3 shows the remainder was dropped.
    test::writeFile(source_, std::string(3 * 1024 * 1024 + 5, 'x'));
  }

  Result<Identification> identify(const std::string& file) {
    return MediaIdentifier(workDir_ + "/", runner_).mplayer_VidInfo(file);
  }

  std::string workDir_ = test::makeTempDir("work");
  std::string source_ = test::makeTempDir("src") + "/clip $1 'a'.avi";
  test::FakeScriptRunner runner_;
};

TEST_F(MediaIdentifierTest, WritesTheScriptReadsTheLogAndMeasuresTheFile) {
  // The name differs from log.txt in case alone, so on a case-sensitive file system it is a
  // separate file, and the stale one has to be found whatever its case.
  test::writeFile(workDir_ + "/LOG.TXT", "ID_VIDEO_FORMAT=OLD\n");  // an earlier run's log
  test::writeFile(workDir_ + "/Temp.txt", "Duration: PGC 1:01:00:00\n");
  runner_.log = "ID_VIDEO_FORMAT=XVID\nID_VIDEO_WIDTH=640\nID_LENGTH=90.4\n";
  auto id = identify(source_);
  ASSERT_TRUE(id.ok()) << id.error();
  EXPECT_EQ(runner_.script, "#!/bin/sh\n./mplayer -frames 1 -quiet -vo null -ao null -identify " +
                                ScriptDialect::posix().quote(source_) + " > log.txt\n");
  // The runner saw no log when it started. Had the old one still been there, a player that wrote
  // nothing would seem to have answered OLD.
  EXPECT_FALSE(runner_.logExistedBefore);
  EXPECT_FALSE(test::fileExists(workDir_ + "/LOG.TXT"));
  EXPECT_FALSE(test::fileExists(workDir_ + "/Temp.txt"));
  EXPECT_TRUE(test::fileExists(workDir_ + "/log.txt"));
  EXPECT_EQ(id->VidInfo.dsMediaVideoComp, "XviD MPEG4");
  EXPECT_EQ(id->VidInfo.dsMediaVideoWidth, "640");
  // The fraction goes before scaling to thousandths: 90.4 becomes 90, then 90000, not 90400.
  EXPECT_EQ(id->Vidsize, 90000);
  EXPECT_EQ(id->VidInfo.dsMediaFileSize, 3);
}

// The encoder wrapper then finds the file described and starts no player.
TEST_F(MediaIdentifierTest, HandsTheAnswerToTheEncoderWrappersCache) {
  runner_.log = "ID_DEMUXER=mpegps\nID_VIDEO_FORMAT=0x10000002\nID_VIDEO_CODEC=ffmpeg2\n";
  ASSERT_TRUE(identify(source_).ok());
  // /bin/false prints nothing and fails, so the values below can come only from what identify()
  // left in the cache folder.
  const SourceDescription known =
      SourceIdentifier("/bin/false", sourceCacheDir()).identify(source_);
  EXPECT_EQ(known.demuxer, "mpegps");
  EXPECT_EQ(known.videoCodec, "ffmpeg2");
}

// Choosing a file again starts no player while it is unchanged; a changed
// file, or one the player could not identify, is asked again.
TEST_F(MediaIdentifierTest, AFileKnownUnchangedIsNotAskedAgain) {
  runner_.log = "ID_VIDEO_FORMAT=XVID\nID_VIDEO_WIDTH=640\nID_LENGTH=90.4\n";
  ASSERT_TRUE(identify(source_).ok());
  ASSERT_EQ(runner_.identifications, 1);

  // A different answer is made ready: a width of 320 below would show that the player was asked
  // again.
  runner_.log = "ID_VIDEO_FORMAT=DX50\nID_VIDEO_WIDTH=320\nID_LENGTH=1.0\n";
  auto again = identify(source_);
  ASSERT_TRUE(again.ok()) << again.error();
  EXPECT_EQ(runner_.runs, 1) << "a script ran for a known file";
  EXPECT_EQ(again->VidInfo.dsMediaVideoWidth, "640") << "the remembered answer is read";
  // The log still holds the first answer, since no script ran to replace it.
  EXPECT_EQ(test::readFile(workDir_ + "/log.txt"),
            "ID_VIDEO_FORMAT=XVID\nID_VIDEO_WIDTH=640\nID_LENGTH=90.4\n");

  // Same size, new bytes, and the old modification time put back (as a copy
  // keeping times leaves it): still another file.
  struct stat before {};
  ASSERT_EQ(::stat(source_.c_str(), &before), 0);
  test::writeFile(source_, std::string(3 * 1024 * 1024 + 5, 'y'));
  const struct timespec times[2] = {before.st_atim, before.st_mtim};
  // Size and modification time now match the remembered file, so a check on those two alone would
  // return the old width of 640.
  ASSERT_EQ(::utimensat(AT_FDCWD, source_.c_str(), times, 0), 0);
  auto changed = identify(source_);
  ASSERT_TRUE(changed.ok()) << changed.error();
  EXPECT_EQ(runner_.identifications, 2);
  EXPECT_EQ(changed->VidInfo.dsMediaVideoWidth, "320");

  const std::string other = test::makeTempDir("src") + "/other.avi";
  test::writeFile(other, "not a video");
  runner_.log = "";
  EXPECT_FALSE(identify(other).ok());
  EXPECT_FALSE(identify(other).ok());
  // Two identifications came from the source file and two from the failing one: had the first
  // failure been remembered, the count would stop at 3.
  EXPECT_EQ(runner_.identifications, 4) << "a failed identification is not remembered";
}

TEST_F(MediaIdentifierTest, FailuresBecomeMessages) {
  // Each case adjusts a new runner and names a fragment that the error must contain, not its full
  // text.
  struct Case {
    const char* name;
    std::function<void(test::FakeScriptRunner&)> arrange;
    const char* message;
  };
  const Case cases[] = {
      {"no log", [](test::FakeScriptRunner& r) { r.writeLog = false; }, "found no video"},
      {"empty log", [](test::FakeScriptRunner& r) { r.log = ""; }, "found no video"},
      {"audio only",
       [](test::FakeScriptRunner& r) { r.log = "ID_AUDIO_ID=0\nID_AUDIO_RATE=44100\n"; },
       "found no video"},
      {"conversion",
       [](test::FakeScriptRunner& r) { r.log = "ID_VIDEO_FORMAT=XVID\nID_VIDEO_FPS=fast\n"; },
       "ID_VIDEO_FPS=fast"},
      {"runner", [](test::FakeScriptRunner& r) { r.failure = "did not finish"; }, "did not finish"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new runner keeps settings such as writeLog = false from leaking into the next case. The
    // same source can serve throughout because failures are not remembered.
    runner_ = test::FakeScriptRunner{};
    c.arrange(runner_);
    auto id = identify(source_);
    ASSERT_FALSE(id.ok());
    EXPECT_NE(id.error().find(c.message), std::string::npos) << id.error();
  }
}

TEST_F(MediaIdentifierTest, AMissingSourceIsReportedWithoutRunningThePlayer) {
  auto id = identify(workDir_ + "/gone.avi");
  ASSERT_FALSE(id.ok());
  EXPECT_NE(id.error().find("does not exist"), std::string::npos);
  // Existence is checked before any script starts, so a missing file is not mistaken for one
  // without video.
  EXPECT_EQ(runner_.runs, 0);
}

// A full working folder cuts the player's answer short (log.txt lives
// there): what is left must not pass for "not a video" or "damaged".
TEST_F(MediaIdentifierTest, AnAnswerCutShortOnAFullWorkingFolderNamesTheFullDisk) {
  struct Case {
    const char* why;
    const char* log;
    unsigned long long freeBytes;
    const char* message;  // part of the error; "" = identified
  };
  // The one case that succeeds stands last: its answer is remembered for source_, and a case after
  // it would be served from memory instead of its own log. That log ends with ID_EXIT=EOF, which
  // shows it is whole although no space is left now.
  const Case cases[] = {
      {"cut in the middle of a line", "ID_VIDEO_FORMAT=XVID\nID_VIDEO_WID", 4096,
       "The disk of the working folder is full"},
      {"nothing written", "", 0, "The disk of the working folder is full"},
      {"cut short with room left: the player's own doing", "ID_AUDIO_ID=0\n", 500ull << 20,
       "found no video"},
      {"a whole answer on a disk full since", "ID_VIDEO_FORMAT=XVID\nID_LENGTH=3.0\nID_EXIT=EOF\n",
       0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    runner_ = test::FakeScriptRunner{};
    runner_.log = c.log;
    MediaIdentifier identifier(workDir_ + "/", runner_);
    std::string measured;
    // The probe replaces the real disk query and notes which path was asked about. It captures
    // locals of this loop pass by reference, so it must not be called after the pass ends.
    identifier.setFreeSpaceProbe([&](const std::string& path) {
      measured = path;
      return std::optional<unsigned long long>(c.freeBytes);
    });
    auto id = identifier.mplayer_VidInfo(source_);
    if (c.message[0] == '\0') {
      EXPECT_TRUE(id.ok()) << id.error();
      continue;
    }
    ASSERT_FALSE(id.ok());
    EXPECT_NE(id.error().find(c.message), std::string::npos) << id.error();
    // One MiB separates the full-disk cases (4096 and 0 bytes) from the one with 500 MiB free,
    // whose error says nothing about space.
    if (c.freeBytes < (1u << 20)) {
      EXPECT_EQ(measured, workDir_ + "/");
      EXPECT_NE(id.error().find(workDir_), std::string::npos) << "names the folder";
      // 4096 bytes are about 0.004 MB, shown as 0.0 with one decimal.
      EXPECT_NE(id.error().find(Lang("Lang_FreeSpace") + " : 0.0 MB"), std::string::npos)
          << id.error();
    }
  }
}

// One byte under 1 MiB gives 0 and exactly 1 MiB gives 1. A missing file and a folder also give 0,
// so a caller cannot tell them from a small file by the result.
TEST(MediaIdentifierFileSize, RoundsDownToWholeMebibytes) {
  const std::string dir = test::makeTempDir("size");
  test::writeFile(dir + "/small", std::string(1024 * 1024 - 1, 'x'));
  test::writeFile(dir + "/one", std::string(1024 * 1024, 'x'));
  EXPECT_EQ(fileSizeMiB(dir + "/small"), 0);
  EXPECT_EQ(fileSizeMiB(dir + "/one"), 1);
  EXPECT_EQ(fileSizeMiB(dir + "/missing"), 0);
  EXPECT_EQ(fileSizeMiB(dir), 0);
}

}  // namespace
}  // namespace velmora
