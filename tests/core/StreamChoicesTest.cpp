/*
 * Checks the text that stands for a chosen subtitle or audio stream. Each subtitle option is
 * built, compared character by character and then fed to parseSubtitleOptions, so the side that
 * writes and the side that reads a task line cannot drift apart. The outer spaces in those texts
 * belong to the format.
 */
#include "core/StreamChoices.h"

#include <gtest/gtest.h>

#include "core/TaskLine.h"

namespace velmora {
namespace {

TEST(StreamChoices, EachSubtitleFormIsSpelledAsTheTaskLineReadsIt) {
  auto dvd = dvdSubtitleOption("/dvd/VIDEO_TS/VTS_01_0.IFO", 1);
  ASSERT_TRUE(dvd.ok()) << dvd.error();
  auto file = subtitleFileOption("/films/a film $HOME `x` 'q';.srt");
  ASSERT_TRUE(file.ok()) << file.error();
  const struct {
    std::string text;
    std::string expected;
    SubtitleKind kind;
  } cases[] = {
      {kNoSubtitles, " ", SubtitleKind::None},
      {kDvdWithoutSubtitleTracks, "", SubtitleKind::None},
      {*dvd, " -ifo \"/dvd/VIDEO_TS/VTS_01_0.IFO\" -sid 1", SubtitleKind::DvdTrack},
      {embeddedSubtitleOption(2), "-sid 2 ", SubtitleKind::EmbeddedStream},
      {*file, " -sub \"/films/a film $HOME `x` 'q';.srt\" ", SubtitleKind::ExternalFile},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.text, c.expected);
    auto parsed = parseSubtitleOptions(c.text);
    ASSERT_TRUE(parsed.ok()) << c.text;
    EXPECT_EQ(parsed->kind, c.kind) << c.text;
  }
}

// A double quote would end the quoted name early in the option text, so it is refused, and the
// message repeats the name for the user.
TEST(StreamChoices, NamesTheEncoderCannotBeGivenAreRefusedWithAReason) {
  auto quoted = subtitleFileOption("/subs/say \"hi\".srt");
  ASSERT_FALSE(quoted.ok());
  EXPECT_NE(quoted.error().find("double quote"), std::string::npos) << quoted.error();
  EXPECT_NE(quoted.error().find("/subs/say \"hi\".srt"), std::string::npos) << quoted.error();
  EXPECT_FALSE(subtitleFileOption("").ok());
  // The explicit length of 7 keeps the embedded NUL; without it the string would stop after "a".
  EXPECT_FALSE(subtitleFileOption(std::string("a\0b.srt", 7)).ok());
  EXPECT_FALSE(dvdSubtitleOption("/d\"v/VTS_01_0.IFO", 0).ok());
}

// The id is the second word with its colon removed.
TEST(StreamChoices, AudioStreamIdOfAChooserItem) {
  const struct {
    const char* item;
    const char* id;
  } cases[] = {
      {"Stream 2", "2"},
      {"Stream 128: eng (AC3)", "128"},
      {"Stream 128 (AC3)", "128"},
      {"stream 1: fre", "1"},
      {"  Stream 7  ", "7"},
      {"Stream 3:eng", "3eng"},  // the colon goes, the word stays whole
  };
  for (const auto& c : cases) EXPECT_EQ(audioStreamId(c.item), c.id) << c.item;
}

}  // namespace
}  // namespace velmora
