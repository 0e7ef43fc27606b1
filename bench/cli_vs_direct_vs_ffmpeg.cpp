// What the command-line front end costs, and how it compares with ffmpeg.
//
// For a 60-second 720x576 MPEG-2 source and a 60-second 1280x720 H.264
// source, for the PDA and the Archos AV400 targets, for a queue of four
// 15-second 720x576 MPEG-2 files for the PDA, and (against MEncoder alone) a
// 120-second 720x576 MPEG-2 source for the PDA:
//   - velmora-cli encode (identification, the job built through the window's
//     models, the step runner, the encoder wrapper, the progress polling);
//   - the same MEncoder command lines run directly, as the encoder wrapper
//     runs them (taken from the job's script printed by --dry-run, changed
//     as the wrapper changes them), which is the floor Velmora adds to;
//   - ffmpeg making the same target (same picture size, MPEG-4 video at the
//     same bitrate and FourCC, MP3 audio at the same rate, bitrate and
//     channels), once with its own defaults and once asked for the same
//     picture work as MEncoder (post-processing where the line has it,
//     the line's scaler, macroblock decision), which tells the cost of the
//     encoder from that of the flags;
//   - MEncoder running the profile's line as written (post-processing of the
//     full-size source, Lanczos, the encoder on two threads), which tells
//     what the wrapper's lighter picture work saves.
// The runs follow one another in each round (paired), so a change of
// machine load hits all of them alike; the figures are the medians over the
// rounds. Wall time and CPU time (user + system of the whole process tree).
// Each output of the last round is scored (SSIM, PSNR; bench/support/
// PictureScore.h) against the source brought to the output's size, over its
// first ten seconds.
//
// Before that, the fixed cost of a job: a 1-second clip encoded by
// velmora-cli and by its MEncoder lines run directly, paired over 15 rounds;
// the median difference is what Velmora adds whatever the length, and sets
// the shortest encode for which it stays under 3 %. Then the same for a
// source seen the first time (the source cache emptied before each run),
// whose job starts the player once to identify it.
//
//   bench-cli_vs_direct_vs_ffmpeg [rounds]     (default 3)
//
// Everything runs in a private temporary folder with its own XDG folders, so
// the user's settings and working directory are never touched.

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bench/support/PictureScore.h"
#include "bench/support/ShellBench.h"
#include "bench/support/WrapperView.h"
#include "core/Text.h"

