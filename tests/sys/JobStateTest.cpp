/*
 * Checks how JobState maps its calls onto named values in a key-value store, with a fresh
 * MemoryStore for each test. Step values are texts under kVelmoraKey, while encoder readings are
 * integers under the root key "", so several tests look into the store directly as well as through
 * JobState. Together the tests pin which values survive a read, endTask, startRun, resetEncoder
 * and clearAtExit.
 */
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
  // The store keeps types apart: a text of digits does not answer an integer read.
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
  // Peeking leaves the label in place; taking it removes it, so the order of these three calls
  // matters.
  EXPECT_EQ(state.peekEtapeEnCours(), "Encoding PASS 1");
  EXPECT_EQ(state.takeEtapeEnCours(), "Encoding PASS 1");
  EXPECT_EQ(state.takeEtapeEnCours(), std::nullopt);  // each label is seen once
  EXPECT_EQ(state.readEtat(), 40);                    // the others stay

  // Values a producer never writes count as "nothing new".
  for (const char* text : {"", " 40", "4O", "+40", "99999999999999"}) {
    // The whole text must be plain digits within range: a leading space, a plus sign, the letter O
    // in "4O" or an oversized number gives no value, though readEtatText still returns the text
    // unchanged.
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
  // endTask drops both numbers but not the label, so the path can still be read after the task is
  // over.
  EXPECT_EQ(state.peekEtapeEnCours(), "/films/clip.avi");

  // endTask has just removed Etat and NumEtape, so they are published anew; otherwise the checks
  // after startRun would prove nothing.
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
  // Opening a key that already exists must not empty it, since the poll may come after a step was
  // published.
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
  // Writing encoder values leaves the settings key uncreated.
  EXPECT_FALSE(store.keyExists(kVelmoraKey));

  // With false the position passed in is ignored: pos stays 5000 instead of becoming 0, while the
  // other three values are replaced.
  state.writeEncoder({0, 1, 2, 3}, false);
  const EncoderReading reading = state.readEncoder();
  EXPECT_EQ(reading.pos, 5000);
  EXPECT_EQ(reading.trem, 1);
  EXPECT_EQ(reading.size, 2);
  EXPECT_EQ(reading.speed, 3);

  state.endTask();
  state.startRun();
  EXPECT_EQ(state.readEncoder().pos, 5000);
  // A reset stores zeros rather than deleting, so later reads give 0 and not an empty optional.
  state.resetEncoder();
  EXPECT_EQ(state.readEncoder().pos, 0);
  EXPECT_EQ(state.readEncoder().speed, 0);
}

TEST(JobState, ExitRemovesEveryRunValueAndCreatesNothing) {
  MemoryStore store;
  JobState state(store);
  // Clearing an empty store must not create the key as a side effect.
  state.clearAtExit();
  EXPECT_FALSE(store.keyExists(kVelmoraKey));

  state.publishStep("100", "1", "Encoding streams");
  state.requestStop();
  state.writeEncoder({10000, 0, 4, 300}, true);
  state.publishEncoderFailure("the encoder ended with status 1");
  store.writeString(kVelmoraKey, "Langue", "fr");
  state.clearAtExit();
  // The encoder integers are gone from the root, and the failure text shows up under neither key.
  EXPECT_EQ(store.valueNames(""), std::vector<std::string>{});
  // Settings stay; so does the label, which its reader consumes instead.
  EXPECT_EQ(store.valueNames(kVelmoraKey), (std::vector<std::string>{"EtapeEnCours", "Langue"}));
}

TEST(JobState, ATaskKeepsItsFirstEncoderFailureUntilItIsTaken) {
  MemoryStore store;
  JobState state(store);
  EXPECT_EQ(state.takeEncoderFailure(), std::nullopt);
  // The wrapper names the cause; the script's note of the status that
  // follows from it must not replace it.
  state.publishEncoderFailure("No space left on device: the output holds 0 of the 5 bytes");
  // The first failure has not been taken yet, so this second one is dropped.
  state.publishEncoderFailure("the encoder ended with status 1");
  EXPECT_EQ(state.takeEncoderFailure(),
            "No space left on device: the output holds 0 of the 5 bytes");
  EXPECT_EQ(state.takeEncoderFailure(), std::nullopt);

  // One a failed run left behind never reaches the next run's first task.
  state.publishEncoderFailure("the encoder was killed by signal 9 (Killed)");
  // Starting a run discards a failure nobody took.
  state.startRun();
  EXPECT_EQ(state.takeEncoderFailure(), std::nullopt);
}

TEST(JobState, TheStreamsInStepAreTheLastEncodeStepsOwn) {
  MemoryStore store;
  JobState state(store);
  EXPECT_FALSE(state.streamsInStep("/o/a.avi.velmora-streams"));
  state.recordStreamsInStep("/o/a.avi.velmora-streams", true);
  EXPECT_TRUE(state.streamsInStep("/o/a.avi.velmora-streams"));
  // The record holds for the one path it was made with; another output's streams do not match.
  EXPECT_FALSE(state.streamsInStep("/o/b.avi.velmora-streams"));
  // A later encode step with A/V correction of the same output.
  state.recordStreamsInStep("/o/a.avi.velmora-streams", false);
  EXPECT_FALSE(state.streamsInStep("/o/a.avi.velmora-streams"));
}

}  // namespace
}  // namespace velmora
