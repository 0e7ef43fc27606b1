// Which picture work keeps the picture, and what each costs.
//
// Generated sources (a few seconds each, a zooming fractal blended with a
// test pattern, so there is fine detail, sharp edges and motion): blocky
// low-bitrate MPEG-2, MPEG-4 and VCD-sized MPEG-1 (which the bigger targets
// enlarge, blocks and all), a DVD-like MPEG-2, a clean high-bitrate
// MPEG-2, and H.264 at an ordinary and at a starved bitrate. Each is encoded
// for the PDA, the Archos AV400 and the PC with the MEncoder line
// `velmora-cli --dry-run` prints, as it stands and with each candidate
// change of its picture work:
//   - the encoder on one thread ("threads=1" instead of 2);
//   - the post-processing ("pp=ac") after the scale instead of before it,
//     or left out;
//   - the bicubic scaler ("-sws 2") instead of Lanczos ("-sws 9").
// Each output is scored (SSIM, PSNR) against two references brought to the
// output's size by ffmpeg's Lanczos scaler: the source as decoded (what the
// encoder was given) and the lossless master the source was made from (the
// picture the source stood for). The CPU time is user + system of the
// encoder, which a loaded machine disturbs far less than the wall time.
//
// A candidate keeps the picture when, on every source, device and
// reference, it scores at most 0.002 SSIM and 0.1 dB PSNR below the line as
// it stands. The last table applies the wrapper's own rule, the
// post-processing after the scale for a blocky source and none otherwise,
// with the source's bits per pixel as the wrapper measures them, the encoder
// on one thread and the bicubic scaler. Then the determinism check: the
// same line run twice on a 15-second source gives the same bytes or not.
//
//   bench-picture_quality [seconds=6] [rounds=1]
//
// (the CPU time of each encode is the median of `rounds` runs)
//
// Everything runs in a private temporary folder with its own XDG folders.

#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bench/support/PictureScore.h"
#include "bench/support/ShellBench.h"
#include "bench/support/WrapperView.h"
#include "core/PictureWork.h"
#include "core/Text.h"

