/*
 * Builds ffmpeg argument lists for synthetic clips, and runs programs with their output captured.
 * Each clip function joins a moving-bar picture, a tone and codec options, then hands the list to
 * generatedClip with a file name and container format. Separately, runProgram spawns a process,
 * drains its standard output through a pipe, then collects its exit status.
 */
#include "tests/support/CheckFixtures.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "tests/support/MediaFixtures.h"
#include "tests/support/TestEnvironment.h"

extern char** environ;

namespace velmora::test::media {
namespace {

using Args = std::vector<std::string>;

// The bar is 8 pixels wide, as between() includes both ends, and moves 2 pixels a frame: frame 10
// has it at columns 20 to 27. It wraps after 160 frames, so frame 170 looks the same.
Args bar(const std::string& seconds) {
  return {"-f", "lavfi", "-i",
          "color=c=black:size=320x240:rate=25:duration=" + seconds +
              ",geq=lum='if(between(X,mod(N*2,320),mod(N*2,320)+7),235,16)':cb=128:cr=128"};
}

Args tone(const std::string& seconds) {
  return {"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000:duration=" + seconds};
}

// Keeps the parts in order: ffmpeg applies options to the next file named, so codec options must
// follow both inputs.
Args join(std::initializer_list<Args> parts) {
  Args all;
  for (const Args& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

}  // namespace

std::string barH264BFrames() {
  return generatedClip(
      "check-bar-h264-medium.mp4",
      join({bar("10"),
            tone("10"),
            {"-c:v", "libx264", "-preset", "medium", "-pix_fmt", "yuv420p", "-c:a", "aac"}}),
      "mp4");
}

std::string barHevc() {
  return generatedClip("check-bar-hevc.mp4",
                       join({bar("10"),
                             tone("10"),
                             {"-c:v", "libx265", "-preset", "veryfast", "-x265-params",
                              "bframes=3:log-level=error", "-pix_fmt", "yuv420p", "-c:a", "aac"}}),
                       "mp4");
}

std::string fiveFrameClip() {
  return generatedClip("check-five-frames.mp4",
                       join({bar("0.2"),
                             tone("0.2"),
                             {"-c:v", "libx264", "-preset", "veryfast", "-bf", "3", "-pix_fmt",
                              "yuv420p", "-c:a", "aac"}}),
                       "mp4");
}

std::string barAllKeyframes() {
  return generatedClip(
      "check-bar-mjpeg.avi",
      join({bar("12"), tone("12"), {"-c:v", "mjpeg", "-q:v", "3", "-c:a", "pcm_s16le"}}), "avi");
}

std::string audioOutlastsVideo() {
  // Without -shortest, ffmpeg writes on to the end of the longer input.
  return generatedClip("check-audio-tail-asp.mp4",
                       join({bar("2"), tone("3"), {"-c:v", "mpeg4", "-q:v", "3", "-c:a", "aac"}}),
                       "mp4");
}

}  // namespace velmora::test::media

namespace velmora::test {

// argv must hold at least the program's name, which is looked up in PATH. The status stays -1 if
// the pipe or the spawn fails.
ProgramRun runProgram(const std::vector<std::string>& argv, const std::string& errPath) {
  ProgramRun run;
  int pipe[2];
  if (::pipe2(pipe, O_CLOEXEC) != 0) return run;
  std::vector<char*> words;
  for (const std::string& word : argv) words.push_back(const_cast<char*>(word.c_str()));
  words.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipe[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  pid_t pid = -1;
  const int spawned = posix_spawnp(&pid, words[0], &actions, nullptr, words.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipe[1]);
  char buffer[4096];
  ssize_t got = 0;
  // Reads to the end before waiting, as a child with more output than the pipe holds would block.
  // The end is seen only because the parent has closed its own write end.
  while ((got = ::read(pipe[0], buffer, sizeof buffer)) != 0) {
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) break;
    run.out.append(buffer, static_cast<size_t>(got));
  }
  ::close(pipe[0]);
  if (spawned != 0) return run;
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // Exit code 3 gives 3; an end by SIGKILL (9) gives 137.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

}  // namespace velmora::test
