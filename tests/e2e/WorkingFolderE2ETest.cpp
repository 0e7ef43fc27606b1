// The folders velmora-cli works in, end to end: a shared temporary folder
// (TMPDIR pointed at a 1777 folder the test made) or a group-shared one
// (2775) is never adopted nor changed, whatever name the stored TempRep
// gives it; and the scratch folder of a process killed with kill -9 is
// removed by a later run once nothing uses it any more. Every folder here
// is the test's own; the system's /tmp and /var/tmp are never touched.

#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/SettingsStore.h"
#include "core/Text.h"
#include "platform/SqliteStore.h"
#include "tests/support/CliProcess.h"
#include "tests/support/FolderModes.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/OutputProbe.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/Wait.h"

namespace velmora {
namespace {

using namespace std::chrono_literals;

using test::folderWithMode;
using test::modeOf;

std::string uidText() { return std::to_string(::getuid()); }

std::vector<std::string> scratchFolders(const std::string& parent) {
  std::vector<std::string> found;
  if (DIR* dir = ::opendir(parent.c_str())) {
    while (const dirent* entry = ::readdir(dir))
      if (startsWith(entry->d_name, "velmora-" + uidText() + "-"))
        found.push_back(parent + "/" + entry->d_name);
    ::closedir(dir);
  }
  return found;
}

// Whether a process still works in `folder`: its current directory is
// there, or it has a file of it open.
bool inUse(const std::string& folder) {
  namespace fs = std::filesystem;
  std::error_code error;
  for (const fs::directory_entry& process : fs::directory_iterator("/proc", error)) {
    const std::string pid = process.path().filename().string();
    if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
    std::error_code ignored;
    if (startsWith(fs::read_symlink(process.path() / "cwd", ignored).string(), folder)) return true;
    for (const fs::directory_entry& fd : fs::directory_iterator(process.path() / "fd", ignored))
      if (startsWith(fs::read_symlink(fd.path(), ignored).string(), folder)) return true;
  }
  return false;
}

TEST(WorkingFolderE2ETest, SharedFoldersAreNeitherAdoptedNorChangedWhateverTheirName) {
  const std::string shared = folderWithMode("shared-tmp", 01777);
  const std::string group = folderWithMode("group", 02775);
  const std::string link = test::makeTempDir("links") + "/group";
  ASSERT_EQ(::symlink(group.c_str(), link.c_str()), 0);
  const std::string out = test::makeTempDir("out");
  const std::string source = out + "/clip.mpg";
  test::writeFile(source, test::readFile(test::media::mpeg2ProgramStream()));
  const std::string work = shared + "/velmora-" + uidText() + "/";
  const std::string stored[] = {shared + "/./", shared + "/velmora-" + uidText() + "/../", group,
                                link + "/."};
  for (const std::string& value : stored) {
    SCOPED_TRACE(value);
    SqliteStore::openUserStore()->writeString(kVelmoraKey, "TempRep", value);
    const test::CliResult run =
        test::runCli({"encode", "--device", "PDA", "--overwrite", source}, {"TMPDIR=" + shared});
    EXPECT_EQ(run.status, 0) << run.all();
    EXPECT_EQ(test::probe(out + "/clip_PocketPC.avi").first("video")->tag, "DX50");
    EXPECT_EQ(modeOf(shared), 01777u);
    EXPECT_EQ(modeOf(group), 02775u);
    EXPECT_TRUE(test::fileExists(work + "mencoder")) << "the run worked in " << work;
    EXPECT_FALSE(test::fileExists(group + "/mencoder"));
    EXPECT_FALSE(test::fileExists(shared + "/mencoder"));
  }
}

TEST(WorkingFolderE2ETest, AKilledIdentifyLeavesAScratchFolderTheNextRunRemoves) {
  const std::string tmp = test::makeTempDir("tmp");
  const std::string source = test::media::mpeg2ProgramStream();
  const std::string logs = test::makeTempDir("logs");
  std::string left;
  // Caught while its scratch folder exists (a fast identification may end
  // first: then it is tried again).
  for (int attempt = 0; attempt < 10 && left.empty(); ++attempt) {
    const pid_t identify = test::spawnCli({"identify", "--device", "PDA", source}, logs + "/out",
                                          logs + "/err", {"TMPDIR=" + tmp});
    ASSERT_GT(identify, 0);
    int status = 0;
    // Ready: its programs are linked into it.
    const auto ready = [&] {
      for (const std::string& folder : scratchFolders(tmp))
        if (test::fileExists(folder + "/mplayer")) return folder;
      return std::string();
    };
    test::waitUntil([&] { return !ready().empty() || ::waitpid(identify, &status, WNOHANG) != 0; },
                    20s, 1ms);
    if (::kill(identify, SIGKILL) != 0) continue;  // already ended
    ::waitpid(identify, &status, 0);
    left = ready();
  }
  ASSERT_FALSE(left.empty()) << "identify was never caught at work";
  // What it started (the player) ends by itself; until then it uses the folder.
  ASSERT_TRUE(test::waitUntil([&] { return !inUse(left); }, 30s));
  ASSERT_TRUE(test::fileExists(left)) << "the killed process removed nothing";

  const test::CliResult next =
      test::runCli({"identify", "--device", "PDA", source}, {"TMPDIR=" + tmp});
  EXPECT_EQ(next.status, 0) << next.all();
  EXPECT_FALSE(test::fileExists(left)) << "the left-over scratch folder is still there";
  EXPECT_TRUE(scratchFolders(tmp).empty());
}

}  // namespace
}  // namespace velmora
