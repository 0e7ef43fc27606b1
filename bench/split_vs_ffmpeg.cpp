// One job on every core: the encoder wrapper's split encode against the
// same job in one piece and against ffmpeg's defaults making the same
// target, on 2, 4 and 7 cores (each run pinned with taskset), paired and
// interleaved in each round, medians printed. On a shared machine each
// round pins its three runs to the N cores that were the least busy in the
// second before it (VELMORA_BENCH_FIRST_CORES=1: the first N cores, always).
//
//   build/bin/bench-split_vs_ffmpeg [rounds] [queue rounds] [core counts, e.g. 2,4,7]
//
// Sources, made once in the bench folder: 120 s of a DVD-like 720x576
// MPEG-2 (ffmpeg's pal-dvd target, 6 Mbit/s) for the PDA, and 120 s of a
// 720p H.264 (4 Mbit/s) for the Archos AV400. Velmora is the job's MEncoder
// lines (from `velmora-cli encode --dry-run`) run through the encoder
// wrapper, as the job's script runs them (the Archos container step
// included); the one piece is the same with VELMORA_ONE_PIECE=1. CPU is
// user + system time of everything the run waited for. The queue is 8
// copies of the DVD-like source, Velmora one after another against ffmpeg
// one after another. SSIM against the source brought to the output's size,
// over the first ten seconds of the last round's outputs.

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <sstream>

#include "bench/support/PictureScore.h"
#include "bench/support/ShellBench.h"

using namespace velmora::bench;

namespace {

struct Target {
  std::string name, device, source, make;
};

// Each core's busy and total time so far (/proc/stat).
std::vector<std::pair<long long, long long>> coreTimes() {
  std::vector<std::pair<long long, long long>> times;
  std::istringstream stat(readWhole("/proc/stat"));
  for (std::string line; std::getline(stat, line);) {
    if (line.rfind("cpu", 0) != 0 || line.size() < 4 || !std::isdigit(line[3])) continue;
    std::istringstream fields(line.substr(line.find(' ')));
    long long value = 0, total = 0, idle = 0;
    for (int i = 0; fields >> value; ++i) {
      total += value;
      if (i == 3 || i == 4) idle += value;  // idle, iowait
    }
    times.emplace_back(total - idle, total);
  }
  return times;
}

// "taskset -c LIST ": the `cores` least busy over the last second, or the first.
std::string taskset(int cores) {
  if (std::getenv("VELMORA_BENCH_FIRST_CORES"))
    return "taskset -c 0-" + std::to_string(cores - 1) + " ";
  const auto before = coreTimes();
  ::sleep(1);
  const auto after = coreTimes();
  std::vector<std::pair<double, size_t>> busy;
  for (size_t i = 0; i < before.size() && i < after.size(); ++i) {
    const double total = static_cast<double>(after[i].second - before[i].second);
    busy.emplace_back(total > 0 ? (after[i].first - before[i].first) / total : 1, i);
  }
  std::sort(busy.begin(), busy.end());
  std::string list;
  for (int i = 0; i < cores && i < static_cast<int>(busy.size()); ++i)
    list += (list.empty() ? "" : ",") + std::to_string(busy[static_cast<size_t>(i)].second);
  return "taskset -c " + list + " ";
}

// The job's lines with the wrapper in MEncoder's place, the outputs in `dir`.
std::vector<std::string> wrapperLines(const std::string& cli, const std::string& wrapper,
                                      const Target& t, const std::string& dir) {
  std::vector<std::string> lines =
      mencoderLinesOf(cli, t.device, t.source, dir + "/velmora.avi", dir + "/dry.txt");
  for (std::string& line : lines)
    line = quote(wrapper) + line.substr(std::string("/usr/bin/mencoder").size());
  return lines;
}

std::string ffmpegDefaults(const std::string& source, const std::string& encode,
                           const std::string& output) {
  const std::string scale = after(encode, "scale=", ", ");
  const std::string crop = after(encode, ",crop=", ", ");
  const std::string mono = encode.find("mode=3") != std::string::npos ? "1" : "2";
  const std::string rate = after(encode, "-srate ", " ");
  return "ffmpeg -v error -y -i " + quote(source) + " -vf scale=" + scale +
         (crop.empty() ? "" : ",crop=" + crop) + " -c:v mpeg4 -b:v " +
         after(encode, "vbitrate=", " :") + "k -vtag " + after(encode, "-ffourcc ", " ") +
         " -c:a libmp3lame -b:a " + after(encode, "br=", " :") + "k" +
         (rate.empty() ? "" : " -ar " + rate) + " -ac " + mono + " " + quote(output);
}

// The file the job's last line writes (the job's checks name it in place
// later; the lines alone leave it under that name).
std::string lastOutput(const std::vector<std::string>& lines) {
  const std::string& last = lines.back();
  const size_t at = last.rfind(" -o '");
  if (at == std::string::npos) return "";
  return last.substr(at + 5, last.find('\'', at + 5) - (at + 5));
}

std::string joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& line : lines) all += (all.empty() ? "" : " && ") + line;
  return all;
}

