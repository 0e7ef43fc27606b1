#include "platform/EncoderProgressPublisher.h"

#include <gtest/gtest.h>

#include "platform/MemoryStore.h"

namespace velmora {
namespace {

TEST(EncoderProgressPublisher, StartSetsAllFourToZeroBeforeAnyInput) {
  MemoryStore store;
  JobState(store).writeEncoder({10000, 9, 99, 999}, true);  // the previous run's figures
  EncoderProgressPublisher publisher(store);
  publisher.start();
  const EncoderReading reading = JobState(store).readEncoder();
  EXPECT_EQ(reading.pos, 0);
  EXPECT_EQ(reading.trem, 0);
  EXPECT_EQ(reading.size, 0);
  EXPECT_EQ(reading.speed, 0);
}

TEST(EncoderProgressPublisher, WritesOnlyWhenThePositionMovesOrIsZero) {
  MemoryStore store;
  JobState state(store);
  EncoderProgressPublisher publisher(store);
  publisher.start();

  // Unknown length: the position stays 0, the other figures keep flowing and
  // MencoderPos is never rewritten.
  EXPECT_TRUE(publisher.update({0, 0, 0, 24}));
  EXPECT_TRUE(publisher.update({0, 0, 0, 25}));
  EXPECT_EQ(state.readEncoder().speed, 25);
  EXPECT_EQ(state.readEncoder().pos, 0);

  EXPECT_TRUE(publisher.update({100, 5, 40, 25}));
  EXPECT_EQ(state.readEncoder().pos, 100);
  EXPECT_FALSE(publisher.update({100, 4, 41, 26}));  // same position: nothing written
  EXPECT_EQ(state.readEncoder().size, 40);
  EXPECT_TRUE(publisher.update({10000, 0, 42, 27}));
  EXPECT_EQ(state.readEncoder().pos, 10000);
}

TEST(EncoderProgressPublisher, TheRememberedPositionStartsAtOneHundred) {
  MemoryStore store;
  EncoderProgressPublisher publisher(store);
  publisher.start();
  // A first pass at 1 % equals the starting memory and is not published.
  EXPECT_FALSE(publisher.update({100, 1, 1, 1}));
  EXPECT_EQ(JobState(store).readEncoder().pos, 0);
  EXPECT_TRUE(publisher.update({101, 1, 1, 1}));
  // A new run starts from 100 again.
  publisher.start();
  EXPECT_FALSE(publisher.update({100, 1, 1, 1}));
}

}  // namespace
}  // namespace velmora
