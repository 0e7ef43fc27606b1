/*
 * Checks the two ways an entry gets into the working folder: decompresserFichier() writes an
 * embedded item and linkProgram() makes a symbolic link. Both replace what stands at the target,
 * be it a plain file or a link, and return false when they leave it alone. Each test uses its own
 * temporary folder.
 */
#include "app/WorkingFileWriter.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/EmbeddedFiles.h"
#include "tests/support/TestEnvironment.h"

namespace velmora {
namespace {

// readlink adds no terminating zero, so the string is built from the returned length; a failure
// gives "".
std::string linkTarget(const std::string& path) {
  char buffer[4096];
  const ssize_t n = ::readlink(path.c_str(), buffer, sizeof buffer);
  return n < 0 ? "" : std::string(buffer, static_cast<size_t>(n));
}

TEST(WorkingFileWriterTest, ReplacesAnExistingFileWithTheItem) {
  const std::string target = test::makeTempDir("w") + "/Changelog.txt";
  test::writeFile(target, "old text");
  // Item names ignore letter case: "CHANGELOG" and "changelog" give the same data.
  EXPECT_TRUE(decompresserFichier("CHANGELOG", target));
  EXPECT_EQ(test::readFile(target), embeddedData("changelog").value());
}

TEST(WorkingFileWriterTest, LeavesReadOnlyFilesAndFoldersAlone) {
  const std::string dir = test::makeTempDir("w");
  test::writeFile(dir + "/PDA_gauche.bmp", "mine");
  ASSERT_EQ(::chmod((dir + "/PDA_gauche.bmp").c_str(), 0444), 0);
  EXPECT_FALSE(decompresserFichier("PDA_gauche", dir + "/PDA_gauche.bmp"));
  EXPECT_EQ(test::readFile(dir + "/PDA_gauche.bmp"), "mine");

  // A folder at the target name is refused by both functions, even an empty one.
  ASSERT_EQ(::mkdir((dir + "/Fond.jpg").c_str(), 0700), 0);
  EXPECT_FALSE(decompresserFichier("Fond", dir + "/Fond.jpg"));
  EXPECT_FALSE(linkProgram("/bin/cat", dir + "/Fond.jpg"));
}

TEST(WorkingFileWriterTest, AMissingItemKeepsTheExistingFile) {
  const std::string target = test::makeTempDir("w") + "/fr.ini";
  test::writeFile(target, "[Form1]");
  // An unknown item must fail before the old file is lost.
  EXPECT_FALSE(decompresserFichier("no_such_item", target));
  EXPECT_EQ(test::readFile(target), "[Form1]");
}

TEST(WorkingFileWriterTest, ReplacesALinkInsteadOfWritingThroughIt) {
  const std::string dir = test::makeTempDir("w");
  const std::string victim = test::makeTempDir("victim") + "/precious.txt";
  test::writeFile(victim, "precious");
  ASSERT_EQ(::symlink(victim.c_str(), (dir + "/VLM.txt").c_str()), 0);
  EXPECT_TRUE(decompresserFichier("VLM_txt", dir + "/VLM.txt"));
  EXPECT_EQ(test::readFile(victim), "precious");
  EXPECT_EQ(test::readFile(dir + "/VLM.txt"), embeddedData("VLM_txt").value());
}

TEST(WorkingFileWriterTest, LinksProgramsEvenBeforeTheyAreInstalled) {
  const std::string dir = test::makeTempDir("w");
  test::writeFile(dir + "/cat", "stale copy");
  EXPECT_TRUE(linkProgram("/bin/cat", dir + "/cat"));
  EXPECT_EQ(linkTarget(dir + "/cat"), "/bin/cat");
  // The target need not exist, so links can be made ahead of the programs.
  EXPECT_TRUE(linkProgram("/nowhere/vstrip", dir + "/vstrip"));
  EXPECT_EQ(linkTarget(dir + "/vstrip"), "/nowhere/vstrip");
}

TEST(WorkingFileWriterTest, RelativeNamesResolveAgainstTheCurrentDirectory) {
  const std::string dir = test::makeTempDir("w");
  // Changes the directory for the whole process, so the bare file name below lands in this folder.
  ASSERT_EQ(::chdir(dir.c_str()), 0);
  EXPECT_TRUE(decompresserFichier("gohome_gif", "gohome.gif"));
  EXPECT_TRUE(test::fileExists(dir + "/gohome.gif"));
}

}  // namespace
}  // namespace velmora
