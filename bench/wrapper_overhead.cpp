// What the encoder wrapper costs: the same encode run through the wrapper and
// straight through MEncoder, in pairs within one run (the order alternating
// from round to round so that a drift in the machine's load hits both
// sides), several rounds. Prints each pair and the overhead in wall time and
// in CPU time (the child processes' user + system time, steadier on a busy
// machine).
//
//   bench-wrapper_overhead [rounds=6] [clip seconds=60]
//
// The source is an MPEG-2 program stream with MPEG audio, which the wrapper
// passes unchanged, so only its own work is measured: identification (cached
// after the warm-up pair, whose cost is printed apart), relaying the output,
// reading the status lines and publishing the values. Everything per-user is
// kept in a private temporary folder.

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Strings = std::vector<std::string>;

struct Timing {
  double wall = 0;  // seconds
  double cpu = 0;   // seconds, user + system of the process and its children
  int status = 0;
};

Timing run(const Strings& argv, const std::string& logPrefix) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, (logPrefix + "1.txt").c_str(),
                                   O_WRONLY | O_CREAT | O_APPEND, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, (logPrefix + "2.txt").c_str(),
                                   O_WRONLY | O_CREAT | O_APPEND, 0600);
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  Timing t;
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) {
    t.status = -1;
    return t;
  }
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  rusage usage{};
  while (::wait4(pid, &status, 0, &usage) < 0) {
  }
  t.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  auto seconds = [](const timeval& v) { return v.tv_sec + v.tv_usec / 1e6; };
  t.cpu = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  t.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return t;
}

std::string makeDir() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/velmora-bench-XXXXXX";
  if (!::mkdtemp(pattern.data())) std::exit(1);
  return pattern;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 6;
  const int clipSeconds = argc > 2 ? std::max(2, std::atoi(argv[2])) : 60;
  const std::string dir = makeDir();
  for (const char* var : {"XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"})
    ::setenv(var, dir.c_str(), 1);
  // The same encode on both sides: the wrapper's split of a long encode is
  // measured by bench-split_vs_ffmpeg.
  ::setenv("VELMORA_ONE_PIECE", "1", 1);

  const std::string source = dir + "/source.mpg";
  const std::string length = std::to_string(clipSeconds);
  const Timing made = run(
      {"ffmpeg", "-v",         "error", "-y",
       "-f",     "lavfi",      "-i",    "testsrc2=size=640x360:rate=25:duration=" + length,
       "-f",     "lavfi",      "-i",    "sine=frequency=440:sample_rate=48000:duration=" + length,
       "-c:v",   "mpeg2video", "-b:v",  "3M",
       "-c:a",   "mp2",        "-f",    "vob",
       source},
      dir + "/ffmpeg-");
  if (made.status != 0) {
    std::fprintf(stderr, "ffmpeg could not make the source clip\n");
    return 1;
  }

  const char* self = argv[0];
  std::string binDir(self);
  binDir = binDir.substr(0, binDir.find_last_of('/') + 1);
  const std::string wrapper = binDir + "velmora-mencoder";
  const Strings options = {"-audio-preload",
                           "0.8",
                           "-delay",
                           "0.1",
                           "-srate",
                           "22050",
                           "-oac",
                           "mp3lame",
                           "-lameopts",
                           "mode=3:cbr:br=24",
                           "-noodml",
                           "-vf",
                           "pp=ac,scale=320:240,harddup",
                           "-sws",
                           "9",
                           "-ovc",
                           "lavc",
                           "-lavcopts",
                           "vcodec=mpeg4:mbd=1:last_pred=2:vstrict=1:vbitrate=248",
                           "-ffourcc",
                           "DX50",
                           "-o",
                           dir + "/out.avi"};
  auto command = [&](const std::string& program) {
    Strings argv{program, source};
    argv.insert(argv.end(), options.begin(), options.end());
    return argv;
  };
  const Strings viaWrapper = command(wrapper), direct = command("/usr/bin/mencoder");

  const Timing coldWrapper = run(viaWrapper, dir + "/");
  const Timing coldDirect = run(direct, dir + "/");
  if (coldWrapper.status != 0 || coldDirect.status != 0) {
    std::fprintf(stderr, "an encode failed (wrapper %d, direct %d); logs in %s\n",
                 coldWrapper.status, coldDirect.status, dir.c_str());
    return 1;
  }
  std::printf(
      "clip %d s; warm-up pair (wrapper identifies the source): wrapper %.2f s, "
      "direct %.2f s\n",
      clipSeconds, coldWrapper.wall, coldDirect.wall);

  std::vector<double> wallRatios, cpuRatios;
  double wallWrapper = 0, wallDirect = 0, cpuWrapper = 0, cpuDirect = 0;
  for (int round = 0; round < rounds; ++round) {
    Timing w, d;
    if (round % 2 == 0) {
      w = run(viaWrapper, dir + "/");
      d = run(direct, dir + "/");
    } else {
      d = run(direct, dir + "/");
      w = run(viaWrapper, dir + "/");
    }
    std::printf("round %d: wrapper %.3f s (cpu %.3f), direct %.3f s (cpu %.3f), %+.2f %%\n",
                round + 1, w.wall, w.cpu, d.wall, d.cpu, (w.wall / d.wall - 1) * 100);
    wallRatios.push_back(w.wall / d.wall);
    cpuRatios.push_back(w.cpu / d.cpu);
    wallWrapper += w.wall;
    wallDirect += d.wall;
    cpuWrapper += w.cpu;
    cpuDirect += d.cpu;
  }
  std::printf("overhead, wall time: %+.2f %% of the total, median of pairs %+.2f %%\n",
              (wallWrapper / wallDirect - 1) * 100, (median(wallRatios) - 1) * 100);
  std::printf("overhead, cpu time:  %+.2f %% of the total, median of pairs %+.2f %%\n",
              (cpuWrapper / cpuDirect - 1) * 100, (median(cpuRatios) - 1) * 100);

  // The wrapper's own work, free of the encoder's noise: the same run's
  // output replayed at once by a stand-in encoder, through the wrapper and
  // without it. The difference is what the wrapper adds to an encode.
  const std::string replay = dir + "/replay";
  run(direct, replay + "-");
  const std::string standIn = dir + "/replayer";
  if (FILE* script = std::fopen(standIn.c_str(), "w")) {
    std::fprintf(script, "#!/bin/sh\ncat '%s-1.txt'\ncat '%s-2.txt' >&2\n", replay.c_str(),
                 replay.c_str());
    std::fclose(script);
    ::chmod(standIn.c_str(), 0755);
  }
  ::setenv("VELMORA_REAL_MENCODER", standIn.c_str(), 1);
  std::vector<double> own;
  for (int i = 0; i < 5; ++i) {
    const Timing bare = run(command(standIn), dir + "/bare-");
    const Timing wrapped = run(viaWrapper, dir + "/wrapped-");
    own.push_back(wrapped.wall - bare.wall);
  }
  const double ownSeconds = median(own);
  std::printf("wrapper's own work on this run's output: %.1f ms, %.2f %% of the direct encode\n",
              ownSeconds * 1000, ownSeconds / (wallDirect / rounds) * 100);
  std::printf("(goal: under 2 %% of wall time)\n");
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
  return 0;
}
