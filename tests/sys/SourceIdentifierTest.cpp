/*
 * Checks when a source's description comes from the player and when from the cache folder. The
 * fake player adds a line to a log at each run, so the call count shows which of the two answered.
 * Identifiers built on the same cache folder share what one of them stored, by asking the player,
 * by remember or by seed.
 */
#include "platform/SourceIdentifier.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

#include "tests/support/TestEnvironment.h"

namespace velmora {
namespace {

// A stand-in player that counts its calls and answers like the real one.
std::string writeFakePlayer(const std::string& dir) {
  const std::string path = dir + "/player";
  test::writeFile(
      path,
      "#!/bin/sh\n"
      "echo called >> \"" +
          dir +
          "/calls\"\n"
          "echo ID_DEMUXER=avi\necho ID_VIDEO_CODEC=ffodivx\necho ID_VIDEO_FORMAT=XVID\n"
          "echo ID_AUDIO_CODEC=mpg123\necho ID_AUDIO_FORMAT=85\necho ID_LENGTH=2.00\n");
  ::chmod(path.c_str(), 0755);
  return path;
}

// One line is one call; a log that does not exist yet counts as zero.
int calls(const std::string& dir) {
  const std::string log = test::readFile(dir + "/calls");
  return static_cast<int>(std::count(log.begin(), log.end(), '\n'));
}

TEST(SourceIdentifierTest, AsksThePlayerOncePerVersionOfAFile) {
  const std::string dir = test::makeTempDir("ident");
  const std::string source = dir + "/clip.avi";
  test::writeFile(source, "first");
  SourceIdentifier identifier(writeFakePlayer(dir), dir + "/cache");

  const auto first = identifier.identify(source);
  EXPECT_EQ(first.demuxer, "avi");
  EXPECT_EQ(first.videoCodec, "ffodivx");
  // The second question about an unchanged file must be answered without the player.
  EXPECT_EQ(identifier.identify(source).audioCodec, "mpg123");
  EXPECT_EQ(calls(dir), 1);

  // The size goes from 5 to 15 bytes, so the change shows even if both writes share a timestamp.
  test::writeFile(source, "changed content");  // another size: another file
  identifier.identify(source);
  EXPECT_EQ(calls(dir), 2);
}

TEST(SourceIdentifierTest, KeepsWhatARunLearnedForTheNextRuns) {
  const std::string dir = test::makeTempDir("ident");
  const std::string source = dir + "/clip.avi";
  test::writeFile(source, "bytes");
  SourceIdentifier identifier(writeFakePlayer(dir), dir + "/cache");
  auto description = identifier.identify(source);
  description.delayCutsAudio = true;
  identifier.remember(source, description);

  // No player exists at this path, so the flag can come only from what remember stored.
  SourceIdentifier later(dir + "/no-player-needed", dir + "/cache");
  EXPECT_TRUE(later.identify(source).delayCutsAudio);
}

TEST(SourceIdentifierTest, AnotherIdentificationSeedsTheCacheButNeverOverwritesIt) {
  const std::string dir = test::makeTempDir("ident");
  const std::string source = dir + "/clip.mpg";
  test::writeFile(source, "bytes");
  // As the window's identification logs it: chatter among the ID_ lines.
  const std::string log =
      "MPlayer 1.5\nPlaying clip.mpg.\nID_DEMUXER=mpegps\nID_VIDEO_FORMAT=0x10000002\n"
      "ID_LENGTH=12.00\nVIDEO:  MPEG2  160x120\nID_VIDEO_CODEC=ffmpeg2\nID_AUDIO_CODEC=mpg123\n";
  SourceIdentifier seeder("", dir + "/cache");
  EXPECT_TRUE(seeder.seed(source, log));

  SourceIdentifier wrapper(writeFakePlayer(dir), dir + "/cache");
  auto known = wrapper.identify(source);
  // The seeded entry answers; the fake player would have said avi and 2.00 seconds instead of
  // mpegps and 12.
  EXPECT_EQ(calls(dir), 0);
  EXPECT_EQ(known.demuxer, "mpegps");
  EXPECT_EQ(known.videoCodec, "ffmpeg2");
  EXPECT_DOUBLE_EQ(known.lengthSeconds, 12.0);

  known.needsLavfDemuxer = true;  // learned by a run
  wrapper.remember(source, known);
  // Seeding again reports success but keeps the existing entry. The log says nothing of
  // needsLavfDemuxer, so overwriting would lose what the run learned.
  EXPECT_TRUE(seeder.seed(source, log));
  EXPECT_TRUE(wrapper.identify(source).needsLavfDemuxer);

  // Seeding is refused for a source that does not exist and, below, for a log without ID lines.
  EXPECT_FALSE(seeder.seed(source + ".missing", log));
  test::writeFile(dir + "/other.mpg", "x");
  EXPECT_FALSE(seeder.seed(dir + "/other.mpg", "Playing other.mpg.\nno ID lines\n"));
}

TEST(SourceIdentifierTest, StandardInputFoldersAndFailingPlayersGiveNoDescription) {
  const std::string dir = test::makeTempDir("ident");
  SourceIdentifier identifier(writeFakePlayer(dir), dir + "/cache");
  // Standard input, a folder and a missing file are turned down before the player is started, as
  // the zero calls below confirm.
  EXPECT_FALSE(identifier.identify("-").identified());
  EXPECT_FALSE(identifier.identify(dir).identified());
  EXPECT_FALSE(identifier.identify(dir + "/missing.avi").identified());
  EXPECT_EQ(calls(dir), 0);

  test::writeFile(dir + "/clip.avi", "x");
  // /bin/false prints nothing and exits with 1, so an existing source still ends up without a
  // description.
  SourceIdentifier failing("/bin/false", dir + "/cache");
  EXPECT_FALSE(failing.identify(dir + "/clip.avi").identified());
}

}  // namespace
}  // namespace velmora
