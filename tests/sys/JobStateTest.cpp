#include "platform/JobState.h"

#include <gtest/gtest.h>

#include "platform/MemoryStore.h"

namespace velmora {
namespace {

TEST(JobState, AStepIsPublishedVerbatimAsThreeTexts) {
  MemoryStore store;
  JobState(store).publishStep("73", "1", "Encoding streams");
  EXPECT_EQ(store.readString(kVelmoraKey, "Etat"), "73");
  EXPECT_EQ(store.readString(kVelmoraKey, "NumEtape"), "1");
  EXPECT_EQ(store.readString(kVelmoraKey, "EtapeEnCours"), "Encoding streams");
  EXPECT_EQ(store.readInt(kVelmoraKey, "Etat"), std::nullopt);  // texts, not numbers
}

TEST(JobState, TheProgressWindowReadsNumbersAndConsumesTheLabel) {
  MemoryStore store;
  JobState state(store);
  EXPECT_EQ(state.readEtat(), std::nullopt);
  EXPECT_EQ(state.takeEtapeEnCours(), std::nullopt);

  state.publishStep("40", "1", "Encoding PASS 1");
  EXPECT_EQ(state.readEtat(), 40);
  EXPECT_EQ(state.readNumEtape(), 1);
  EXPECT_EQ(state.peekEtapeEnCours(), "Encoding PASS 1");
  EXPECT_EQ(state.takeEtapeEnCours(), "Encoding PASS 1");
  EXPECT_EQ(state.takeEtapeEnCours(), std::nullopt);  // each label is seen once
  EXPECT_EQ(state.readEtat(), 40);                    // the others stay

  // Values a producer never writes count as "nothing new".
  for (const char* text : {"", " 40", "4O", "+40", "99999999999999"}) {
    store.writeString(kVelmoraKey, "Etat", text);
    EXPECT_EQ(state.readEtat(), std::nullopt) << text;
    EXPECT_EQ(state.readEtatText(), text);
  }
  store.writeInt(kVelmoraKey, "NumEtape", 5);  // wrong type
  EXPECT_EQ(state.readNumEtape(), std::nullopt);
}

TEST(JobState, LifetimesAcrossARun) {
  MemoryStore store;
  JobState state(store);
  state.publishStep("100", "5", "/films/clip.avi");
  state.requestStop();
  EXPECT_EQ(store.readString(kVelmoraKey, "Stopper"), "oui");
  EXPECT_TRUE(state.stopRequested());

  state.endTask();  // NumEtape turned 5
  EXPECT_EQ(state.readEtatText(), std::nullopt);
  EXPECT_EQ(state.readNumEtapeText(), std::nullopt);
  EXPECT_EQ(state.peekEtapeEnCours(), "/films/clip.avi");

  state.publishStep("30", "1", "Encoding streams");
  state.startRun();  // deletes NumEtape and Stopper, keeps Etat
  EXPECT_EQ(state.readNumEtapeText(), std::nullopt);
  EXPECT_FALSE(state.stopRequested());
  EXPECT_EQ(state.readEtat(), 30);
}

TEST(JobState, ThePollOpensTheSettingsKeyCreatingItAndKeepsItsValues) {
  MemoryStore store;
  JobState state(store);
  state.openForPoll();
  EXPECT_TRUE(store.keyExists(kVelmoraKey));
  state.publishStep("10", "1", "Encoding streams");
  state.openForPoll();
  EXPECT_EQ(state.readEtat(), 10);
}

TEST(JobState, EncoderValuesAreIntegersAtTheRootAndOutliveTheRun) {
  MemoryStore store;
  JobState state(store);
  EXPECT_FALSE(state.readEncoder().pos.has_value());
  state.writeEncoder({5000, 3, 12, 250}, true);
  EXPECT_EQ(store.readInt("", "MencoderPos"), 5000);
  EXPECT_EQ(store.readInt("", "MencoderTrem"), 3);
  EXPECT_EQ(store.readInt("", "MencoderSize"), 12);
  EXPECT_EQ(store.readInt("", "MencoderSpeed"), 250);
  EXPECT_FALSE(store.keyExists(kVelmoraKey));

  state.writeEncoder({0, 1, 2, 3}, false);
  const EncoderReading reading = state.readEncoder();
  EXPECT_EQ(reading.pos, 5000);
  EXPECT_EQ(reading.trem, 1);
  EXPECT_EQ(reading.size, 2);
  EXPECT_EQ(reading.speed, 3);

  state.endTask();
  state.startRun();
  EXPECT_EQ(state.readEncoder().pos, 5000);
  state.resetEncoder();
  EXPECT_EQ(state.readEncoder().pos, 0);
  EXPECT_EQ(state.readEncoder().speed, 0);
}

TEST(JobState, ExitRemovesEveryRunValueAndCreatesNothing) {
  MemoryStore store;
  JobState state(store);
  state.clearAtExit();
  EXPECT_FALSE(store.keyExists(kVelmoraKey));

  state.publishStep("100", "1", "Encoding streams");
  state.requestStop();
  state.writeEncoder({10000, 0, 4, 300}, true);
  store.writeString(kVelmoraKey, "Langue", "fr");
  state.clearAtExit();
  EXPECT_EQ(store.valueNames(""), std::vector<std::string>{});
  // Settings stay; so does the label, which its reader consumes instead.
  EXPECT_EQ(store.valueNames(kVelmoraKey), (std::vector<std::string>{"EtapeEnCours", "Langue"}));
}

TEST(JobState, FiguresFollowTheirDefinitions) {
  struct Case {
    double fraction, seconds;
    int64_t bytes, frames;
    EncoderFigures expected;
  };
  const Case cases[] = {
      // Half way after 60 s, 5 MiB written, 1500 frames: 1 minute left, 10 MiB, 25 fps.
      {0.5, 60, 5 << 20, 1500, {5000, 1, 10, 25}},
      // Truncation: 0.33333 -> 3333; (90/0.25 - 90)/60 = 4.5 -> 4.
      {0.333339, 2, 0, 3, {3333, 0, 0, 2}},
      {0.25, 90, 1 << 20, 0, {2500, 4, 4, 0}},
      // Nothing read yet, or too little: only the speed counts.
      {0.0, 10, 1 << 20, 249, {0, 0, 0, 25}},
      {0.001, 10, 1 << 20, 0, {10, 0, 0, 0}},
      // The first second has no speed.
      {0.5, 1, 1 << 20, 25, {5000, 0, 2, 0}},
      // Never past the end.
      {1.2, 100, 0, 0, {10000, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    const EncoderFigures got = EncoderFigures::compute(c.fraction, c.seconds, c.bytes, c.frames);
    EXPECT_EQ(got, c.expected) << c.fraction << " " << c.seconds << " -> " << got.pos << ","
                               << got.trem << "," << got.size << "," << got.speed;
  }
}

}  // namespace
}  // namespace velmora
