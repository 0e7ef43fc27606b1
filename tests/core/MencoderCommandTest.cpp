/*
 * Checks that a MEncoder argument list can be read and edited while option names, option values
 * and the source stay apart. Each test splits lines into words, builds a MencoderCommand and
 * compares its answers or the list left by its edits.
 */
#include "core/MencoderCommand.h"

#include <gtest/gtest.h>

#include "tests/support/EncoderTestText.h"

#include "core/Text.h"

namespace velmora {
namespace {

using test::words;

TEST(MencoderCommandTest, FindsTheSourceWhereverTheScriptsPutIt) {
  struct Case {
    const char* line;
    const char* source;
  };
  // The source may stand first, between options or last, and a lone dash counts as one, so
  // position alone cannot identify it.
  const Case cases[] = {
      {"/v/clip.mpg -audio-preload 0.8 -delay 0.1 -noodml -ovc lavc -o /o/clip.avi", "/v/clip.mpg"},
      {"-noodml -nosound -vf scale=320:240 /v/clip.avi -ovc copy -o x.avi", "/v/clip.avi"},
      {"-demuxer 2 -oac copy -ovc copy -o /o/dvd.avi -", "-"},
      {"-utf8 -font /f.ttf -sub /s.srt /v/a.mkv -o b.avi", "/v/a.mkv"},
  };
  for (const auto& c : cases) {
    MencoderCommand command(words(c.line));
    EXPECT_EQ(command.source(), c.source) << c.line;
  }
  EXPECT_FALSE(MencoderCommand(words("-ovc lavc -o out.avi")).source());
  EXPECT_TRUE(MencoderCommand(words("-demuxer 2 -o o.avi -")).readsStandardInput());
}

TEST(MencoderCommandTest, EditsOptionsWithTheirValuesAndNothingElse) {
  MencoderCommand command(
      words("/v/in.mp4 -audio-preload 0.8 -delay 0.1 -noodml -ovc divx4 -delay -0.2 -o out.avi"));
  EXPECT_EQ(command.optionValue("-delay"), "-0.2");  // the last one counts
  EXPECT_FALSE(command.optionValue("-noodml"));
  EXPECT_TRUE(command.hasOption("-noodml"));

  // Both -delay options go with their values, 0.1 and -0.2, and divx4 is replaced in place. The
  // prepended pair moves the source off the first position, which source() must survive.
  command.removeOption("-delay");
  command.setOptionValue("-ovc", "lavc");
  command.prependOption("-demuxer", "lavf");
  EXPECT_EQ(command.args(), words("-demuxer lavf /v/in.mp4 -audio-preload 0.8 -noodml -ovc lavc "
                                  "-o out.avi"));
  EXPECT_EQ(command.source(), "/v/in.mp4");
}

TEST(MencoderCommandTest, AValueThatLooksLikeAnOptionNameIsStillAValue) {
  // "-o -delay" names an output file called "-delay"; it is not an option.
  MencoderCommand command(words("in.avi -o -delay -ovc lavc"));
  EXPECT_FALSE(command.hasOption("-delay"));
  command.removeOption("-delay");
  EXPECT_EQ(command.args(), words("in.avi -o -delay -ovc lavc"));
}

}  // namespace
}  // namespace velmora
