// The encoder wrapper killed with kill -9 while it encodes with a subtitle
// file: the copy it handed the encoder ("velmoraSubtitle-<pid>.srt" in the
// working folder) outlives it; the next wrapper that starts in that folder
// removes it, and leaves alone the copy of a wrapper that still encodes.
// The real wrapper and MEncoder.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/ScriptDialect.h"
#include "platform/ProcStat.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/SubtitleFixtures.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/Wait.h"

extern char** environ;

namespace velmora {
namespace {

using namespace std::chrono_literals;

constexpr const char* kPdaOptions[] = {"-oac",      "mp3lame",
                                       "-lameopts", "mode=3:cbr:br=24",
                                       "-vf",       "scale=160:120,harddup",
                                       "-ovc",      "lavc",
                                       "-lavcopts", "vcodec=mpeg4:vbitrate=248",
                                       "-ffourcc",  "DX50"};

bool present(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

// A wrapper encoding `source` with `subtitles` into `output`, in `folder`,
// leading a process group of its own (its MEncoder is in it).
class Wrapper {
 public:
  Wrapper(const std::string& folder, const std::string& source, const std::string& subtitles,
          const std::string& output) {
    std::vector<std::string> words{test::binDir() + "/velmora-mencoder", source, "-sub", subtitles};
    words.insert(words.end(), std::begin(kPdaOptions), std::end(kPdaOptions));
    words.insert(words.end(), {"-o", output});
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const std::string log = output + ".log";
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    if (posix_spawn(&pid_, argv[0], &actions, &attributes, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    handed_ = folder + "/velmoraSubtitle-" + std::to_string(pid_) + ".srt";
    log_ = log;
  }
  ~Wrapper() {
    if (pid_ > 0) end(SIGKILL);
  }

  pid_t pid() const { return pid_; }
  const std::string& handed() const { return handed_; }
  std::string log() const { return test::readFile(log_); }
  // Waits until the wrapper encodes (an encoder of its own runs and its copy
  // is there), then stops its whole group, so that it is a wrapper at work
  // for as long as the test needs, however fast the encode (a split one of
  // the long clip ends in a third of a second on 15 cores, its output
  // written only at the join).
  bool holdWhileEncoding() {
    const bool encoding = test::waitUntil(
        [&] {
          const auto members = liveGroupMembers(pid_);
          return members && members->size() >= 2 && present(handed_);
        },
        60s);
    return encoding && ::kill(-pid_, SIGSTOP) == 0;
  }
  // Ends the wrapper with `signal` and waits until every process of its
  // group is gone (a held group goes on to act on it).
  void end(int signal) {
    ::kill(pid_, signal);
    ::kill(-pid_, SIGCONT);
    ::waitpid(pid_, nullptr, 0);
    test::waitUntil(
        [&] { return liveGroupMembers(pid_).value_or(std::vector<ProcStat>{}).empty(); }, 10s);
    pid_ = -1;
  }
  int exitStatus() {
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

 private:
  pid_t pid_ = -1;
  std::string handed_;
  std::string log_;
};

TEST(SubtitleLeftoversE2ETest, TheNextWrapperRemovesWhatAKilledOneLeftAndNothingInUse) {
  const std::string work = test::makeTempDir("work");
  const std::string films = test::makeTempDir("films");
  const std::string subtitles = films + "/film.srt";
  test::media::writeOneLineSrt(subtitles, "00:00:00,000", "00:00:01,500");
  const std::string longClip = films + "/long.mpg";
  ASSERT_EQ(std::system(("ffmpeg -v error -y -f lavfi -i testsrc=size=160x120:rate=25:"
                         "duration=120 -f lavfi -i sine=duration=120 -c:v mpeg2video -c:a mp2 " +
                         ScriptDialect::posix().quote(longClip))
                            .c_str()),
            0);

  Wrapper killed(work, longClip, subtitles, films + "/killed.avi");
  ASSERT_GT(killed.pid(), 0);
  ASSERT_TRUE(killed.holdWhileEncoding()) << killed.log();
  const std::string left = killed.handed();
  killed.end(SIGKILL);
  ASSERT_TRUE(present(left)) << "nothing was left to remove";

  Wrapper encoding(work, longClip, subtitles, films + "/encoding.avi");
  ASSERT_TRUE(encoding.holdWhileEncoding()) << encoding.log();

  Wrapper next(work, test::media::mpeg2ProgramStream(), subtitles, films + "/next.avi");
  const std::string nextHanded = next.handed();
  EXPECT_EQ(next.exitStatus(), 0) << next.log();
  EXPECT_FALSE(present(left)) << "the killed wrapper's copy stayed";
  EXPECT_TRUE(present(encoding.handed())) << "the copy of a wrapper at work was removed";
  EXPECT_FALSE(present(nextHanded)) << "the wrapper left its own copy";
  EXPECT_TRUE(present(films + "/next.avi"));
  EXPECT_TRUE(present(subtitles));
  encoding.end(SIGTERM);
}

}  // namespace
}  // namespace velmora
