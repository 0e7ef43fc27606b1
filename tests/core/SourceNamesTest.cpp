/*
 * Checks the names derived from a source or an output: proposed outputs, container copies, chapter
 * files, and the parts and IFO of a DVD title set. The functions work on the text of the path
 * alone, so none of these files has to exist. The rule that runs through the cases is that only
 * the file name changes, even where a folder contains a dot or a matching ending.
 */
#include "core/SourceNames.h"

#include <gtest/gtest.h>

#include "core/ScriptBuilder.h"

namespace velmora {
namespace {

// Only the last extension is replaced. A dot in a folder is not one, and neither is the leading
// dot of ".hidden".
TEST(SourceNamesTest, ProposedOutputNames) {
  EXPECT_EQ(proposedOutputName("/films/Movie.mpg", "Smartphone"), "/films/Movie_Smartphone.avi");
  EXPECT_EQ(proposedOutputName("D:\\Films\\Clip.mpg", "PocketPC"), "D:\\Films\\Clip_PocketPC.avi");
  EXPECT_EQ(proposedOutputName("/films.old/clip", "PC"), "/films.old/clip_PC.avi");
  EXPECT_EQ(proposedOutputName("/films/.hidden", "PC"), "/films/.hidden_PC.avi");
  EXPECT_EQ(proposedOutputName("/films/a.b.mkv", "PC"), "/films/a.b_PC.avi");
}

TEST(SourceNamesTest, OneDestinationPerSourceInTheFirstDestinationsFolder) {
  // The first destination is kept as given; the others take their own source's name but the first
  // one's folder.
  EXPECT_EQ(
      destinationsFor("/out/first_PocketPC.avi", {"/a/first.mpg", "/b/Second.MP4"}, "PocketPC"),
      (std::vector<std::string>{"/out/first_PocketPC.avi", "/out/Second_PocketPC.avi"}));
  EXPECT_EQ(joinForDisplay({"/a", "/b", "/c"}), "/a ; /b ; /c");
  EXPECT_EQ(joinForDisplay({}), "");
}

// Names derived from an output change its file name's own extension only: a
// folder such as "x.avi.d" or "y.ogm" keeps its name.
TEST(SourceNamesTest, DerivedOutputNamesChangeOnlyTheFileNamesExtension) {
  // Endings match without regard to case, as ".OGM" shows, and a name without the expected ending
  // comes back unchanged from replaceNameEnding.
  const struct {
    std::string derived;
    std::string expected;
  } cases[] = {
      {containerCopyPath("/out/x.avi.d/clip.avi"), "/out/x.avi.d/clip_.avi"},
      {containerCopyPath("/out/clip.AVI"), "/out/clip_.avi"},
      {containerCopyPath("/out/my.avi.clip.avi"), "/out/my.avi.clip_.avi"},
      {containerCopyPath("/out/x.avi/clip"), "/out/x.avi/clip_.avi"},
      {chapterFileName("/out/x.avi.d/Movie.avi"), "/out/x.avi.d/Movie.chap"},
      {chapterFileName("/out/a.ogm.b.ogm"), "/out/a.ogm.b.chap"},
      {replaceNameEnding("/out/y.ogm/clip.OGM", ".ogm", ".avi"), "/out/y.ogm/clip.avi"},
      {replaceNameEnding("D:\\y.ogm\\clip.mpg", ".ogm", ".avi"), "D:\\y.ogm\\clip.mpg"},
      {removeFromFileName("/v_PDA/movie_PDA.avi", "_pda"), "/v_PDA/movie.avi"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.derived, c.expected);
}

TEST(SourceNamesTest, VobPartsAndTitleSetNames) {
  // The part digit becomes 1 and the ending is written in lower case. A two-digit part is returned
  // untouched, and a name that is not a VOB part gives an empty string.
  EXPECT_EQ(firstVobPartCandidate("/dvd/VTS_01_3.VOB"), "/dvd/VTS_01_1.vob");
  EXPECT_EQ(firstVobPartCandidate("/dvd/vts_01_1.vob"), "/dvd/vts_01_1.vob");
  EXPECT_EQ(firstVobPartCandidate("/dvd/VTS_01_12.VOB"), "/dvd/VTS_01_12.VOB");
  EXPECT_EQ(firstVobPartCandidate("/dvd_2.vob/clip.mpg"), "");
  EXPECT_EQ(firstVobPartCandidate("/x_2.vob/VTS_01_2.VOB"), "/x_2.vob/VTS_01_1.vob");

  EXPECT_TRUE(looksLikeFirstVobPart("/dvd/VTS_01_1.VOB"));
  EXPECT_FALSE(looksLikeFirstVobPart("/dvd/VTS_01_2.VOB"));
  EXPECT_FALSE(looksLikeFirstVobPart("/dvd/movie_1.vob"));
  // The IFO of a title set is numbered 0, so "_1.VOB" becomes "_0.ifo".
  EXPECT_EQ(titleSetIfoCandidate("/dvd/VTS_01_1.VOB"), "/dvd/VTS_01_0.ifo");
  EXPECT_EQ(titleSetIfoPath("/dvd/VTS_01_1.VOB"), "/dvd/VTS_01_0.ifo");
  EXPECT_EQ(vobPrefix("/dvd/VTS_01_1.VOB"), "/dvd/VTS_01");
  EXPECT_EQ(vobPartName("/dvd/VTS_01", 4), "/dvd/VTS_01_4.vob");
  EXPECT_EQ(titleSetPrefix("/dvd", 2), "/dvd/vts_02");
  EXPECT_EQ(titleSetPrefix("/dvd", 12), "/dvd/vts_12");
}

TEST(SourceNamesTest, TitleNamesNeverLeaveTheFolder) {
  EXPECT_EQ(safeTitleFileName("My Movie"), "My Movie");
  // Outer spaces are trimmed and each separator becomes an underscore. The dots may stay, because
  // without a separator they cannot lead to a parent folder; ".." alone could, so it is replaced
  // by "DVD".
  EXPECT_EQ(safeTitleFileName(" ../../etc/passwd "), ".._.._etc_passwd");
  EXPECT_EQ(safeTitleFileName("a\\b\tc"), "a_b_c");
  EXPECT_EQ(safeTitleFileName(".."), "DVD");
  EXPECT_EQ(safeTitleFileName(""), "DVD");
}

TEST(SourceNamesTest, ChapterFileFollowsTheOutputName) {
  EXPECT_EQ(chapterFileName("/out/Movie_PC.AVI"), "/out/Movie_PC.chap");
  EXPECT_EQ(chapterFileName("/out/Movie.ogm"), "/out/Movie.chap");
  // Neither .avi nor .ogm, so the name comes back as it is, without a .chap ending.
  EXPECT_EQ(chapterFileName("/out.avi/Movie.mp4"), "/out.avi/Movie.mp4");
}

}  // namespace
}  // namespace velmora
