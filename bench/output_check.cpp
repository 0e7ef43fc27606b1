// The cost of the output check that ends every task: the step runner's
// check form ("VidIzo check ...", a process of its own as the script runs
// it, which starts the measuring helper) on the output of a real encode,
// against the time of that encode. The first check finds the source
// unidentified (cold cache); the later ones find it identified, as in a
// run, where the encoder wrapper has identified it before. Then the same
// for a ten-second cut of the source (its first picture is compared with
// the source's) and for a copy of a 720p H.264 source's video (its first
// three seconds are decoded). Each check runs pinned to the cores the
// encode ran on.
//
//   bench-output_check [rounds] [seconds]     (default 9 rounds, a 60 s source)
//
// Runs in a private temporary folder with its own XDG folders, so the
// user's store and cache are left alone.

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Runs a shell command line; its wall time in ms, negative when it failed.
double timedMs(const std::string& command) {
  const auto start = Clock::now();
  const int status = std::system(command.c_str());
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ms : -1;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(2, std::atoi(argv[1])) : 9;
  const int seconds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 60;
  const std::string bin = fs::canonical("/proc/self/exe").parent_path().string();
  std::string root = (fs::temp_directory_path() / "velmora-bench-check-XXXXXX").string();
  if (!::mkdtemp(root.data())) return 1;
  for (const char* dir : {"config", "cache", "data", "run"})
    fs::create_directories(root + "/" + dir);
  const std::string env = "XDG_CONFIG_HOME=" + quoted(root + "/config") +
                          " XDG_CACHE_HOME=" + quoted(root + "/cache") +
                          " XDG_DATA_HOME=" + quoted(root + "/data") + " ";

  const std::string pin = "taskset -c 0,1 ";
  const std::string source = root + "/source.mpg";
  const std::string output = root + "/output.avi";
  const std::string make = "ffmpeg -v error -y -f lavfi -i testsrc=size=720x576:rate=25:duration=" +
                           std::to_string(seconds) +
                           " -f lavfi -i sine=duration=" + std::to_string(seconds) +
                           " -c:v mpeg2video -b:v 4000k -c:a mp2 " + quoted(source);
  if (timedMs(make) < 0) {
    std::fprintf(stderr, "ffmpeg could not make the source\n");
    return 1;
  }
  const std::string hd = root + "/hd.mp4";
  if (timedMs("ffmpeg -v error -y -f lavfi -i testsrc2=size=1280x720:rate=25:duration=" +
              std::to_string(seconds) + " -f lavfi -i sine=duration=" + std::to_string(seconds) +
              " -c:v libx264 -preset veryfast -pix_fmt yuv420p -c:a aac " + quoted(hd)) < 0) {
    std::fprintf(stderr, "ffmpeg could not make the 720p source\n");
    return 1;
  }
  const std::string audio = " -oac mp3lame -lameopts cbr:br=64 -mc 0 ";
  const std::string lavc =
      " -vf scale=320:240,harddup -ovc lavc -lavcopts vcodec=mpeg4:vbitrate=248 -ffourcc DX50 ";
  struct Job {
    const char* what;
    std::string encode;  // the MEncoder line (output "OUT")
    std::string check;   // the check's arguments after the output
  };
  const std::string cutStart = std::to_string(seconds / 3);
  const Job jobs[] = {
      {"encode to 320x240", "mencoder " + quoted(source) + audio + lavc,
       " size=320x240 fourcc=DX50 scale=320x240 " + quoted("source=" + source)},
      {"10 s cut to 320x240",
       "mencoder " + quoted(source) + " -ss " + cutStart + " -endpos 10" + audio + lavc,
       " size=320x240 fourcc=DX50 cut=" + cutStart + ".00+10.00 scale=320x240 " +
           quoted("source=" + source)},
      {"copy of 720p H.264 video", "mencoder " + quoted(hd) + audio + " -ovc copy ",
       " video=copy " + quoted("source=" + hd)},
  };
  std::printf("source: %d s 720x576 MPEG-2 (and 1280x720 H.264 for the copy); runs on cores 0-1\n",
              seconds);
  for (const Job& job : jobs) {
    const std::string encode = pin + job.encode + "-o " + quoted(output) + " >/dev/null 2>&1";
    const std::string check = env + pin + quoted(bin + "/VidIzo") + " check " + quoted(output) +
                              job.check + " >/dev/null 2>&1";
    std::vector<double> encodes, warm;
    double cold = 0;
    for (int round = 0; round < rounds; ++round) {
      const double encodeMs = timedMs(encode);
      const double ms = timedMs(check);
      if (encodeMs < 0 || ms < 0) {
        std::fprintf(stderr, "%s: the encode or the check failed to run\n", job.what);
        return 1;
      }
      encodes.push_back(encodeMs);
      if (round == 0)
        cold = ms;
      else
        warm.push_back(ms);
    }
    const double typical = median(warm);
    const double encodeMs = median(encodes);
    std::printf(
        "%s: %.0f ms; check, source not yet identified: %.0f ms; identified, median of "
        "%zu: %.0f ms = %.2f %% of the encode\n",
        job.what, encodeMs, cold, warm.size(), typical, 100.0 * typical / encodeMs);
  }
  fs::remove_all(root);
  return 0;
}
