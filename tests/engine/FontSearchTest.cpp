/*
 * Checks which font file is picked for subtitles, by building real folders and comparing the
 * returned path. The files hold just the word "font", so the choice has to come from names and
 * folders, not from font data.
 */
#include "app/FontSearch.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/TestEnvironment.h"

namespace velmora {
namespace {

std::string fontIn(const std::string& folder, const std::string& name) {
  std::filesystem::create_directories(folder);
  test::writeFile(folder + "/" + name, "font");
  return folder + "/" + name;
}

TEST(FontSearchTest, WorkingDirectoryVeraComesFirst) {
  const std::string tempRep = test::makeTempDir("work") + "/";
  const std::string fonts = test::makeTempDir("fonts");
  fontIn(fonts, "Vera.ttf");
  fontIn(tempRep, "Vera.ttf");
  EXPECT_EQ(findSubtitleFont(tempRep, {fonts}), tempRep + "Vera.ttf");
}

TEST(FontSearchTest, PreferredNameWinsOverFolderOrderAndCaseIsIgnored) {
  const std::string user = test::makeTempDir("userfonts");
  const std::string system = test::makeTempDir("sysfonts");
  fontIn(user, "FreeSans.ttf");
  // This font lies two levels below the second folder, yet it must come ahead of FreeSans.ttf in
  // the first: the search descends and ranks by name.
  const std::string dejavu = fontIn(system + "/truetype/dejavu", "DejaVuSans.ttf");
  fontIn(system + "/truetype", "arial.TTF");
  EXPECT_EQ(findSubtitleFont("", {user, system}), dejavu);
  EXPECT_EQ(findSubtitleFont("", {user}), user + "/FreeSans.ttf");
}

TEST(FontSearchTest, NothingFoundGivesEmpty) {
  const std::string fonts = test::makeTempDir("fonts");
  fontIn(fonts, "SomethingElse.ttf");
  // The missing folder has to be passed over without an error.
  EXPECT_EQ(findSubtitleFont(test::makeTempDir("work") + "/", {fonts, "/no/such/folder"}), "");
}

}  // namespace
}  // namespace velmora
