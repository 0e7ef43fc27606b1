// What the command-line front end costs, and how it compares with ffmpeg.
//
// For a 60-second 720x576 MPEG-2 source and a 60-second 1280x720 H.264
// source, and for the PDA and the Archos AV400 targets:
//   - velmora-cli encode (identification, the job built through the window's
//     models, the step runner, the encoder wrapper, the progress polling);
//   - the same MEncoder command lines run directly (taken from the job's
//     script printed by --dry-run), which is the floor Velmora adds to;
//   - ffmpeg making the same target (same picture size, MPEG-4 video at the
//     same bitrate and FourCC, MP3 audio at the same rate, bitrate and
//     channels), once with its own defaults and once asked for the same
//     picture work as MEncoder (post-processing, Lanczos scaler, macroblock
//     decision), which tells the cost of the encoder from that of the flags.
// The three run one after the other in each round (paired), so a change of
// machine load hits all of them alike; the figures are the medians over the
// rounds. Wall time and CPU time (user + system of the whole process tree).
// For each target it also times MEncoder without the post-processing and
// with the default scaler, which tells what the chosen picture work costs.
//
// Before that, the fixed cost of a job: a 1-second clip encoded by
// velmora-cli and by its MEncoder lines run directly, paired over 9 rounds;
// the median difference is what Velmora adds whatever the length, and sets
// the shortest encode for which it stays under 3 %.
//
//   bench-cli_vs_direct_vs_ffmpeg [rounds]     (default 3)
//
// Everything runs in a private temporary folder with its own XDG folders, so
// the user's settings and working directory are never touched.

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
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/ScriptDialect.h"
#include "core/Text.h"

extern char** environ;

namespace {

using velmora::ScriptDialect;
using velmora::split;
using velmora::startsWith;
using velmora::trim;

struct Timing {
  double wall = 0;  // seconds
  double cpu = 0;   // user + system of the process and its descendants
  int status = -1;
};

std::string quote(const std::string& text) { return ScriptDialect::posix().quote(text); }

// Runs `command` through /bin/sh, output to `log`, and measures it.
Timing timed(const std::string& command, const std::string& log) {
  const std::string full = "{ " + command + "; } >" + quote(log) + " 2>&1";
  const char* argv[] = {"/bin/sh", "-c", full.c_str(), nullptr};
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = -1;
  Timing t;
  if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
    return t;
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  t.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // wait4 gives the child's own figures and those of its waited-for
  // descendants; the step runner is detached, so RUSAGE_CHILDREN below is
  // not enough either: the CPU of a Velmora run is read from its log.
  t.cpu = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
          usage.ru_stime.tv_usec / 1e6;
  t.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return t;
}

std::string readWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string programDir() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
}

// The value after `key` in an option text, up to the next separator.
std::string after(const std::string& text, const std::string& key, const std::string& stops) {
  const auto at = text.find(key);
  if (at == std::string::npos) return "";
  const auto start = at + key.size();
  return text.substr(start, text.find_first_of(stops, start) - start);
}

struct Job {
  std::vector<std::string> mencoderLines;  // as run directly, logs dropped
  std::string ffmpeg;                      // the same target by ffmpeg
  std::string ffmpegSameFilters;           // and with MEncoder's filters and flags
  std::string output;                      // the final file of the direct run
  std::string direct;                      // the MEncoder lines as one shell command
  std::string directPlain;                 // the same without post-processing, default scaler
};

std::string joinedCommands(const std::vector<std::string>& lines) {
  std::string joined;
  for (const std::string& line : lines) joined += (joined.empty() ? "" : " && ") + line;
  return joined;
}

