#include "core/TwoPassLog.h"

#include <gtest/gtest.h>

#include "core/Text.h"

namespace velmora {
namespace {

MencoderCommand command(const std::string& line) {
  std::vector<std::string> args;
  for (const auto& w : split(line, ' '))
    if (!w.empty()) args.push_back(w);
  return MencoderCommand(args);
}

TEST(TwoPassLogTest, OnlyLaterLibavcodecPassesReadTheLog) {
  struct Case {
    const char* call;
    std::optional<std::string> log;
  };
  const Case cases[] = {
      {"in.mpg -nosound -ovc lavc -lavcopts vcodec=mpeg4:turbo:vhq:vbitrate=248:vpass=1 -o o.avi",
       std::nullopt},
      {"in.mpg -oac mp3lame -ovc lavc -lavcopts vcodec=mpeg4:vhq:vbitrate=248:vpass=2 -o o.avi",
       "divx2pass.log"},
      {"- -ovc lavc -lavcopts vcodec=mpeg4:vpass=3 -passlogfile /tmp/job.log -o o.avi",
       "/tmp/job.log"},
      {"in.mpg -ovc lavc -lavcopts vcodec=mpeg4:vbitrate=248 -o o.avi", std::nullopt},
      {"in.mpg -ovc lavc -lavcopts vcodec=mpeg4:vbitrate=2000 -o o.avi", std::nullopt},
      {"in.mpg -ovc xvid -xvidencopts vhq=4:bitrate=1200:pass=2 -o o.avi", std::nullopt},
      {"in.mpg -ovc copy -lavcopts vpass=2 -o o.avi", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(lavcPassLogToRead(command(c.call)), c.log) << c.call;
}

// The first lines of a real first pass over an MPEG program stream: its
// second frame was repeated, refused, and took input number 1 with it.
constexpr const char* kGappedLog =
    "in:0 out:0 type:1 q:472 itex:40161 ptex:0 mv:0 misc:572 fcode:1 bcode:1 mc-var:0 "
    "var:151726 icount:80 skipcount:0 hbits:483;\n"
    "in:2 out:1 type:2 q:236 itex:0 ptex:16826 mv:147 misc:660 fcode:1 bcode:1 mc-var:625 "
    "var:154936 icount:0 skipcount:18 hbits:55;\n"
    "in:3 out:2 type:2 q:236 itex:0 ptex:3980 mv:118 misc:471 fcode:1 bcode:1 mc-var:251 "
    "var:156039 icount:0 skipcount:31 hbits:55;\n";

TEST(TwoPassLogTest, ClosesTheGapsAndKeepsEverythingElse) {
  const auto mended = closeInputNumberGaps(kGappedLog);
  ASSERT_TRUE(mended);
  EXPECT_EQ(mended->gaps, 1);
  EXPECT_EQ(mended->text, replaceAll(replaceAll(kGappedLog, "in:2 ", "in:1 "), "in:3 ", "in:2 "));
  EXPECT_FALSE(closeInputNumberGaps(mended->text)) << "a mended log needs nothing more";
}

TEST(TwoPassLogTest, KeepsTheOrderOfReorderedFrames) {
  // With B-frames the entries come in encoding order; a gap at 2 and one at 5.
  const auto mended = closeInputNumberGaps(
      "in:0 out:0 type:1;\nin:3 out:1 type:2;\nin:1 out:2 type:3;\n"
      "in:6 out:3 type:2;\nin:4 out:4 type:3;\n");
  ASSERT_TRUE(mended);
  EXPECT_EQ(mended->gaps, 2);
  EXPECT_EQ(mended->text,
            "in:0 out:0 type:1;\nin:2 out:1 type:2;\nin:1 out:2 type:3;\n"
            "in:4 out:3 type:2;\nin:3 out:4 type:3;\n");
}

TEST(TwoPassLogTest, LeavesLogsWithoutGapsOrOfAnotherFormAlone) {
  const char* untouched[] = {
      "",
      "in:0 out:0 type:1;\nin:1 out:1 type:2;\n",         // no gap
      "in:1 out:1 type:2;\nin:0 out:0 type:1;",           // no gap, unordered, no newline
      "in:0 out:0 type:1;\nin:2 out:1 type:2;\ntrailer",  // text after the last entry
      "in:0 out:0 type:1;\nout:1 in:2 type:2;\n",         // entry not led by its number
      "in:0 out:0;\nin:x out:1;\n",                       // not a number
      "in:0 out:0;\nin:-2 out:1;\n",                      // not a number
      "in:0 out:0;\nin:2 out:1;\nin:2 out:2;\n",          // a number used twice
      "in:0out:0;\nin:2 out:1;\n",                        // number not ended by a blank
      "# xvid statistics\nframe 0 ...\n",                 // another encoder's log
  };
  for (const char* log : untouched) EXPECT_FALSE(closeInputNumberGaps(log)) << log;
}

TEST(TwoPassLogTest, NoteNamesTheLogAndItsGaps) {
  EXPECT_EQ(renumberedLogNote("divx2pass.log", 1),
            "first pass log divx2pass.log numbered again without its 1 gap (frames repeated "
            "by harddup and refused by the encoder; a gap aborts this pass)");
  EXPECT_NE(renumberedLogNote("a.log", 3).find("3 gaps"), std::string::npos);
}

}  // namespace
}  // namespace velmora
