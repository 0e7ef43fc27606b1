// What wrappers killed before their end left of their handed-over subtitles
// in the working folder: the files and links of processes that are gone go,
// those of a process that runs (the wrapper using it, or one that got its
// id since) stay, and so does everything not named as the wrapper names
// them.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/ProcStat.h"
#include "platform/SubtitleHandOver.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/Wait.h"

namespace velmora {
namespace {

// A child that ends at once and is reaped: its id names no process.
pid_t goneProcess() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

bool present(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

TEST(SubtitleLeftoversTest, OnlyTheFilesOfProcessesThatAreGoneAreRemoved) {
  const std::string dir = test::makeTempDir("work");
  const std::string outside = test::makeTempDir("subs") + "/film.srt";
  test::writeFile(outside, "1\n00:00:00,000 --> 00:00:01,000\nHELLO\n");
  const pid_t gone = goneProcess();
  const pid_t running = ::fork();
  if (running == 0) {
    ::pause();
    ::_exit(0);
  }
  const pid_t zombie = ::fork();
  if (zombie == 0) ::_exit(0);
  ASSERT_TRUE(test::waitUntil([&] {
    const auto stat = readProcStat(zombie);
    return stat && stat->ended();
  }));
  const std::string g = std::to_string(gone);
  const struct {
    std::string name;
    bool removed;
  } cases[] = {
      {"velmoraSubtitle-" + g + ".srt", true},
      {"velmoraSubtitle-" + g + ".srt.Ab12Cd", true},  // an atomic write cut short
      {"velmoraSubtitle-" + g, true},                  // a link, see below
      {"velmoraSubtitle-" + std::to_string(zombie) + ".ass", true},
      {"velmoraSubtitle-" + std::to_string(running) + ".srt", false},
      {"velmoraSubtitle-" + std::to_string(::getpid()) + ".srt", false},
      {"velmoraSubtitle-" + g + "x.srt", false},
      {"velmoraSubtitle-.srt", false},
      {"velmoraSubtitle-abc.srt", false},
      {"velmoraSubtitles-" + g + ".srt", false},
      {"film.srt", false},
  };
  for (const auto& c : cases)
    if (c.name == "velmoraSubtitle-" + g)
      ASSERT_EQ(::symlink(outside.c_str(), (dir + "/" + c.name).c_str()), 0);
    else
      test::writeFile(dir + "/" + c.name, "subtitles");
  const std::string folder = dir + "/velmoraSubtitle-" + g + ".d";
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);

  EXPECT_EQ(removeLeftSubtitles(dir), 4);
  for (const auto& c : cases) EXPECT_EQ(present(dir + "/" + c.name), !c.removed) << c.name;
  EXPECT_TRUE(present(folder)) << "a folder is no file of ours";
  EXPECT_EQ(test::readFile(outside), "1\n00:00:00,000 --> 00:00:01,000\nHELLO\n")
      << "what a link pointed to was touched";
  EXPECT_EQ(removeLeftSubtitles(dir + "/missing"), 0);

  ::kill(running, SIGKILL);
  ::waitpid(running, nullptr, 0);
  ::waitpid(zombie, nullptr, 0);
}

}  // namespace
}  // namespace velmora