namespace {

using namespace velmora::bench;
using velmora::replaceAll;

struct Source {
  std::string name;
  std::string size;      // of the master and the source
  std::string file;      // its name, whose extension picks the container
  std::string encoding;  // ffmpeg's options for the video and audio
};

const std::vector<Source>& sources() {
  static const std::vector<Source> list = {
      {"MPEG-2 800k", "720x576", "mpeg2_800k.mpg", "-c:v mpeg2video -b:v 800k -c:a mp2"},
      {"MPEG-1 VCD 250k", "352x288", "mpeg1_250k.mpg", "-c:v mpeg1video -b:v 250k -c:a mp2"},
      {"MPEG-4 300k", "640x480", "mpeg4_300k.avi",
       "-c:v mpeg4 -vtag XVID -b:v 300k -c:a libmp3lame -b:a 128k"},
      {"DVD-like", "720x576", "dvd.mpg", "-target pal-dvd -c:a mp2 -b:a 192k"},
      {"MPEG-2 clean", "720x576", "mpeg2_clean.mpg", "-c:v mpeg2video -q:v 2 -c:a mp2"},
      {"H.264", "1280x720", "h264.mp4", "-c:v libx264 -preset veryfast -crf 23 -c:a aac"},
      {"H.264 600k", "1280x720", "h264_600k.mp4",
       "-c:v libx264 -preset veryfast -b:v 600k -c:a aac"},
  };
  return list;
}

enum class Pp { Before, After, None };

struct Candidate {
  std::string name;
  bool oneThread = false;
  Pp pp = Pp::Before;
  bool bicubic = false;
};

const std::vector<Candidate>& candidates() {
  static const std::vector<Candidate> list = {
      {"as it stands", false, Pp::Before, false},
      {"threads=1", true, Pp::Before, false},
      {"threads=1, pp after scale", true, Pp::After, false},
      {"threads=1, no pp", true, Pp::None, false},
      {"threads=1, pp after, bicubic", true, Pp::After, true},
      {"threads=1, no pp, bicubic", true, Pp::None, true},
  };
  return list;
}

// The line with the candidate's picture work, writing to `output`.
std::string withCandidate(std::string line, const Candidate& c, const std::string& output) {
  if (c.oneThread) line = replaceAll(line, "threads=2", "threads=1");
  if (c.pp != Pp::Before) {
    const std::string scale = "scale=" + after(line, "scale=", ", ");
    const std::string crop = after(line, ",crop=", ", ");
    const std::string geometry = scale + (crop.empty() ? "" : ",crop=" + crop);
    line = replaceAll(line, "-vf pp=ac,", "-vf ");
    if (c.pp == Pp::After) line = replaceAll(line, geometry, geometry + ",pp=ac");
  }
  if (c.bicubic) line = replaceAll(line, "-sws 9", "-sws 2");
  const std::string to = " -o ";
  return line.substr(0, line.rfind(to)) + to + quote(output);
}

std::string masterGraph(const std::string& size, int seconds) {
  return "mandelbrot=size=" + size + ":rate=25[m];testsrc2=size=" + size +
         ":rate=25[t];[m][t]blend=all_mode=average,trim=duration=" + std::to_string(seconds);
}

bool makeSource(const std::string& dir, const Source& s, int seconds) {
  const std::string master = dir + "/master_" + s.size + ".mkv";
  if (::access(master.c_str(), R_OK) != 0 &&
      timed("ffmpeg -v error -y -filter_complex " + quote(masterGraph(s.size, seconds)) +
                " -c:v ffv1 " + quote(master),
            dir + "/make.txt")
              .status != 0)
    return false;
  return timed("ffmpeg -v error -y -i " + quote(master) +
                   " -f lavfi -i sine=frequency=440:sample_rate=48000 -ac 2 -shortest " +
                   s.encoding + " " + quote(dir + "/" + s.file),
               dir + "/make.txt")
             .status == 0;
}

struct Row {
  PictureScore vsSource, vsMaster;
  double cpu = 0;
};

struct Worst {
  double ssimLoss = 0, psnrLoss = 0;
  std::vector<double> cpuRatios;
  void add(const Row& row, const Row& base) {
    for (const auto& [a, b] :
         {std::pair{row.vsSource, base.vsSource}, std::pair{row.vsMaster, base.vsMaster}}) {
      ssimLoss = std::max(ssimLoss, b.ssim - a.ssim);
      psnrLoss = std::max(psnrLoss, b.psnr - a.psnr);
    }
    cpuRatios.push_back(row.cpu / base.cpu);
  }
  bool keeps() const { return ssimLoss <= 0.002 && psnrLoss <= 0.1; }
  void print(const std::string& name) const {
    double product = 1;
    for (double r : cpuRatios) product *= r;
    std::printf("%-30s %12.4f %12.2f %10.2f %10.2f  %s\n", name.c_str(), ssimLoss, psnrLoss,
                std::pow(product, 1.0 / std::max<size_t>(1, cpuRatios.size())), median(cpuRatios),
                keeps() ? "keeps the picture" : "LOSES");
  }
};

// Encodes `rounds` times (the CPU time is the median) and scores the last.
std::optional<Row> encodeAndScore(const std::string& line, int rounds, const std::string& dir,
                                  const std::string& refSource, const std::string& refMaster,
                                  std::optional<int>& offset) {
  const std::string log = dir + "/log.txt";
  std::vector<double> cpu;
  for (int round = 0; round < rounds; ++round) {
    const Timing t = timed(line, log);
    if (t.status != 0) {
      std::printf("encode failed (%d): %s\n%s\n", t.status, line.c_str(), readWhole(log).c_str());
      return std::nullopt;
    }
    cpu.push_back(t.cpu);
  }
  const std::string output = after(line, " -o '", "'");
  // The candidates change the picture, not its timing: the first output's
  // alignment holds for the others.
  if (!offset) offset = bestOffset(output, refSource, log);
  const auto a = scorePicture(output, refSource, log, *offset);
  const auto b = scorePicture(output, refMaster, log, *offset);
  if (!a || !b) {
    std::printf("scoring failed: %s\n", readWhole(log).c_str());
    return std::nullopt;
  }
  return Row{*a, *b, median(cpu)};
}

bool sameBytes(const std::string& a, const std::string& b) {
  return timed("cmp -s " + quote(a) + " " + quote(b), "/dev/null").status == 0;
}

// Two runs of the same line, with the encoder on two threads and on one. A
// few seconds are not enough to show it: a 15-second source of its own.
bool determinism(const std::string& cli, const std::string& dir) {
  const std::string source = dir + "/twice.mpg";
  if (timed("ffmpeg -v error -y -f lavfi -i testsrc2=size=720x576:rate=25:duration=15 -f lavfi "
            "-i sine=duration=15 -c:v mpeg2video -b:v 6M -c:a mp2 " +
                quote(source),
            dir + "/log.txt")
          .status != 0)
    return false;
  const auto lines = mencoderLinesOf(cli, "PDA", source, dir + "/twice.avi", dir + "/dry.txt");
  if (lines.empty()) return false;
  for (const bool oneThread : {false, true}) {
    Candidate c{"", oneThread, Pp::Before, false};
    const std::string a = dir + "/twice_a.avi", b = dir + "/twice_b.avi";
    timed(withCandidate(lines.front(), c, a), dir + "/log.txt");
    timed(withCandidate(lines.front(), c, b), dir + "/log.txt");
    std::printf("encoder threads=%d: two runs of the same line %s\n", oneThread ? 1 : 2,
                sameBytes(a, b) ? "give the same bytes" : "differ");
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::max(2, std::atoi(argv[1])) : 6;
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1;
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  const std::string root = privateRoot();
  if (root.empty()) return 1;
  const std::string cli = programDir() + "/velmora-cli";
  const std::string dir = root + "/work";
  std::filesystem::create_directories(dir);

  std::printf("%-13s %-8s %-30s %7s %6s %7s %6s %6s %6s\n", "source", "device", "candidate",
              "SSIM s", "PSNR s", "SSIM m", "PSNR m", "CPU s", "÷ now");
  std::map<std::string, Worst> worst;
  Worst rule;
  std::map<std::string, std::optional<double>> bpp;
  for (const Source& source : sources()) {
    if (!makeSource(dir, source, seconds)) {
      std::printf("could not make %s: %s\n", source.name.c_str(),
                  readWhole(dir + "/make.txt").c_str());
      return 1;
    }
    const std::string path = dir + "/" + source.file;
    const velmora::SourceDescription described =
        describedAsTheWrapperDoes(path, root + "/identified");
    bpp[source.name] = velmora::videoBitsPerPixel(described, described.fileBytes);
    for (const auto& [device, shortName] :
         {std::pair{"PDA", "PDA"}, std::pair{"Archos AV400/PMA400 series", "AV400"},
          std::pair{"PC", "PC"}}) {
      const auto lines = mencoderLinesOf(cli, device, path, dir + "/out.avi", dir + "/dry.txt");
      if (lines.empty()) {
        std::printf("no job: %s\n", readWhole(dir + "/dry.txt").c_str());
        return 1;
      }
      // The wrapper reads MPEG-4 in AVI through libavformat.
      std::string line = lines.front();
      if (source.file.ends_with(".avi"))
        line = replaceAll(line, "/usr/bin/mencoder ", "/usr/bin/mencoder -demuxer lavf ");
      const std::string geometry = outputGeometry(line);
      const std::string refSource = dir + "/ref_source.mkv", refMaster = dir + "/ref_master.mkv";
      if (!makeReference(path, geometry, refSource, dir + "/log.txt") ||
          !makeReference(dir + "/master_" + source.size + ".mkv", geometry, refMaster,
                         dir + "/log.txt"))
        return 1;
      std::map<std::string, Row> rows;
      std::optional<int> offset;
      for (const Candidate& c : candidates()) {
        const auto row = encodeAndScore(withCandidate(line, c, dir + "/out.avi"), rounds, dir,
                                        refSource, refMaster, offset);
        if (!row) return 1;
        rows[c.name] = *row;
        const Row& base = rows[candidates().front().name];
        std::printf("%-13s %-8s %-30s %7.4f %6.2f %7.4f %6.2f %6.2f %6.2f\n", source.name.c_str(),
                    shortName, c.name.c_str(), row->vsSource.ssim, row->vsSource.psnr,
                    row->vsMaster.ssim, row->vsMaster.psnr, row->cpu, row->cpu / base.cpu);
        worst[c.name].add(*row, base);
      }
      const bool blocky = wrapperDeblocks(described);
      rule.add(rows[blocky ? "threads=1, pp after, bicubic" : "threads=1, no pp, bicubic"],
               rows[candidates().front().name]);
    }
  }
  std::printf("\nBits per pixel of the sources (the wrapper's measure):");
  for (const auto& [name, value] : bpp)
    std::printf("  %s %s", name.c_str(), value ? std::to_string(*value).substr(0, 5).c_str() : "?");
  std::printf("\n\nAgainst the line as it stands, over every source, device and reference:\n");
  std::printf("%-30s %12s %12s %10s %10s\n", "candidate", "worst -SSIM", "worst -PSNR", "CPU ÷ now",
              "median");
  for (const Candidate& c : candidates())
    if (c.name != candidates().front().name) worst[c.name].print(c.name);
  rule.print("the wrapper's rule");
  std::printf("\n");
  if (!determinism(cli, dir)) return 1;
  std::filesystem::remove_all(root);
  return 0;
}
