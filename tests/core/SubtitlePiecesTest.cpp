/*
 * Cuts the lines of a subtitle text into short pieces that end on a fixed grid of 0.2 s and writes
 * the text out again in its own format. The cases compare the complete output, so numbering, line
 * ends and untouched parts are checked along with the times. A text that can't be read with
 * certainty, or would grow far too large, gives an empty result, which is why the other tests
 * assert a value before they look into it.
 */
#include "core/SubtitlePieces.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// The grid counts from time zero and not from a line's start. The second line, 1.190 to 1.700, is
// therefore cut at 1.2, 1.4 and 1.6 into four pieces, the first just 10 ms long.
TEST(SubtitlePiecesTest, SubRipLinesAreCutOnTheGrid) {
  const auto cut = subtitleInPieces(
      "1\n00:00:00,000 --> 00:00:00,500\nHELLO\nWORLD\n\n"
      "2\n00:00:01,190 --> 00:00:01,700 X1:10 X2:20\n<i>two</i>\n");
  ASSERT_TRUE(cut);
  // Lines are those read and pieces those written: 3 for the first line and 4 for the second.
  // Numbers run on through the pieces, while positions and markup are repeated in each.
  EXPECT_EQ(cut->lines, 2);
  EXPECT_EQ(cut->pieces, 7);
  EXPECT_EQ(cut->text,
            "1\n00:00:00,000 --> 00:00:00,200\nHELLO\nWORLD\n\n"
            "2\n00:00:00,200 --> 00:00:00,400\nHELLO\nWORLD\n\n"
            "3\n00:00:00,400 --> 00:00:00,500\nHELLO\nWORLD\n\n"
            "4\n00:00:01,190 --> 00:00:01,200 X1:10 X2:20\n<i>two</i>\n\n"
            "5\n00:00:01,200 --> 00:00:01,400 X1:10 X2:20\n<i>two</i>\n\n"
            "6\n00:00:01,400 --> 00:00:01,600 X1:10 X2:20\n<i>two</i>\n\n"
            "7\n00:00:01,600 --> 00:00:01,700 X1:10 X2:20\n<i>two</i>\n\n");
}

TEST(SubtitlePiecesTest, TheTextsMarkLineEndsAndBytesAreKept) {
  // Windows-1252 bytes, a UTF-8 mark, CR LF, no index, a short line.
  const auto cut = subtitleInPieces(
      "\xEF\xBB\xBF"
      "00:00:05.000 --> 00:00:05.150\r\ncaf\xE9\r\n\r\n");
  ASSERT_TRUE(cut);
  // The line fits between 5.0 and 5.2 and stays whole, but is still written in the standard form,
  // with an index added and a comma for the dot. The byte E9 is copied without being converted.
  EXPECT_EQ(cut->text,
            "\xEF\xBB\xBF"
            "1\r\n00:00:05,000 --> 00:00:05,150\r\ncaf\xE9\r\n\r\n");
}

TEST(SubtitlePiecesTest, CarriageReturnsBeforeALineEndAreNoText) {
  // CR CR LF: CR LF written once more in text mode. Kept as text, a CR
  // would make the cut differ from the same text cut again.
  const auto cut = subtitleInPieces("1\n00:00:05,000 --> 00:00:05,150\nA\r\r\n\n");
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->text, "1\n00:00:05,000 --> 00:00:05,150\nA\n\n");
}

TEST(SubtitlePiecesTest, OverlappingLinesAreLeftWhole) {
  const auto cut = subtitleInPieces(
      "1\n00:00:00,000 --> 00:00:01,000\nA\n\n"
      "2\n00:00:00,500 --> 00:00:00,700\nB\n\n"
      "3\n00:00:02,000 --> 00:00:02,300\nC\n\n");
  ASSERT_TRUE(cut);
  // A and B are shown together for a while, so neither is cut. C stands alone and is cut at 2.2,
  // so leaving some lines whole does not stop the cutting of others.
  EXPECT_EQ(cut->text,
            "1\n00:00:00,000 --> 00:00:01,000\nA\n\n"
            "2\n00:00:00,500 --> 00:00:00,700\nB\n\n"
            "3\n00:00:02,000 --> 00:00:02,200\nC\n\n"
            "4\n00:00:02,200 --> 00:00:02,300\nC\n\n");
}

TEST(SubtitlePiecesTest, SubStationDialoguesAreCutAndTheRestKept) {
  // The Format line puts Text last, so the comma in "Hi, you" belongs to the text and does not
  // start another field.
  const std::string head =
      "[Script Info]\r\nScriptType: v4.00+\r\n\r\n[Events]\r\n"
      "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\r\n";
  const auto cut = subtitleInPieces(head +
                                    "Dialogue: 0,0:00:00.00,0:00:00.50,Default,,0,0,0,,Hi, you\r\n"
                                    "Comment: 0,0:00:00.00,0:00:09.00,Default,,0,0,0,,note\r\n"
                                    "Dialogue: 0,0:00:03.00,0:00:04.00,Top,,0,0,0,,{\\an8}A\r\n"
                                    "Dialogue: 0,0:00:03.50,0:00:03.60,Top,,0,0,0,,B\r\n");
  ASSERT_TRUE(cut);
  // The comment line is copied in its place but not counted. Its time spans the dialogues, yet the
  // first of them is still cut, so a comment is no overlap.
  EXPECT_EQ(cut->lines, 3);
  EXPECT_EQ(cut->text, head +
                           "Dialogue: 0,0:00:00.00,0:00:00.20,Default,,0,0,0,,Hi, you\r\n"
                           "Dialogue: 0,0:00:00.20,0:00:00.40,Default,,0,0,0,,Hi, you\r\n"
                           "Dialogue: 0,0:00:00.40,0:00:00.50,Default,,0,0,0,,Hi, you\r\n"
                           "Comment: 0,0:00:00.00,0:00:09.00,Default,,0,0,0,,note\r\n"
                           "Dialogue: 0,0:00:03.00,0:00:04.00,Top,,0,0,0,,{\\an8}A\r\n"
                           "Dialogue: 0,0:00:03.50,0:00:03.60,Top,,0,0,0,,B\r\n");
}

TEST(SubtitlePiecesTest, OtherTextsAreLeftToTheEncoder) {
  // One part that can't be read refuses the whole text, even when lines before it were fine, so no
  // output appears with lines missing. The size limit holds for both formats.
  const char* cases[] = {
      "{0}{75}HELLO\n",                                      // MicroDVD: frame numbers
      "1\n00:00:00,000 -> 00:00:02,000\nA\n\n",              // not a SubRip time line
      "1\n00:00:00,000 --> 00:00:02,000\nA\n\nfree text\n",  // a block without a time
      "[Events]\nDialogue: 0,soon,0:00:01.00,Default,,0,0,0,,A\n",
      // Minutes and seconds carried into ten digits of hours.
      "1\n999999999:99:99,999 --> 999999999:99:99,999\nA\n\n",
      // 100 hours: 1.8 million pieces, 80 MB of text.
      "1\n00:00:00,000 --> 100:00:00,000\nA damaged end time\n\n",
      "[Events]\nDialogue: 0,0:00:00.00,100:00:00.00,Default,,0,0,0,,A damaged end time\n",
      "",
  };
  for (const char* text : cases) EXPECT_FALSE(subtitleInPieces(text)) << text;
}

}  // namespace
}  // namespace velmora
