/*
 * Checks openPrivateTempDir() on real folders: it creates or reuses a per-user folder below the
 * system temporary directory, and refuses whatever stands at that path if others could control it.
 * privateTempDirPath() gives the tests the same path, so they can put an obstacle there before the
 * call.
 */
#include "app/PrivateTempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/FolderModes.h"
#include "tests/support/TestEnvironment.h"

namespace velmora {
namespace {

using test::modeOf;

// The parent is passed once with a final slash and once without; both calls must yield the same
// path, ending in a single slash.
TEST(PrivateTempDirTest, MakesThePrivateFolderWithOwnerOnlyAccess) {
  const std::string systemTemp = test::makeTempDir("systmp");
  const Result<std::string> dir = openPrivateTempDir(systemTemp + "/", ::getuid());
  ASSERT_TRUE(dir.ok()) << dir.error();
  EXPECT_EQ(*dir, systemTemp + "/velmora-" + std::to_string(::getuid()) + "/");
  EXPECT_EQ(modeOf(*dir), 0700u);
  // A second start finds it and keeps it.
  EXPECT_EQ(openPrivateTempDir(systemTemp, ::getuid()).value(), *dir);
}

TEST(PrivateTempDirTest, RefusesAnOwnFolderOthersCouldWriteAndLeavesItsMode) {
  const std::string systemTemp = test::makeTempDir("systmp");
  const std::string path = privateTempDirPath(systemTemp, ::getuid());
  ASSERT_EQ(::mkdir(path.c_str(), 0777), 0);
  // mkdir() applies the umask to its mode, typically leaving 0755, so chmod() sets 0777 outright.
  ASSERT_EQ(::chmod(path.c_str(), 0777), 0);
  const Result<std::string> dir = openPrivateTempDir(systemTemp, ::getuid());
  ASSERT_FALSE(dir.ok());
  EXPECT_NE(dir.error().find("other users can write to it (mode 0777)"), std::string::npos)
      << dir.error();
  // The refused folder is not quietly tightened: files others put there earlier would remain.
  EXPECT_EQ(modeOf(path), 0777u);
}

TEST(PrivateTempDirTest, RefusesALinkOrAFileInItsPlace) {
  const std::string systemTemp = test::makeTempDir("systmp");
  const std::string path = privateTempDirPath(systemTemp, ::getuid());
  const std::string elsewhere = test::makeTempDir("elsewhere");
  // The link leads to a real folder of the same user, so a check that followed it would find
  // nothing wrong.
  ASSERT_EQ(::symlink(elsewhere.c_str(), path.c_str()), 0);
  Result<std::string> dir = openPrivateTempDir(systemTemp, ::getuid());
  ASSERT_FALSE(dir.ok());
  EXPECT_NE(dir.error().find("link"), std::string::npos);

  ::unlink(path.c_str());
  test::writeFile(path, "x");
  // A plain file at the path is refused too, neither replaced nor used.
  EXPECT_FALSE(openPrivateTempDir(systemTemp, ::getuid()).ok());
}

TEST(PrivateTempDirTest, RefusesAFolderOfAnotherUser) {
  // Changing a file's owner takes privileges, so an ordinary user's run skips this.
  if (::getuid() != 0) GTEST_SKIP() << "needs root to give a folder away";
  const std::string systemTemp = test::makeTempDir("systmp");
  const std::string path = privateTempDirPath(systemTemp, ::getuid());
  ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
  ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);  // nobody
  const Result<std::string> dir = openPrivateTempDir(systemTemp, ::getuid());
  ASSERT_FALSE(dir.ok());
  EXPECT_NE(dir.error().find("another user"), std::string::npos);
}

TEST(PrivateTempDirTest, PathBelowTheRootTemporaryDirectory) {
  EXPECT_EQ(privateTempDirPath("/tmp/", 1000), "/tmp/velmora-1000");
  // With the root as parent the separator is not doubled.
  EXPECT_EQ(privateTempDirPath("/", 1000), "/velmora-1000");
}

}  // namespace
}  // namespace velmora
