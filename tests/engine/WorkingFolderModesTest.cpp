// The working directory's check changes no folder it did not make: shared
// folders (a 1777 temporary folder, a 2775 group folder), reached by any
// name (".", "..", a link among the parents), are refused as they are, and
// the user's private folder is used instead. Every folder here is made by
// the test; the system's own /tmp and /var/tmp are never touched.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <map>

#include "app/PrivateTempDir.h"
#include "app/WorkingDirectory.h"
#include "platform/MemoryStore.h"
#include "platform/PrivateFolder.h"
#include "tests/support/FolderModes.h"
#include "tests/support/TestEnvironment.h"

namespace velmora {
namespace {

using test::folderWithMode;
using test::modeOf;

class WorkingFolderModesTest : public ::testing::Test {
 protected:
  WorkingFolderModesTest() {
    // The system temporary folder as it is on a machine: open to all,
    // sticky. TMPDIR points here in the program; here the config does.
    shared_ = folderWithMode("shared-tmp", 01777);
    group_ = folderWithMode("group", 02775);
    config_ = test::workingDirectoryConfigIn(shared_);
  }

  std::string privateDir() const {
    return privateTempDirPath(config_.systemTempDir, config_.uid) + "/";
  }

  std::string shared_;
  std::string group_;
  WorkingDirectoryConfig config_;
};

TEST_F(WorkingFolderModesTest, SharedFoldersByAnyNameAreRefusedAndKeepTheirModes) {
  const std::string linkToShared = test::makeTempDir("links") + "/shared";
  ASSERT_EQ(::symlink(shared_.c_str(), linkToShared.c_str()), 0);
  const std::string linkToGroup = test::makeTempDir("links") + "/group";
  ASSERT_EQ(::symlink(group_.c_str(), linkToGroup.c_str()), 0);
  const std::string ownOpen = folderWithMode("own-open", 0777);
  const std::string tmpLike = folderWithMode("tmp-like", 01777);
  const std::string uid = std::to_string(config_.uid);
  struct Case {
    const char* name;
    std::string stored;  // TempRep as an earlier start or the user left it
    bool refused;        // a notice names it; otherwise it is the system folder itself
  };
  const Case cases[] = {
      {"the system temporary folder with \"/./\"", shared_ + "/./", false},
      {"the system temporary folder through \"velmora-<uid>/..\"",
       shared_ + "/velmora-" + uid + "/../", false},
      {"the system temporary folder through a link among the parents", linkToShared + "/./", false},
      {"a chosen 1777 folder", tmpLike + "/", true},
      {"a chosen group-shared 2775 folder", group_, true},
      {"a chosen 2775 folder through a link among the parents", linkToGroup + "/.", true},
      {"a chosen 2775 folder named as a link", linkToGroup, true},
      {"an own folder left open to all", ownOpen, true},
  };
  const std::map<std::string, mode_t> modes{
      {shared_, 01777}, {tmpLike, 01777}, {group_, 02775}, {ownOpen, 0777}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryStore store;
    store.writeString(kVelmoraKey, "TempRep", c.stored);
    WorkingDirectory dir(store, config_);
    dir.prepareAtStart();
    EXPECT_EQ(dir.tempRep(), privateDir()) << c.stored;
    EXPECT_EQ(modeOf(privateDir()), 0700u);
    EXPECT_TRUE(test::fileExists(privateDir() + "PDA_gauche.bmp"));
    if (c.refused) {
      EXPECT_NE(dir.notice().find("refusing"), std::string::npos) << dir.notice();
    }
    for (const auto& [path, mode] : modes)
      EXPECT_EQ(modeOf(path), mode) << path << " changed by the check";
    EXPECT_FALSE(test::fileExists(group_ + "/PDA_gauche.bmp")) << "nothing written there";
  }
}

// A private folder of the user's that others may read stays as the user
// made it; one that others may write is refused as it is, never closed.
TEST_F(WorkingFolderModesTest, OwnFoldersAreUsedOrRefusedAsTheyAre) {
  const struct {
    mode_t mode;
    bool adopted;
  } cases[] = {{0700, true},  {0750, true},  {0755, true},
               {0770, false}, {0757, false}, {02770, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode));
    const std::string folder = folderWithMode("own", c.mode);
    const FolderAdoption adoption = adoptPrivateFolder(folder, config_.uid);
    EXPECT_EQ(adoption.adopted(), c.adopted) << adoption.problem;
    EXPECT_EQ(modeOf(folder), c.mode);
    if (!c.adopted) {
      EXPECT_NE(adoption.problem.find("other users can write"), std::string::npos);
    }
  }
}

// The private folder below the system temporary folder, found open to all:
// a fresh folder is used, the open one is left as it was.
TEST_F(WorkingFolderModesTest, AnOpenPrivateFolderIsLeftAsItIsForAFreshOne) {
  const std::string path = privateTempDirPath(config_.systemTempDir, config_.uid);
  ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
  ASSERT_EQ(::chmod(path.c_str(), 0777), 0);
  MemoryStore store;
  WorkingDirectory dir(store, config_);
  dir.prepareAtStart();
  EXPECT_NE(dir.tempRep(), privateDir());
  EXPECT_EQ(dir.tempRep().rfind(shared_ + "/velmora-" + std::to_string(config_.uid) + "-", 0), 0u)
      << dir.tempRep();
  EXPECT_EQ(modeOf(path), 0777u);
  EXPECT_EQ(modeOf(shared_), 01777u);
}

// Whatever the user, these are never a working directory: the root, the
// system's top folders, the shared temporary folders.
TEST(SystemFolderTest, TheRootTheTopFoldersAndTheSharedTemporaryFolders) {
  for (const char* path :
       {"/", "/tmp", "/var", "/usr", "/etc", "/root", "/home", "/var/tmp", "/usr/tmp", "/dev/shm"})
    EXPECT_TRUE(isSystemFolder(path)) << path;
  for (const char* path : {"/tmp/velmora-0", "/home/ann/work", "/var/tmp/ann", "/srv/video/work"})
    EXPECT_FALSE(isSystemFolder(path)) << path;
}

}  // namespace
}  // namespace velmora
