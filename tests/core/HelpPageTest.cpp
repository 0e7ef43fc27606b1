/*
 * Pins the HTML that the help builder produces from lines of marked-up text. The result is a list
 * of fragments: the page head, the index entries, the end of the index, then the body fragments in
 * input order. Chapter and item lines therefore show up twice, once in the index and once in the
 * body, linked by anchors built from the same number. The tests address fragments by position, so
 * a change in how many are emitted shifts the indexes used here.
 */
#include "core/HelpPage.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// The order is page title, index heading, back-to-top text, tip label and warning label. The
// expected strings below repeat these words.
const HelpPageTexts kTexts{"Velmora help", "Help index", "Go back to the top of the page", "TIP",
                           "WARNING"};

// Closes the BLOCKQUOTE that the page head or the latest chapter entry left open, so it has to
// follow the last index entry.
const std::string kIndexEnd = "</BLOCKQUOTE><BR><BR><BR><BR><BR><HR><BR><BR><BR><BR><BR><BR>";

TEST(HelpPageTest, PageStartsWithTheIndexAndEndsItBeforeTheBody) {
  const auto page = buildHelpPage({"Plain text"}, kTexts);
  // One plain line gives three fragments, since the head and the index end are present even when
  // the index has no entries.
  ASSERT_EQ(page.size(), 3u);
  EXPECT_EQ(page[0],
            "<HTML><TITLE>Velmora help</TITLE><BODY><A name=0></A><CENTER><H2>Help index</H2>"
            "</CENTER><BLOCKQUOTE>");
  EXPECT_EQ(page[1], kIndexEnd);
  EXPECT_EQ(page[2], "Plain text<BR>");
}

TEST(HelpPageTest, ChapterGetsAnIndexEntryAnAnchorAndItsScreenshot) {
  const auto page = buildHelpPage({"<TITRE1>File to encode</TITRE1>"}, kTexts);
  // The chapter adds its index entry at 1 and its body at 3, with the index end between them at 2.
  ASSERT_EQ(page.size(), 4u);
  EXPECT_EQ(page[1],
            "</BLOCKQUOTE><H4><B><A href=Help.htm#1>1 - File to encode</A></B></H4><BLOCKQUOTE>");
  EXPECT_EQ(page[3],
            "<A href=Help.htm#0><IMG SRC=gohome.gif> Go back to the top of the page "
            "<IMG SRC=gohome.gif></A><BR><BR><BR><BR><BR><BR><HR><BR><BR><A name=1></A><H2><B>1 - "
            "File to encode</B></H2><BR><BR><CENTER><IMG border=2 src=1.bmp></CENTER><BR><BR>");
}

TEST(HelpPageTest, ItemIndexTextEndsAtItsFirstColonQuestionOrExclamationMark) {
  struct Case {
    const char* line;
    const char* indexEntry;
    const char* body;
  };
  // The second row holds two marks: the index text stops at the question mark, while the colon
  // after it still affects the body. The last row shows that the tag is matched in lower case too.
  const Case cases[] = {
      {"<PUCE1>File to encode: choose it", "<A href=Help.htm#1_1>File to encode</A><BR>",
       "<A name=1_1></A><H4><IMG SRC=puce1.gif><B>File to encode: </B></H4> choose it<BR>"},
      {"<PUCE1>Why two passes ? Better: sharper", "<A href=Help.htm#1_1>Why two passes </A><BR>",
       "<A name=1_1></A><H4><IMG SRC=puce1.gif><B>Why two passes ? </B></H4> Better: </B></H4> "
       "sharper<BR>"},
      {"<PUCE1>Careful! Or not", "<A href=Help.htm#1_1>Careful</A><BR>",
       "<A name=1_1></A><H4><IMG SRC=puce1.gif><B>Careful! </B></H4> Or not<BR>"},
      {"<puce1>No mark at all", "<A href=Help.htm#1_1>No mark at all<BR></A><BR>",
       "<A name=1_1></A><H4><IMG SRC=puce1.gif><B>No mark at all<BR>"},
  };
  for (const Case& c : cases) {
    const auto page = buildHelpPage({"<TITRE1>One</TITRE1>", c.line}, kTexts);
    // The fragments are head, chapter entry, item entry, index end, chapter body and item body,
    // which puts the item at 2 and 5.
    ASSERT_EQ(page.size(), 6u) << c.line;
    EXPECT_EQ(page[2], c.indexEntry) << c.line;
    EXPECT_EQ(page[5], c.body) << c.line;
  }
}

TEST(HelpPageTest, ItemsAreNumberedWithinTheirChapter) {
  // An item ahead of the first chapter counts under chapter 0. The item counter restarts at a new
  // chapter, so b1 becomes 2_1 and not 2_3.
  const auto page =
      buildHelpPage({"<PUCE1>Before: any chapter", "<TITRE1>A</TITRE1>", "<PUCE1>a1: x",
                     "<PUCE1>a2: y", "<TITRE1>B</TITRE1>", "<PUCE1>b1: z"},
                    kTexts);
  // Skips the head and takes the six index entries, one for each input line.
  const std::vector<std::string> index(page.begin() + 1, page.begin() + 7);
  EXPECT_EQ(index, (std::vector<std::string>{
                       "<A href=Help.htm#0_1>Before</A><BR>",
                       "</BLOCKQUOTE><H4><B><A href=Help.htm#1>1 - A</A></B></H4><BLOCKQUOTE>",
                       "<A href=Help.htm#1_1>a1</A><BR>",
                       "<A href=Help.htm#1_2>a2</A><BR>",
                       "</BLOCKQUOTE><H4><B><A href=Help.htm#2>2 - B</A></B></H4><BLOCKQUOTE>",
                       "<A href=Help.htm#2_1>b1</A><BR>",
                   }));
  EXPECT_NE(page.back().find("<A name=2_1>"), std::string::npos);
}

TEST(HelpPageTest, PicturesTipsAndWarningsBecomeTheirHtml) {
  // The warning opens on one line and closes on the next, so its table has to stay open across two
  // fragments. Tags in mixed case are included as well.
  const auto page =
      buildHelpPage({"See <IMAGE>4_1</IMAGE> and <image>Form12</Image>",
                     "<ASTUCE>Short tip</ASTUCE>", "<AVERT>Mind this", "still the warning</avert>"},
                    kTexts);
  // Four input lines plus the head and the index end; pictures, tips and warnings add nothing to
  // the index.
  ASSERT_EQ(page.size(), 6u);
  EXPECT_EQ(page[2], "See <IMG SRC=4_1.bmp> and <IMG SRC=Form12.bmp><BR>");
  const std::string close = "<BR></TD></TR></TABLE></CENTER>";
  EXPECT_EQ(page[3],
            "<CENTER><TABLE border=2 bordercolor=#FFFFFF bgcolor=\"#FFFFFF\"><TR><TD "
            "bordercolor=\"#000000\" bgcolor=\"#AACCFF\" border=2><CENTER><H3><IMG "
            "SRC=astuce.gif> TIP !</H3></CENTER>Short tip" +
                close + "<BR>");
  EXPECT_EQ(page[4],
            "<CENTER><TABLE border=2 bordercolor=#FFFFFF bgcolor=\"#FFFFFF\"><TR><TD "
            "bordercolor=\"#000000\" bgcolor=\"#FFBBDD\" border=2><CENTER><H3><IMG "
            "SRC=attention.gif> WARNING !</H3></CENTER>Mind this<BR>");
  EXPECT_EQ(page[5], "still the warning" + close + "<BR>");
}

}  // namespace
}  // namespace velmora
