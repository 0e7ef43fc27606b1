// Scratch folders left by a process that was killed are removed by a later
// one, and nothing else is: a folder in use (by its owner, or by a program
// its owner started that outlives it), folders without a claim, another
// user's folders and names that are not ours stay.

#include "platform/FolderClaim.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "tests/support/ChildProcess.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/Wait.h"

namespace velmora {
namespace {

std::string prefix() { return "velmora-" + std::to_string(::getuid()) + "-"; }

bool exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

std::string folderIn(const std::string& parent, const std::string& name) {
  const std::string path = parent + "/" + name;
  EXPECT_EQ(::mkdir(path.c_str(), 0700), 0) << path;
  test::writeFile(path + "/log.txt", "work");
  return path;
}

// A process that claims `folder` (and, with `program`, starts that program,
// which inherits the claim), says so through a pipe and waits to be killed.
pid_t claimInChild(const std::string& folder, const char* program = nullptr,
                   pid_t* started = nullptr) {
  int ready[2];
  if (::pipe(ready) != 0) return -1;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(ready[0]);
    auto claim = FolderClaim::claim(folder);
    pid_t programPid = 0;
    if (claim.ok() && program) programPid = test::startProgramAfterItsExec(program, "30");
    if (!claim.ok() || programPid < 0) ::_exit(1);
    if (::write(ready[1], &programPid, sizeof programPid) != sizeof programPid) ::_exit(1);
    ::pause();
    ::_exit(0);
  }
  ::close(ready[1]);
  pid_t programPid = 0;
  const bool said = ::read(ready[0], &programPid, sizeof programPid) == sizeof programPid;
  ::close(ready[0]);
  if (started) *started = programPid;
  return said ? child : -1;
}

void killAndReap(pid_t pid) {
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
}

TEST(FolderClaimTest, AFolderGoesOnlyOnceItsOwnerAndWhatItStartedHaveEnded) {
  const std::string parent = test::makeTempDir("tmp");
  const std::string alone = folderIn(parent, prefix() + "Alone1");
  const std::string withProgram = folderIn(parent, prefix() + "Prog22");
  const pid_t owner = claimInChild(alone);
  pid_t program = 0;
  const pid_t parentOfProgram = claimInChild(withProgram, "/bin/sleep", &program);
  ASSERT_GT(owner, 0);
  ASSERT_GT(parentOfProgram, 0);
  ASSERT_GT(program, 0);

  EXPECT_EQ(FolderClaim::removeAbandoned(parent, prefix(), ::getuid()), 0);
  EXPECT_TRUE(exists(alone + "/log.txt")) << "in use by its owner";

  killAndReap(owner);
  killAndReap(parentOfProgram);
  EXPECT_EQ(FolderClaim::removeAbandoned(parent, prefix(), ::getuid()), 1);
  EXPECT_FALSE(exists(alone));
  EXPECT_TRUE(exists(withProgram + "/log.txt")) << "in use by the program its owner started";

  // The program is no child of ours: its end is seen, not waited for.
  ::kill(program, SIGKILL);
  EXPECT_TRUE(test::waitUntil([&] {
    FolderClaim::removeAbandoned(parent, prefix(), ::getuid());
    return !exists(withProgram);
  }));
}

// What is not an abandoned folder of ours stays, whatever its look.
TEST(FolderClaimTest, OnlyOurOwnClaimedFoldersAreEverRemoved) {
  const bool root = ::getuid() == 0;
  const std::string parent = test::makeTempDir("tmp");
  const std::string victim = test::makeTempDir("victim") + "/precious.txt";
  test::writeFile(victim, "precious");
  // An abandoned claim: made by a process that has ended.
  const auto abandonedClaim = [](const std::string& folder) {
    EXPECT_EQ(test::inChild([&] { return FolderClaim::claim(folder).ok() ? 0 : 1; }), 0);
  };
  struct Case {
    const char* name;
    std::string folder;
    bool needsRoot;
    std::function<void(const std::string&)> prepare;
  };
  const Case cases[] = {
      {"a folder without a claim (a working directory of that name)", prefix() + "NoClm1", false,
       [](const std::string&) {}},
      {"another user's number in the name", "velmora-" + std::to_string(::getuid() + 1) + "-Other1",
       false, abandonedClaim},
      {"not mkdtemp's six letters", prefix() + "toolong1", false, abandonedClaim},
      {"a folder others may enter", prefix() + "Open01", false,
       [&](const std::string& folder) {
         abandonedClaim(folder);
         ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
       }},
      {"a claim that is a link", prefix() + "Link01", false,
       [&](const std::string& folder) {
         ASSERT_EQ(::symlink(victim.c_str(), (folder + "/" + FolderClaim::kFileName).c_str()), 0);
       }},
      {"another user's folder", prefix() + "Their1", true,
       [&](const std::string& folder) {
         abandonedClaim(folder);
         ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.needsRoot && !root) continue;
    const std::string folder = folderIn(parent, c.folder);
    c.prepare(folder);
    EXPECT_EQ(FolderClaim::removeAbandoned(parent, prefix(), ::getuid()), 0);
    EXPECT_TRUE(exists(folder + "/log.txt"));
  }
  EXPECT_EQ(test::readFile(victim), "precious");
  // A link with our name, to a folder with an abandoned claim: the link is
  // not followed.
  const std::string elsewhere = folderIn(test::makeTempDir("elsewhere"), prefix() + "Real01");
  abandonedClaim(elsewhere);
  ASSERT_EQ(::symlink(elsewhere.c_str(), (parent + "/" + prefix() + "Link02").c_str()), 0);
  EXPECT_EQ(FolderClaim::removeAbandoned(parent, prefix(), ::getuid()), 0);
  EXPECT_TRUE(exists(elsewhere + "/log.txt"));
}

}  // namespace
}  // namespace velmora