namespace {

using namespace velmora::bench;
using velmora::replaceAll;

// One source's job: the commands of each way of making its output.
struct Job {
  std::string direct;                          // the MEncoder lines as the wrapper runs them
  std::string asWritten;                       // the lines as the profile writes them
  std::string ffmpeg;                          // the same target by ffmpeg
  std::string ffmpegSameFilters;               // and with MEncoder's filters and flags
  std::string geometry;                        // the ffmpeg filter giving the output's picture
  std::map<std::string, std::string> outputs;  // by run name, the file to score
};

std::string joinedCommands(const std::vector<std::string>& lines) {
  std::string joined;
  for (const std::string& line : lines) joined += (joined.empty() ? "" : " && ") + line;
  return joined;
}

// ffmpeg making the target of the MEncoder line `encode` with `filters`;
// `sameFlags` adds the line's macroblock decision.
std::string ffmpegCommand(const std::string& source, const std::string& filters,
                          const std::string& encode, bool sameFlags, const std::string& output) {
  const std::string mono = encode.find("mode=3") != std::string::npos ? "1" : "2";
  const bool mbd = sameFlags && encode.find("mbd=1") != std::string::npos;
  return "ffmpeg -v error -y -i " + quote(source) + " -vf " + filters + (mbd ? " -mbd 1" : "") +
         " -c:v mpeg4 -b:v " + after(encode, "vbitrate=", " :") + "k -vtag " +
         after(encode, "-ffourcc ", " ") + " -c:a libmp3lame -b:a " + after(encode, "br=", " :") +
         "k -ar " + after(encode, "-srate ", " ") + " -ac " + mono + " " + quote(output);
}

// The picture work of an MEncoder line in ffmpeg's words: its scale and
// crop, its scaler, its post-processing before or after the scale.
std::string sameFilters(const std::string& encode) {
  const std::string filters = after(encode, " -vf ", " ");
  const bool lanczos = encode.find("-sws 9") != std::string::npos;
  std::string geometry =
      "scale=" + after(filters, "scale=", ",") + (lanczos ? ":flags=lanczos" : "");
  const std::string crop = after(filters, "crop=", ",");
  if (!crop.empty()) geometry += ",crop=" + crop;
  if (velmora::startsWith(filters, "pp=ac,")) return "pp=ac," + geometry;
  return geometry + (filters.find(",pp=ac") != std::string::npos ? ",pp=ac" : "");
}

// The job's MEncoder lines from the dry run's script, and the ffmpeg
// commands for the same target; nothing when the dry run failed.
std::optional<Job> jobFor(const std::string& cli, const std::string& device,
                          const std::string& source, const std::string& outDir,
                          const std::string& cacheDir) {
  const auto lines =
      mencoderLinesOf(cli, device, source, outDir + "/direct.avi", outDir + "/dry.txt");
  if (lines.empty()) return std::nullopt;
  const velmora::SourceDescription described = describedAsTheWrapperDoes(source, cacheDir);
  Job job;
  std::vector<std::string> direct, written;
  for (const std::string& line : lines) {
    direct.push_back(asTheWrapperRunsIt(line, described));
    written.push_back(replaceAll(line, outDir + "/direct", outDir + "/written"));
  }
  job.direct = joinedCommands(direct);
  job.asWritten = joinedCommands(written);
  const std::string& encode = direct.front();
  const std::string scale = after(encode, "scale=", ",");
  const std::string crop = after(encode, "crop=", ",");
  const std::string plainGeometry = "scale=" + scale + (crop.empty() ? "" : ",crop=" + crop);
  job.ffmpeg = ffmpegCommand(source, plainGeometry, encode, false, outDir + "/ffmpeg.avi");
  job.ffmpegSameFilters =
      ffmpegCommand(source, sameFilters(encode), encode, true, outDir + "/ffmpeg2.avi");
  job.geometry = outputGeometry(encode);
  const std::string last = lines.size() > 1 ? "_" : "";
  job.outputs = {{"2 mencoder direct", outDir + "/direct" + last + ".avi"},
                 {"3 ffmpeg", outDir + "/ffmpeg.avi"},
                 {"4 ffmpeg, same work", outDir + "/ffmpeg2.avi"},
                 {"5 mencoder, line as written", outDir + "/written" + last + ".avi"}};
  return job;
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
// With `firstSight` the source cache is emptied before each velmora-cli run,
// so its job identifies the clip with the player as for a file never seen;
// otherwise the clip is known (identified before, unchanged), as for every
// later job on it.
std::optional<double> fixedCost(const std::string& cli, const std::string& clip,
                                const std::string& outDir, const std::string& cacheDir, int rounds,
                                bool firstSight) {
  const auto job = jobFor(cli, "PDA", clip, outDir, cacheDir);
  if (!job) return std::nullopt;
  const std::string viaCli = quote(cli) + " encode --overwrite --device PDA --output " +
                             quote(outDir + "/cli.avi") + " " + quote(clip);
  const std::string sources = std::string(std::getenv("XDG_CACHE_HOME")) + "/velmora/sources";
  std::vector<double> differences;
  for (int round = 0; round < rounds; ++round) {
    if (firstSight) std::filesystem::remove_all(sources);
    const Timing velmora = timed(viaCli, outDir + "/log.txt");
    const Timing alone = timed(job->direct, outDir + "/log.txt");
    if (velmora.status != 0 || alone.status != 0) return std::nullopt;
    differences.push_back(velmora.wall - alone.wall);
  }
  return median(differences);
}

// One row of the table: a device and the sources its queue encodes.
struct RowSpec {
  std::string device;
  std::string name;
  std::vector<std::string> sources;
  bool againstMencoderOnly = false;  // Velmora and its MEncoder lines, nothing else
};

// The commands of a row by run name, and the files to score (the first
// source's outputs); nothing when a job could not be made.
struct RowRuns {
  std::map<std::string, std::string> commands;
  std::map<std::string, std::string> outputs;
  std::string reference;  // the first source at the output's size
};

std::optional<RowRuns> runsFor(const std::string& cli, const RowSpec& row,
                               const std::string& outDir, const std::string& cacheDir) {
  RowRuns runs;
  std::string velmora = quote(cli) + " encode --overwrite --device " + quote(row.device) +
                        " --output " + quote(row.sources.size() > 1 ? outDir : outDir + "/cli.avi");
  for (size_t i = 0; i < row.sources.size(); ++i) {
    const std::string jobDir = outDir + "/job" + std::to_string(i);
    std::filesystem::create_directories(jobDir);
    const auto job = jobFor(cli, row.device, row.sources[i], jobDir, cacheDir);
    if (!job) {
      std::printf("no job for %s: %s\n", row.device.c_str(),
                  readWhole(jobDir + "/dry.txt").c_str());
      return std::nullopt;
    }
    velmora += " " + quote(row.sources[i]);
    for (const auto& [name, command] :
         {std::pair{"2 mencoder direct", job->direct}, std::pair{"3 ffmpeg", job->ffmpeg},
          std::pair{"4 ffmpeg, same work", job->ffmpegSameFilters},
          std::pair{"5 mencoder, line as written", job->asWritten}}) {
      if (row.againstMencoderOnly && std::string(name) != "2 mencoder direct") continue;
      std::string& joined = runs.commands[name];
      joined += (joined.empty() ? "" : " && ") + command;
    }
    if (i > 0) continue;
    runs.outputs = job->outputs;
    runs.reference = jobDir + "/reference.mkv";
    if (!makeReference(row.sources[0], job->geometry, runs.reference, jobDir + "/log.txt"))
      return std::nullopt;
  }
  runs.commands["1 velmora-cli"] = velmora;
  return runs;
}

// Velmora's output of the first source, named after the file asked for (a
// single source) or after the source (a queue); the container step's copy,
// whose name is longer, when there is one.
std::string velmoraOutput(const RowSpec& row, const std::string& outDir) {
  const std::string stem = row.sources.size() == 1
                               ? std::string("cli")
                               : std::filesystem::path(row.sources[0]).stem().string();
  std::string found;
  for (const auto& entry : std::filesystem::directory_iterator(outDir)) {
    const std::string name = entry.path().stem().string();
    if (entry.path().extension() == ".avi" && name.starts_with(stem) &&
        name.size() > std::filesystem::path(found).stem().string().size())
      found = entry.path().string();
  }
  return found;
}

std::string scoreText(const std::string& output, const std::string& reference,
                      const std::string& log) {
  if (output.empty()) return "-";
  constexpr int kTenSeconds = 250;
  const auto score =
      scorePicture(output, reference, log, bestOffset(output, reference, log), kTenSeconds);
  if (!score) return "-";
  char text[32];
  std::snprintf(text, sizeof text, "%.4f %5.2f", score->ssim, score->psnr);
  return text;
}

bool runRow(const std::string& cli, const RowSpec& row, const std::string& root, int rounds) {
  const std::string outDir = root + "/out";
  std::filesystem::remove_all(outDir);
  std::filesystem::create_directories(outDir);
  const auto runs = runsFor(cli, row, outDir, root + "/identified");
  if (!runs) return false;
  std::map<std::string, std::vector<double>> wall, cpu;
  for (int round = 0; round < rounds; ++round) {
    for (const auto& [name, command] : runs->commands) {
      const Timing t = timed(command, outDir + "/log.txt");
      if (t.status != 0) {
        std::printf("%s failed (%d): %s\n%s\n", name.c_str(), t.status, command.c_str(),
                    readWhole(outDir + "/log.txt").c_str());
        return false;
      }
      wall[name].push_back(t.wall);
      cpu[name].push_back(t.cpu);
    }
  }
  for (const auto& [name, command] : runs->commands) {
    const bool detached = name == "1 velmora-cli";  // its encoder is not our child
    const std::string output = detached ? velmoraOutput(row, outDir) : runs->outputs.at(name);
    std::printf("%-28s %-12s %-28s %9.2f %9s  %s\n", row.device.substr(0, 28).c_str(),
                row.name.c_str(), name.substr(2).c_str(), median(wall[name]),
                detached ? "-" : std::to_string(median(cpu[name])).substr(0, 6).c_str(),
                scoreText(output, runs->reference, outDir + "/score.txt").c_str());
  }
  const double overhead =
      (median(wall["1 velmora-cli"]) / median(wall["2 mencoder direct"]) - 1) * 100;
  if (row.againstMencoderOnly) {
    std::printf("%-28s %-12s Velmora/MEncoder wall %.3f (Velmora adds %.1f %%)\n\n", "",
                row.name.c_str(), median(wall["1 velmora-cli"]) / median(wall["2 mencoder direct"]),
                overhead);
    return true;
  }
  std::printf(
      "%-28s %-12s Velmora adds %.1f %% to MEncoder; Velmora/ffmpeg wall %.2f, "
      "Velmora/ffmpeg same work %.2f\n\n",
      "", row.name.c_str(), overhead, median(wall["1 velmora-cli"]) / median(wall["3 ffmpeg"]),
      median(wall["1 velmora-cli"]) / median(wall["4 ffmpeg, same work"]));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  const std::string root = privateRoot();
  if (root.empty()) return 1;
  const std::string cli = programDir() + "/velmora-cli";
  const std::string pal = root + "/source_720x576.mpg";
  const std::string hd = root + "/source_1280x720.mp4";
  std::printf("Making the sources...\n");
  const std::string longPal = root + "/long_720x576.mpg";
  if (!makeSource(pal, "size=720x576") || !makeSource(hd, "size=1280x720") ||
      !makeSource(longPal, "size=720x576", 120))
    return 1;
  std::vector<std::string> queue;
  for (const char* name : {"q1", "q2", "q3", "q4"}) {
    queue.push_back(root + "/" + name + "_720x576.mpg");
    if (!makeSource(queue.back(), "size=720x576", 15)) return 1;
  }

  long cores = ::sysconf(_SC_NPROCESSORS_ONLN);
  double load[3] = {0, 0, 0};
  ::getloadavg(load, 3);
  std::printf("%d round(s), %ld cores, load average at start %.2f\n\n", rounds, cores, load[0]);

  const std::string clip = root + "/clip_1s_720x576.mpg";
  std::filesystem::create_directories(root + "/out");
  std::optional<double> fixed, firstSight;
  if (makeSource(clip, "size=720x576", 1)) {
    fixed = fixedCost(cli, clip, root + "/out", root + "/identified", 15, false);
    firstSight = fixedCost(cli, clip, root + "/out", root + "/identified", 9, true);
  }
  if (!fixed || !firstSight) {
    std::printf("the fixed cost could not be measured: %s\n",
                readWhole(root + "/out/log.txt").c_str());
    return 1;
  }
  const double fixedSeconds = fixed.value();
  std::printf(
      "Fixed cost of a job (1 s clip, median of 15 pairs): %.0f ms for a source known\n"
      "unchanged (no player start); under 3 %% of the wall time for encodes taking\n"
      "longer than %.1f s. For a source seen the first time (median of 9 pairs, one\n"
      "player start): %.0f ms\n\n",
      fixedSeconds * 1000, std::max(0.0, fixedSeconds / 0.03), firstSight.value() * 1000);
  std::printf("%-28s %-12s %-28s %9s %9s  %s\n", "target", "source", "run", "wall s", "cpu s",
              "SSIM   PSNR");

  std::vector<RowSpec> rows;
  for (const std::string device : {"PDA", "Archos AV400/PMA400 series"})
    for (const auto& [name, source] : {std::pair{"720x576", pal}, std::pair{"720p", hd}})
      rows.push_back({device, name, {source}});
  rows.push_back({"PDA", "4 x 15 s", queue});
  rows.push_back({"PDA", "120 s 720x576", {longPal}, true});
  for (const RowSpec& row : rows)
    if (!runRow(cli, row, root, rounds)) return 1;
  ::getloadavg(load, 3);
  std::printf("load average at the end %.2f\n", load[0]);
  std::filesystem::remove_all(root);
  return 0;
}
