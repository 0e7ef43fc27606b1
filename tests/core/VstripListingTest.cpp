/*
 * Feeds vstrip listings as plain text to applyVstripListing and checks what it leaves in the media
 * record, the audio and subtitle lists and Vidsize. A fresh Target takes one listing through
 * apply, and the test then reads its fields back. No vstrip process runs, so a change in the text
 * format has to be copied into these strings by hand.
 */
#include "core/VstripListing.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

using Strings = std::vector<std::string>;

// Printed by the vstrip program for the generated dvdauthor title set.
constexpr const char* kListing =
    "Video: MPEG-2,352x288,PAL,4:3\n"
    "Audio: AC3,48000 Hz,2 ch,128,en\n"
    "Subtitle: 0,de\n"
    "Duration: PGC 1:00:00:03\n";

// The fields start filled, so a test can tell a replaced value from one left alone.
struct Target {
  EnumVid info;
  Strings audio{"Stream 128"};
  Strings subtitles{"left from an earlier source"};
  long long Vidsize = 1;

  Status apply(std::string_view listing) {
    return applyVstripListing(listing, info, audio, subtitles, Vidsize);
  }
};

TEST(VstripListing, CompletesTheRecordFromAListing) {
  Target t;
  ASSERT_TRUE(t.apply(kListing).ok());
  EXPECT_EQ(t.info.dsMediaVideoComp, "MPEG-2");
  EXPECT_EQ(t.audio, Strings{"Stream 128 (AC3)"});
  EXPECT_EQ(t.subtitles, Strings{"0,de"});
  // The 1 before the first colon is not part of the time: 00:00:03 gives 3 seconds, and Vidsize
  // holds the same in milliseconds.
  EXPECT_EQ(t.info.dsMediaDuration, 3);
  EXPECT_EQ(t.Vidsize, 3000);
}

TEST(VstripListing, DurationsAddUp) {
  Target t;
  t.info.dsMediaDuration = 60;  // identification's value is replaced, not added to
  ASSERT_TRUE(t.apply("Duration: PGC 1:01:02:03\r\nDuration: PGC 2:00:10:00\r\n").ok());
  // 01:02:03 is 3600 + 120 + 3 = 3723 seconds and 00:10:00 is 600.
  EXPECT_EQ(t.info.dsMediaDuration, 3723 + 600);
  EXPECT_EQ(t.Vidsize, (3723 + 600) * 1000LL);
}

TEST(VstripListing, WithoutDurationTheDurationIsZeroAndVidsizeStays) {
  Target t;
  t.Vidsize = 5400000;  // from the title set's information file
  ASSERT_TRUE(t.apply("Video: MPEG-2,720x576,PAL,16:9\n").ok());
  EXPECT_EQ(t.info.dsMediaDuration, 0);
  EXPECT_EQ(t.Vidsize, 5400000);
  // The old subtitles go even though the listing has no Subtitle line.
  EXPECT_TRUE(t.subtitles.empty());
}

TEST(VstripListing, AudioLinesNameOnlyTheStreamWithTheirId) {
  Target t;
  t.audio = {"Stream 128", "Stream 129", "Stream 136", "Stream 0", "Stream 130: eng"};
  ASSERT_TRUE(t.apply("Audio: AC3,48000 Hz,6 ch,129,fr\n"
                      "Audio: DTS,48000 Hz,6 ch,136,en\n"  // DTS lines are never attached
                      "Audio: MPEG-1,48000 Hz,2 ch,0,de\n"
                      "Audio: AC3,48000 Hz,2 ch,130,en\n")  // an item with a language differs
                  .ok());
  EXPECT_EQ(t.audio, (Strings{"Stream 128", "Stream 129 (AC3)", "Stream 136", "Stream 0 (MPEG-1)",
                              "Stream 130: eng"}));
}

TEST(VstripListing, ADurationThatIsNotANumberIsAnError) {
  // In turn: letters in the minutes, no PGC part, and a fraction of a second.
  for (const char* line :
       {"Duration: PGC 1:aa:00:03\n", "Duration: 00:00:03\n", "Duration: PGC 1:00:00:03.5\n"}) {
    Target t;
    Status applied = t.apply(line);
    ASSERT_FALSE(applied.ok()) << line;
    EXPECT_NE(applied.error().find("Duration"), std::string::npos);
  }
}

}  // namespace
}  // namespace velmora