// The job's MEncoder lines from the dry run's script, and an ffmpeg command
// for the same target.
Job jobFor(const std::string& cli, const std::string& device, const std::string& source,
           const std::string& outDir) {
  const std::string dryLog = outDir + "/dry.txt";
  timed(quote(cli) + " encode --dry-run --device " + quote(device) + " --output " +
            quote(outDir + "/direct.avi") + " " + quote(source),
        dryLog);
  Job job;
  for (std::string line : split(readWhole(dryLog), '\n')) {
    if (!startsWith(line, "./mencoder ")) continue;
    line = velmora::replaceAll(line, " >> 1.txt 2>> 2.txt", "");
    job.mencoderLines.push_back("/usr/bin/mencoder " + line.substr(11));
  }
  if (job.mencoderLines.empty()) return job;
  job.direct = joinedCommands(job.mencoderLines);
  std::vector<std::string> plainLines;
  for (const std::string& line : job.mencoderLines)
    plainLines.push_back(
        velmora::replaceAll(velmora::replaceAll(line, "-vf pp=ac,", "-vf "), "-sws 9", ""));
  job.directPlain = joinedCommands(plainLines);
  const std::string& encode = job.mencoderLines.front();
  const std::string scale = after(encode, "scale=", ",");
  const std::string width = scale.substr(0, scale.find(':'));
  const std::string height = scale.substr(scale.find(':') + 1);
  const std::string mono = encode.find("mode=3") != std::string::npos ? "1" : "2";
  const std::string crop = after(encode, "crop=", ",");
  job.output = outDir + "/direct" + (job.mencoderLines.size() > 1 ? "_" : "") + ".avi";
  const std::string codecs = " -c:v mpeg4 -b:v " + after(encode, "vbitrate=", " :") + "k -vtag " +
                             after(encode, "-ffourcc ", " ") + " -c:a libmp3lame -b:a " +
                             after(encode, "br=", " :") + "k -ar " + after(encode, "-srate ", " ") +
                             " -ac " + mono + " ";
  const std::string cropFilter = crop.empty() ? "" : ",crop=" + crop;
  job.ffmpeg = "ffmpeg -v error -y -i " + quote(source) + " -vf scale=" + width + ":" + height +
               cropFilter + codecs + quote(outDir + "/ffmpeg.avi");
  // The work MEncoder is asked for: post-processing at the source's size
  // before scaling, the Lanczos scaler, macroblock decision 1.
  const bool pp = encode.find("pp=ac") != std::string::npos;
  const bool lanczos = encode.find("-sws 9") != std::string::npos;
  job.ffmpegSameFilters = "ffmpeg -v error -y -i " + quote(source) + " -vf " +
                          (pp ? "pp=ac," : "") + "scale=" + width + ":" + height +
                          (lanczos ? ":flags=lanczos" : "") + cropFilter +
                          (encode.find("mbd=1") != std::string::npos ? " -mbd 1" : "") + codecs +
                          quote(outDir + "/ffmpeg2.avi");
  return job;
}

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

bool makeSource(const std::string& path, const std::string& video, int seconds = 60) {
  if (::access(path.c_str(), R_OK) == 0) return true;
  const std::string duration = std::to_string(seconds);
  const std::string command =
      "ffmpeg -v error -y -f lavfi -i testsrc2=" + video + ":rate=25:duration=" + duration +
      " -f lavfi -i sine=frequency=440:sample_rate=48000:duration=" + duration + " -ac 2 " +
      (path.ends_with(".mpg") ? "-c:v mpeg2video -b:v 6M -c:a mp2 -b:a 192k "
                              : "-c:v libx264 -preset veryfast -b:v 4M -c:a aac -b:a 160k ") +
      quote(path);
  return std::system(command.c_str()) == 0;
}