std::string loadAverage() {
  return readWhole("/proc/loadavg").substr(0, readWhole("/proc/loadavg").find(' ', 10));
}

struct Figures {
  std::vector<double> wall, cpu;
};

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 3;
  const int queueRounds = argc > 2 ? std::atoi(argv[2]) : 1;
  const std::string bin = programDir();
  const std::string cli = bin + "/velmora-cli", wrapper = bin + "/velmora-mencoder";
  const std::string dir = (std::getenv("TMPDIR") ? std::string(std::getenv("TMPDIR")) : "/tmp") +
                          "/velmora-bench-split";
  std::filesystem::create_directories(dir);
  if (privateRoot().empty()) return 1;
  const long online = ::sysconf(_SC_NPROCESSORS_ONLN);
  std::printf("machine: %ld cores; load average at the start: %s\n", online, loadAverage().c_str());

  const std::vector<Target> targets = {
      {"DVD-like 720x576 MPEG-2 -> PDA", "PDA", dir + "/dvd.mpg",
       "-f lavfi -i testsrc2=size=720x576:rate=25:duration=120 -f lavfi -i "
       "sine=frequency=440:sample_rate=48000:duration=120 -ac 2 -target pal-dvd -b:v 6M"},
      {"720p H.264 -> Archos AV400", "Archos AV400/PMA400 series", dir + "/hd.mp4",
       "-f lavfi -i testsrc2=size=1280x720:rate=25:duration=120 -f lavfi -i "
       "sine=frequency=440:sample_rate=48000:duration=120 -ac 2 -c:v libx264 -preset veryfast "
       "-b:v 4M -c:a aac -b:a 160k"},
  };
  for (const Target& t : targets)
    if (::access(t.source.c_str(), R_OK) != 0 &&
        timed("ffmpeg -v error -y " + t.make + " " + quote(t.source), dir + "/make.txt").status !=
            0)
      return 1;

  std::vector<int> coreCounts;
  std::istringstream asked(argc > 3 ? argv[3] : "2,4,7");
  for (std::string count; std::getline(asked, count, ',');)
    if (const int cores = std::atoi(count.c_str()); cores > 0 && cores <= online)
      coreCounts.push_back(cores);

  std::printf("\n%-32s %5s | %-22s | %-22s | %-22s | %6s %6s %6s\n", "job", "cores",
              "Velmora (split)", "Velmora, one piece", "ffmpeg defaults", "/ffm", "/one",
              "CPU/one");
  for (const Target& t : targets) {
    const std::string out = dir + "/" + t.device.substr(0, 3);
    std::filesystem::create_directories(out);
    const std::vector<std::string> lines = wrapperLines(cli, wrapper, t, out);
    if (lines.empty()) return 1;
    const std::string split = joined(lines);
    const std::string onePiece = "VELMORA_ONE_PIECE=1 " + joined(lines);
    const std::string ffmpeg = ffmpegDefaults(t.source, lines.front(), out + "/ffmpeg.avi");
    std::map<std::string, double> ssim;
    for (int cores : coreCounts) {
      Figures figures[3];
      for (int round = 0; round < rounds; ++round) {
        // Interleaved, the starting run moving round by round, all three on
        // the same cores.
        const std::string commands[3] = {split, onePiece, ffmpeg};
        const std::string pinned = taskset(cores);
        for (int k = 0; k < 3; ++k) {
          const int which = (k + round) % 3;
          const std::string command = which == 1 ? "VELMORA_ONE_PIECE=1 " + pinned + joined(lines)
                                                 : pinned + commands[which];
          const Timing timing = timed(command, out + "/run.txt");
          if (timing.status != 0) {
            std::fprintf(stderr, "failed: %s\n%s\n", command.c_str(),
                         readWhole(out + "/run.txt").c_str());
            return 1;
          }
          figures[which].wall.push_back(timing.wall);
          figures[which].cpu.push_back(timing.cpu);
          if (which == 1 && round + 1 == rounds)
            std::filesystem::copy_file(lastOutput(lines), out + "/one.avi",
                                       std::filesystem::copy_options::overwrite_existing);
        }
      }
      auto cell = [&](const Figures& f) {
        char text[64];
        std::snprintf(text, sizeof text, "%6.2f s, CPU %6.2f", median(f.wall), median(f.cpu));
        return std::string(text);
      };
      std::printf("%-32s %5d | %-22s | %-22s | %-22s | %6.2f %6.2f %6.2f\n", t.name.c_str(), cores,
                  cell(figures[0]).c_str(), cell(figures[1]).c_str(), cell(figures[2]).c_str(),
                  median(figures[0].wall) / median(figures[2].wall),
                  median(figures[0].wall) / median(figures[1].wall),
                  median(figures[0].cpu) / median(figures[1].cpu));
    }
    // The last round's pictures (the split is the last "velmora" output
    // when the split ran last; run it once more to be sure).
    timed(split, out + "/run.txt");
    const std::string final = lastOutput(lines);
    const std::string reference = out + "/reference.mkv";
    makeReference(t.source, outputGeometry(lines.front()), reference, out + "/ref.txt");
    for (const auto& [name, file] :
         {std::pair{"split", final}, std::pair{"one piece", out + "/one.avi"},
          std::pair{"ffmpeg", out + "/ffmpeg.avi"}}) {
      const auto score = scorePicture(file, reference, out + "/score.txt", 0, 250);
      std::printf("  SSIM %-10s %.4f\n", name, score ? score->ssim : 0.0);
    }
  }

  // The queue: 8 files, each job after the other.
  std::vector<std::string> queue;
  for (int i = 0; i < 8; ++i) {
    const std::string copy = dir + "/queue" + std::to_string(i) + ".mpg";
    std::filesystem::remove(copy);
    std::filesystem::create_hard_link(targets[0].source, copy);
    queue.push_back(copy);
  }
  std::printf("\nqueue of 8 x 120 s DVD-like -> PDA, one job after another\n");
  const std::string qdir = dir + "/queue";
  std::filesystem::create_directories(qdir);
  for (int cores : coreCounts) {
    if (cores != coreCounts.front() && cores != coreCounts.back()) continue;
    Figures velmora, ffmpeg;
    for (int round = 0; round < queueRounds; ++round) {
      std::string all, viaFfmpeg;
      const std::string pinned = taskset(cores);
      for (size_t i = 0; i < queue.size(); ++i) {
        Target one = targets[0];
        one.source = queue[i];
        const std::string jobDir = qdir + "/" + std::to_string(i);
        std::filesystem::create_directories(jobDir);
        const auto lines = wrapperLines(cli, wrapper, one, jobDir);
        if (lines.empty()) return 1;
        all += (all.empty() ? "" : " && ") + pinned + joined(lines);
        viaFfmpeg +=
            (viaFfmpeg.empty() ? "" : " && ") + pinned +
            ffmpegDefaults(queue[i], lines.front(), qdir + "/f" + std::to_string(i) + ".avi");
      }
      for (int k = 0; k < 2; ++k) {
        const bool first = (k + round) % 2 == 0;
        const Timing timing = timed(first ? all : viaFfmpeg, qdir + "/run.txt");
        (first ? velmora : ffmpeg).wall.push_back(timing.wall);
        (first ? velmora : ffmpeg).cpu.push_back(timing.cpu);
      }
    }
    std::printf("  %d cores: Velmora %.2f s (CPU %.2f), ffmpeg %.2f s (CPU %.2f), ratio %.2f\n",
                cores, median(velmora.wall), median(velmora.cpu), median(ffmpeg.wall),
                median(ffmpeg.cpu), median(velmora.wall) / median(ffmpeg.wall));
  }
  std::printf("\nload average at the end: %s\n", loadAverage().c_str());
  return 0;
}
