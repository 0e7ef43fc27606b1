#include "platform/CutKeyframe.h"

#include <gtest/gtest.h>

#include "tests/support/MediaFixtures.h"

namespace velmora {
namespace {

namespace media = test::media;

// Keyframes at 0 and 6 s of a 12 s 25 fps H.264 MP4: the one at or before
// each asked start, to the frame (one less than half a frame before a
// keyframe is its frame), whatever the container's seek finds first.
TEST(CutKeyframeTest, FindsTheKeyframeAtOrBeforeTheStart) {
  const struct {
    double start, keyframe;
  } cases[] = {{3, 0}, {5.9, 0}, {5.99, 6}, {6, 6}, {6.01, 6}, {11, 6}, {0, 0}};
  for (const auto& c : cases) {
    const auto found = keyframeAtOrBefore(media::movingBarLongGop(), c.start);
    ASSERT_TRUE(found) << found.error();
    EXPECT_NEAR(found->fromFirst, c.keyframe, 0.001) << c.start;
    EXPECT_NEAR(found->fps, 25, 0.001);
  }
}

// A transport stream has no index and starts its clock late: the keyframe
// is still found, and where its first picture and sound start.
TEST(CutKeyframeTest, ReadsATransportStreamsClock) {
  const auto found = keyframeAtOrBefore(media::h264AacTransport(), 1.5);
  ASSERT_TRUE(found) << found.error();
  EXPECT_GT(found->fileStart, 0.5);
  EXPECT_NEAR(found->seconds, found->firstPicture + found->fromFirst, 1e-9);
  EXPECT_LT(std::abs(found->soundLead), 0.5);
}

TEST(CutKeyframeTest, RefusesWhatHasNoVideo) {
  EXPECT_FALSE(keyframeAtOrBefore(media::notAVideo(), 1));
  EXPECT_FALSE(keyframeAtOrBefore("/nonexistent.mp4", 1));
}

}  // namespace
}  // namespace velmora