// Median over `rounds` pairs of (velmora-cli - MEncoder lines) on a short
// clip, in seconds; nothing when a run failed. Noise may make it negative.
std::optional<double> fixedCost(const std::string& cli, const std::string& clip,
                                const std::string& outDir, int rounds) {
  const Job job = jobFor(cli, "PDA", clip, outDir);
  if (job.mencoderLines.empty()) return std::nullopt;
  const std::string viaCli = quote(cli) + " encode --overwrite --device PDA --output " +
                             quote(outDir + "/cli.avi") + " " + quote(clip);
  std::vector<double> differences;
  for (int round = 0; round < rounds; ++round) {
    const Timing velmora = timed(viaCli, outDir + "/log.txt");
    const Timing alone = timed(job.direct, outDir + "/log.txt");
    if (velmora.status != 0 || alone.status != 0) return std::nullopt;
    differences.push_back(velmora.wall - alone.wall);
  }
  return median(differences);
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  std::string root = (std::getenv("TMPDIR") ? std::string(std::getenv("TMPDIR")) : "/tmp") +
                     "/velmora-bench-XXXXXX";
  if (!::mkdtemp(root.data())) return 1;
  for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME",
                               "XDG_RUNTIME_DIR", "TMPDIR"}) {
    const std::string dir = root + "/" + variable;
    ::mkdir(dir.c_str(), 0700);
    ::setenv(variable, dir.c_str(), 1);
  }
  const std::string cli = programDir() + "/velmora-cli";
  const std::string pal = root + "/source_720x576.mpg";
  const std::string hd = root + "/source_1280x720.mp4";
  std::printf("Making the 60-second sources...\n");
  if (!makeSource(pal, "size=720x576") || !makeSource(hd, "size=1280x720")) return 1;

  long cores = ::sysconf(_SC_NPROCESSORS_ONLN);
  double load[3] = {0, 0, 0};
  ::getloadavg(load, 3);
  std::printf("%d round(s), %ld cores, load average at start %.2f\n\n", rounds, cores, load[0]);

  const std::string clip = root + "/clip_1s_720x576.mpg";
  std::filesystem::create_directories(root + "/out");
  std::optional<double> fixed;
  if (makeSource(clip, "size=720x576", 1)) fixed = fixedCost(cli, clip, root + "/out", 9);
  if (!fixed) {
    std::printf("the fixed cost could not be measured: %s\n",
                readWhole(root + "/out/log.txt").c_str());
    return 1;
  }
  const double fixedSeconds = fixed.value();
  std::printf(
      "Fixed cost of a job (1 s clip, median of 9 pairs): %.0f ms; under 3 %% of the\n"
      "wall time for encodes taking longer than %.1f s\n\n",
      fixedSeconds * 1000, std::max(0.0, fixedSeconds / 0.03));
  std::printf("%-28s %-10s %-22s %9s %9s\n", "target", "source", "run", "wall s", "cpu s");

  for (const std::string device : {"PDA", "Archos AV400/PMA400 series"}) {
    for (const auto& [sourceName, source] : {std::pair{"720x576", pal}, std::pair{"720p", hd}}) {
      const std::string outDir = root + "/out";
      std::filesystem::remove_all(outDir);
      std::filesystem::create_directories(outDir);
      const Job job = jobFor(cli, device, source, outDir);
      if (job.mencoderLines.empty()) {
        std::printf("no job for %s: %s\n", device.c_str(), readWhole(outDir + "/dry.txt").c_str());
        return 1;
      }
      const std::map<std::string, std::string> commands = {
          {"1 velmora-cli", quote(cli) + " encode --overwrite --device " + quote(device) +
                                " --output " + quote(outDir + "/cli.avi") + " " + quote(source)},
          {"2 mencoder direct", job.direct},
          {"3 ffmpeg", job.ffmpeg},
          {"4 ffmpeg, same filters", job.ffmpegSameFilters},
          {"5 mencoder, no pp, bicubic", job.directPlain},
      };
      std::map<std::string, std::vector<double>> wall, cpu;
      for (int round = 0; round < rounds; ++round) {
        for (const auto& [name, command] : commands) {
          const Timing t = timed(command, outDir + "/log.txt");
          if (t.status != 0) {
            std::printf("%s failed (%d): %s\n%s\n", name.c_str(), t.status, command.c_str(),
                        readWhole(outDir + "/log.txt").c_str());
            return 1;
          }
          wall[name].push_back(t.wall);
          cpu[name].push_back(t.cpu);
        }
      }
      for (const auto& [name, command] : commands) {
        const bool detached = name == "1 velmora-cli";  // its encoder is not our child
        std::printf("%-28s %-10s %-22s %9.2f %9s\n", device.substr(0, 28).c_str(), sourceName,
                    name.substr(2).c_str(), median(wall[name]),
                    detached ? "-" : std::to_string(median(cpu[name])).substr(0, 6).c_str());
      }
      const double overhead =
          (median(wall["1 velmora-cli"]) / median(wall["2 mencoder direct"]) - 1) * 100;
      const double versusFfmpeg = median(wall["1 velmora-cli"]) / median(wall["3 ffmpeg"]);
      std::printf("%-28s %-10s Velmora adds %.1f %% to MEncoder; Velmora/ffmpeg wall %.2f\n\n", "",
                  sourceName, overhead, versusFfmpeg);
    }
  }
  ::getloadavg(load, 3);
  std::printf("load average at the end %.2f\n", load[0]);
  std::filesystem::remove_all(root);
  return 0;
}
