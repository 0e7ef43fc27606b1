// The audio dumps of wrappers killed before their end (kill -9) are the
// size of a soundtrack and lie in the shared temporary folder: the next
// dump removes those whose process is gone, and only those.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/PlayerProbe.h"
#include "tests/support/TestEnvironment.h"

namespace velmora {
namespace {

bool present(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

TEST(AudioDumpLeftoversTest, TheNextDumpRemovesTheDumpsOfProcessesThatAreGone) {
  const char* tmp = std::getenv("TMPDIR");
  ASSERT_TRUE(tmp && tmp[0] == '/');
  const pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ::waitpid(gone, nullptr, 0);
  const std::string left =
      std::string(tmp) + "/" + std::string(kAudioDumpPrefix) + std::to_string(gone) + "-Ab12Cd";
  const std::string live = std::string(tmp) + "/" + std::string(kAudioDumpPrefix) +
                           std::to_string(::getppid()) + "-Ef34Gh";
  const std::string other = std::string(tmp) + "/velmora-audio.mp3";
  for (const std::string& path : {left, live, other}) test::writeFile(path, "sound");

  // A player that fails: no dump is made, the left one is gone all the same.
  EXPECT_EQ(dumpAudioTrack("/bin/false", "/nonexistent.mpg", ""), "");
  EXPECT_FALSE(present(left));
  EXPECT_TRUE(present(live)) << "its process runs";
  EXPECT_TRUE(present(other)) << "not named as a dump";
}

}  // namespace
}  // namespace velmora
