#include "platform/MpegPsFile.h"

#include <gtest/gtest.h>

#include "tests/support/MediaFixtures.h"
#include "tests/support/TestEnvironment.h"

namespace velmora {
namespace {

namespace media = test::media;

TEST(MpegPsFileTest, LengthAndCutStartsComeFromTheTimeStamps) {
  const std::string bar = media::movingBarProgramStream();  // 16 s
  const auto length = mpegPsLength({bar});
  ASSERT_TRUE(length);
  EXPECT_NEAR(*length, 16.0, 0.2);

  for (const double asked : {0.0, 3.0, 9.5, 15.0}) {
    const auto start = mpegPsGroupAtOrBefore(bar, asked);
    ASSERT_TRUE(start) << asked;
    EXPECT_LE(start->seconds, asked + 0.001) << asked;
    EXPECT_GE(start->seconds, asked - 1.0) << asked;  // a group of pictures is 12 frames
  }
  EXPECT_EQ(mpegPsGroupAtOrBefore(bar, 0)->byteOffset, 0u);

  // A title set's parts read as one stream.
  const auto& dvd = media::dvdTitleSet();
  const auto title = mpegPsLength(dvd.vobs);
  ASSERT_TRUE(title);
  EXPECT_NEAR(*title, 3.0, 0.2);

  // Two recordings joined end to end: the clock restarts half way, so the
  // length is unknown rather than wrong.
  const std::string joined = test::makeTempDir("ps") + "/joined.mpg";
  test::writeFile(joined, test::readFile(bar) + test::readFile(bar));
  EXPECT_FALSE(mpegPsLength({joined}));

  EXPECT_FALSE(mpegPsLength({media::notAVideo()}));
  EXPECT_FALSE(mpegPsGroupAtOrBefore(media::notAVideo(), 1));
  EXPECT_FALSE(mpegPsLength({}));
}

}  // namespace
}  // namespace velmora
