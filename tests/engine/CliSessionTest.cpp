// The command line's sessions and the folders they work in: a session that
// only looks (identify, dry run) never takes the run lock and never touches
// the working directory a run uses; every session identifies in a scratch
// folder of its own.

#include "cli/CliSession.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "app/PrivateTempDir.h"
#include "core/Text.h"
#include "platform/RunLock.h"
#include "tests/support/TestEnvironment.h"

namespace velmora::cli {
namespace {

bool exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

std::string workingDirectory() { return privateTempDirPath(std::getenv("TMPDIR"), ::getuid()); }

// Whether another process can take the run lock of `dir` now.
bool lockFreeForAnotherProcess(const std::string& dir) {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(RunLock::tryAcquire(dir, "another process").ok() ? 0 : 1);
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(CliSessionTest, LookingTakesNoLockAndLeavesTheWorkingDirectoryAlone) {
  std::string scratch;
  {
    auto session = CliSession::open(SessionPurpose::Look);
    ASSERT_TRUE(session.ok()) << session.error();
    scratch = (*session)->workDir();
    EXPECT_TRUE(startsWith(scratch, std::string(std::getenv("TMPDIR")) + "/velmora-" +
                                        std::to_string(::getuid()) + "-"))
        << scratch;
    for (const char* program : {"mencodersh", "mplayer", "vstrip"})
      EXPECT_TRUE(exists(scratch + program)) << program;
    EXPECT_FALSE(exists(workingDirectory())) << "the run's folder is not made, let alone filled";
    EXPECT_EQ((*session)->userStore().readString(kVelmoraKey, "TempRep"), std::nullopt);

    // A run may start meanwhile: nothing of this session stands in its way.
    ASSERT_EQ(::mkdir(workingDirectory().c_str(), 0700), 0);
    EXPECT_TRUE(lockFreeForAnotherProcess(workingDirectory()));
  }
  EXPECT_FALSE(exists(scratch)) << "the scratch folder goes with its session";
}

TEST(CliSessionTest, ARunHoldsTheLockOfItsWorkingDirectoryAndIdentifiesElsewhere) {
  auto session = CliSession::open(SessionPurpose::Run);
  ASSERT_TRUE(session.ok()) << session.error();
  const std::string work = (*session)->workDir();
  EXPECT_EQ(work, workingDirectory() + "/");
  // A run writes what it uses, not the windows' pictures.
  for (const char* name : {"mencoder", "mencodersh", "mplayer", "VidIzo", "Vera.ttf", "en.ini"})
    EXPECT_TRUE(exists(work + name)) << name;
  EXPECT_FALSE(exists(work + "PDA_gauche.bmp"));
  EXPECT_FALSE(lockFreeForAnotherProcess(work));
  auto second = CliSession::open(SessionPurpose::Run);
  ASSERT_FALSE(second.ok());
  EXPECT_TRUE(CliSession::busyError(second.error())) << second.error();
  // Looking beside the run still works.
  auto look = CliSession::open(SessionPurpose::Look);
  ASSERT_TRUE(look.ok()) << look.error();
  EXPECT_NE((*look)->workDir(), work);
}

}  // namespace
}  // namespace velmora::cli
