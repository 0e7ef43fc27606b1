/*
 * Finds the encoded preview among a few possible names and plays the first that exists, with the
 * rotation asked for. The existence check is passed in, so no files are needed on disk.
 */
#include "preview/PreviewEnd.h"

#include <gtest/gtest.h>

#include <set>

#include "tests/support/FakeLaunchers.h"

namespace velmora {
namespace {

// A name that already ends in the device suffix does not get it twice. Only the end of the path is
// rewritten: ".avi_PDA" inside a directory name stays as it is.
TEST(PreviewEndTest, CandidatesInOrder) {
  auto c = previewCandidates("/v/movie_Archos.AVI", "Archos");
  ASSERT_EQ(c.size(), 3u);
  EXPECT_EQ(c[0], "/v/movie_Archos.AVI");
  EXPECT_EQ(c[1], "/v/movie_Archos.avi");
  EXPECT_EQ(c[2], "/v/movie_Archos_.avi");
  EXPECT_EQ(previewCandidates("/v/movie.avi", "PDA")[1], "/v/movie_PDA.avi");
  EXPECT_EQ(previewCandidates("/v.avi_PDA/movie.avi", "PDA"),
            (std::vector<std::string>{"/v.avi_PDA/movie.avi", "/v.avi_PDA/movie_PDA.avi",
                                      "/v.avi_PDA/movie_.avi"}));
}

TEST(PreviewEndTest, PlaysTheFirstExistingFileTurnedForTheScreen) {
  std::set<std::string> files = {"/v/movie_PDA.avi", "/v/movie_.avi"};
  auto exists = [&](const std::string& p) { return files.count(p) > 0; };
  test::FakePlayerLauncher launcher;
  auto played = playPreviewResult(launcher, "/w/", "Droite", "/v/movie.avi", "PDA", exists);
  ASSERT_TRUE(played);
  EXPECT_EQ(*played, "/v/movie_PDA.avi");
  ASSERT_EQ(launcher.plays.size(), 1u);
  EXPECT_EQ(launcher.plays[0],
            (std::vector<std::string>{"/w/mplayer", "-vf", "rotate=1", "--", "/v/movie_PDA.avi"}));

  // With no candidate left the result is empty and no player is started.
  files.clear();
  EXPECT_FALSE(playPreviewResult(launcher, "/w/", "Normal", "/v/movie.avi", "PDA", exists));
  EXPECT_EQ(launcher.plays.size(), 1u);
}

}  // namespace
}  // namespace velmora
