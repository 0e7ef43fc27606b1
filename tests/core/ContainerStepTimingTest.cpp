// The container step's copy of streams that the encode step left in step.

#include "core/ContainerStepTiming.h"

#include <gtest/gtest.h>

#include "tests/support/EncoderTestText.h"

namespace velmora {
namespace {

using test::words;

// copyStreamsInStep edits the command in place and returns a note when it took -delay out. The
// option goes only if -ovc and -oac are both copy; -audio-preload stays where it was.
TEST(ContainerStepTimingTest, OnlyACopyOfBothStreamsLosesItsDelay) {
  struct Case {
    const char* what;
    const char* line;
    const char* after;  // nullptr: unchanged
  };
  const Case cases[] = {
      {"the container step",
       "s.avi.velmora-streams -noodml -audio-preload 1.0 -delay 0.1 -ovc copy -oac copy -o p",
       "s.avi.velmora-streams -noodml -audio-preload 1.0 -ovc copy -oac copy -o p"},
      {"no delay to leave out", "s -noodml -ovc copy -oac copy -o p", nullptr},
      {"an encode keeps its delay", "s -delay 0.1 -ovc lavc -oac copy -o p", nullptr},
      {"a copy of the picture alone", "s -delay 0.1 -ovc copy -oac mp3lame -o p", nullptr},
  };
  for (const Case& c : cases) {
    MencoderCommand command(words(c.line));
    const auto note = copyStreamsInStep(command);
    // Note and arguments are checked together, so a silent edit fails as much as a note about an
    // edit that was not made.
    EXPECT_EQ(note.has_value(), c.after != nullptr) << c.what;
    EXPECT_EQ(command.args(), words(c.after ? c.after : c.line)) << c.what;
  }
}

// The ending of the -o name decides: .velmora-streams marks the encode step, .velmora-part does
// not, and a call without -o gives false.
TEST(ContainerStepTimingTest, TheEncodeStepOfAContainerJobIsKnownByItsOutput) {
  EXPECT_TRUE(
      writesEncodedStreams(MencoderCommand(words("s -ovc lavc -o /o/c.avi.velmora-streams"))));
  EXPECT_FALSE(
      writesEncodedStreams(MencoderCommand(words("s -ovc lavc -o /o/c.avi.velmora-part"))));
  EXPECT_FALSE(writesEncodedStreams(MencoderCommand(words("s -ovc lavc"))));
}

}  // namespace
}  // namespace velmora
