// Identification speed: the player's identify pass through the real runner
// (script in the working directory, interpreter link, log.txt parse, file
// size) against the bare player's own identify mode and ffprobe on the same
// file, paired in one run so all meet the same machine load. The first
// identification of a file runs the player; a file identified before and
// unchanged is answered from the cache without starting any process (the
// "known" column). Prints the medians per clip and the ratios to the bare
// player and to ffprobe.
//
//   bench-identify_vs_ffprobe [rounds]     (default 7)
//
// The cache lives in a private XDG cache folder, emptied before each first
// identification, so the user's cache is never touched.

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/ScriptDialect.h"
#include "core/Text.h"
#include "media/MediaIdentifier.h"
#include "media/ShellScriptRunner.h"
#include "tests/support/MediaFixtures.h"

namespace {

namespace fs = std::filesystem;
namespace media = velmora::test::media;
using Clock = std::chrono::steady_clock;

std::string installed(const std::string& program) {
  for (const auto& folder : velmora::split(std::getenv("PATH"), ':'))
    if (::access((folder + "/" + program).c_str(), X_OK) == 0) return folder + "/" + program;
  return "";
}

std::string preparedWorkDir() {
  std::string pattern = (fs::temp_directory_path() / "velmora-bench-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) return "";
  fs::create_symlink("/bin/sh", pattern + "/mencodersh");
  fs::create_symlink(installed("mplayer"), pattern + "/mplayer");
  return pattern;
}

double millisecondsOf(const std::function<bool()>& action, bool& ok) {
  const auto start = Clock::now();
  ok = action() && ok;
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
  const std::string workDir = preparedWorkDir();
  if (workDir.empty() || installed("mplayer").empty() || installed("ffprobe").empty()) {
    std::fprintf(stderr, "needs mplayer, ffprobe and a temporary folder\n");
    return 1;
  }
  const std::vector<std::pair<const char*, std::function<std::string()>>> clips = {
      {"mpeg2-ps", media::mpeg2ProgramStream},
      {"h264-aac-mp4", media::h264AacMp4},
      {"mono-44100", media::mono44100},
      {"audio-22050", media::audio22050},
      {"audio-11025", media::audio11025},
      {"mkv-2a-1s", media::mkvTwoAudioOneSubtitle},
      {"mpeg4-asp-avi", media::mpeg4AspAvi},
      {"dvd-vob", [] { return media::dvdTitleSet().vobs[0]; }},
  };
  velmora::ShellScriptRunner runner;
  const velmora::MediaIdentifier identifier(workDir, runner);
  const velmora::ScriptDialect& sh = velmora::ScriptDialect::posix();
  const std::string cacheHome = workDir + "/cache";
  ::setenv("XDG_CACHE_HOME", cacheHome.c_str(), 1);

  std::printf("%-14s %10s %9s %9s %11s %10s %11s\n", "clip", "first ms", "known ms", "bare ms",
              "first/bare", "ffprobe ms", "first/probe");
  bool allOk = true;
  for (const auto& [name, make] : clips) {
    const std::string file = make();
    const std::string bare = sh.quote(installed("mplayer")) +
                             " -noconfig all -really-quiet -identify -frames 0 -vo null -ao null "
                             "-- " +
                             sh.quote(file) + " >/dev/null 2>&1";
    const std::string probe =
        "ffprobe -v error -show_format -show_streams " + sh.quote(file) + " >/dev/null 2>&1";
    std::vector<double> first, known, player, ffprobe;
    for (int round = 0; round < rounds; ++round) {
      fs::remove_all(cacheHome);
      first.push_back(millisecondsOf([&] { return identifier.mplayer_VidInfo(file).ok(); }, allOk));
      known.push_back(millisecondsOf([&] { return identifier.mplayer_VidInfo(file).ok(); }, allOk));
      player.push_back(millisecondsOf([&] { return std::system(bare.c_str()) == 0; }, allOk));
      ffprobe.push_back(millisecondsOf([&] { return std::system(probe.c_str()) == 0; }, allOk));
    }
    const double a = median(first), k = median(known), b = median(player), c = median(ffprobe);
    std::printf("%-14s %10.1f %9.1f %9.1f %11.2f %10.1f %11.2f\n", name, a, k, b, a / b, c, a / c);
  }
  fs::remove_all(workDir);
  if (!allOk) std::fprintf(stderr, "some runs failed\n");
  return allOk ? 0 : 1;
}
