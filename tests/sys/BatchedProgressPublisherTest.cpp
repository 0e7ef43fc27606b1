#include "platform/BatchedProgressPublisher.h"

#include <gtest/gtest.h>

#include "tests/support/EncoderTestText.h"

#include "platform/JobState.h"
#include "platform/MemoryStore.h"
#include "tests/support/FakeClock.h"

namespace velmora {
namespace {

using test::status;

int32_t value(MemoryStore& store, const std::string& name) {
  return store.readInt(kEncoderKey, name).value_or(-1);
}

TEST(BatchedProgressPublisherTest, StartResetsAllFourValuesAtOnce) {
  MemoryStore store;
  for (const auto* name : {&kMencoderPos, &kMencoderTrem, &kMencoderSize, &kMencoderSpeed})
    store.writeInt(kEncoderKey, *name, 77);
  test::FakeClock clock;
  BatchedProgressPublisher publisher(store, std::chrono::milliseconds(250), clock);
  publisher.start();
  for (const auto* name : {&kMencoderPos, &kMencoderTrem, &kMencoderSize, &kMencoderSpeed})
    EXPECT_EQ(value(store, *name), 0) << *name;
}

TEST(BatchedProgressPublisherTest, WritesAtMostOncePerIntervalAndEndsWhereEveryLineWouldHave) {
  MemoryStore store;
  test::FakeClock clock;
  BatchedProgressPublisher publisher(store, std::chrono::milliseconds(250), clock);
  publisher.start();

  publisher.onStatus(status(5, 20.4, 9, 300));  // within the interval: held back
  EXPECT_EQ(value(store, kMencoderPos), 0);
  publisher.onStatus(status(6, 21.6, 8, 310));
  clock.advanceMs(250);
  publisher.onStatus(status(6, 30.0, 1, 999));  // same position: no write of its own
  EXPECT_EQ(value(store, kMencoderPos), 600);
  EXPECT_EQ(value(store, kMencoderSpeed), 22);
  EXPECT_EQ(value(store, kMencoderTrem), 8);
  EXPECT_EQ(value(store, kMencoderSize), 310);

  publisher.onStatus(status(7, 23.0, 7, 320));
  EXPECT_EQ(value(store, kMencoderPos), 600);
  publisher.flush();
  EXPECT_EQ(value(store, kMencoderPos), 700);
  EXPECT_EQ(value(store, kMencoderSpeed), 23);
}

// A source of unknown length stays at 0 %: time, size and speed go on being
// published while the position is never rewritten. Every run starts with
// the rule's memory at 1 %, so a first line at 1 % publishes nothing.
TEST(BatchedProgressPublisherTest, ZeroPercentKeepsTheFiguresFlowingAndEachRunStartsAfresh) {
  MemoryStore store;
  test::FakeClock clock;
  BatchedProgressPublisher publisher(store, std::chrono::milliseconds(250), clock);
  publisher.start();
  for (double fps : {24.0, 25.0}) {
    publisher.onStatus(status(0, fps, 0, 0));
    publisher.flush();
    EXPECT_EQ(value(store, kMencoderSpeed), static_cast<int32_t>(fps));
    EXPECT_EQ(value(store, kMencoderPos), 0);
  }
  publisher.onStatus(status(1, 26.0, 3, 40));
  publisher.flush();
  EXPECT_EQ(value(store, kMencoderPos), 100);

  publisher.start();  // the next pass
  publisher.onStatus(status(1, 20.0, 9, 99));
  publisher.flush();
  EXPECT_EQ(value(store, kMencoderPos), 0);
  EXPECT_EQ(value(store, kMencoderSpeed), 0);
  publisher.onStatus(status(2, 20.0, 9, 99));
  publisher.flush();
  EXPECT_EQ(value(store, kMencoderPos), 200);
}

}  // namespace
}  // namespace velmora
