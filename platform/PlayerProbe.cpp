/*
 * Runs the player as a child process and draws answers from its printed status line or from the
 * file it writes. SeekProbe turns printed times into times after the first frame, by way of
 * `origin_`, which is asked for once and kept. keyframeAtOrBefore searches by calling landing
 * again and again, and each new call costs a player run. Failures come back as nullopt, an empty
 * name or false, with no reason given.
 */
#include "platform/PlayerProbe.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <charconv>
#include <cstdlib>

#include "platform/LeftFiles.h"
#include "platform/RelayedChild.h"

namespace velmora {
namespace {

constexpr std::chrono::seconds kProbeTimeout{30};
constexpr double kSameTime = 0.05;  // the player prints tenths of a second
// Six halvings narrow a range of 64 seconds to 1 second.
constexpr int kMaxProbes = 6;

// The last "V: <seconds>" of the player's status output (not "A-V:").
std::optional<double> lastVideoTime(const std::string& output) {
  // Searches backwards, starting one place further left each time. In "V: 1.2 A-V: 0.01" the last
  // "V:" follows a '-' and is passed over, so the result is 1.2.
  size_t at = output.size();
  do {
    at = at == 0 ? std::string::npos : output.rfind("V:", at - 1);
  } while (at != std::string::npos && at > 0 && output[at - 1] == '-');
  if (at == std::string::npos) return std::nullopt;
  size_t from = at + 2;
  while (from < output.size() && output[from] == ' ') ++from;
  size_t to = from;
  while (to < output.size() && (std::isdigit(static_cast<unsigned char>(output[to])) ||
                                output[to] == '.' || output[to] == '-'))
    ++to;
  double value = 0;
  // Reads '.' as the decimal point in any locale; when no number follows "V:" it reports an error
  // and the result is nullopt.
  auto [end, error] = std::from_chars(output.data() + from, output.data() + to, value);
  if (error != std::errc() || end == output.data() + from) return std::nullopt;
  return value;
}

std::optional<std::string> runPlayer(const std::string& player,
                                     const std::vector<std::string>& args) {
  std::string output;
  RelayOptions options;
  options.onStdout = [&output](std::string_view chunk) {
    // Chunks are dropped once 1 MiB is held, so a talkative player cannot fill the memory.
    if (output.size() < (1 << 20)) output.append(chunk);
  };
  options.onStderr = [](std::string_view) {};
  options.stdinFromNull = true;
  options.timeout = kProbeTimeout;
  const auto run = runRelayed(player, args, options);
  // Output from a run that timed out or ended with an error is discarded, even if it holds a time.
  if (!run || run->timedOut || run->status != 0) return std::nullopt;
  return output;
}

}  // namespace

std::optional<double> SeekProbe::frameTime(const std::vector<std::string>& seek) {
  // With one frame played, the last time printed belongs to the frame the seek landed on. The
  // user's own player settings are kept out, as they could change the answer.
  std::vector<std::string> args{"-noconfig", "all", "-nosound", "-vo", "null", "-frames", "1"};
  args.insert(args.end(), reader_.begin(), reader_.end());
  args.insert(args.end(), seek.begin(), seek.end());
  // After "--" a path that begins with '-' is still taken as a file name.
  args.insert(args.end(), {"--", path_});
  const auto output = runPlayer(player_, args);
  return output ? lastVideoTime(*output) : std::nullopt;
}

std::optional<double> SeekProbe::landing(double seconds) {
  // A failed run leaves `origin_` empty, so the next call asks again. Even a request for 0 needs
  // it, which shows that the player can read the file at all.
  if (!origin_) origin_ = frameTime({});
  if (!origin_) return std::nullopt;
  if (seconds <= 0) return 0.0;
  char text[32];
  // Writes '.' in any locale, 12.346 as "12.35". No terminating zero is written, so the string is
  // built from the two pointers.
  auto written = std::to_chars(text, text + sizeof text, seconds, std::chars_format::fixed, 2);
  const auto time = frameTime({"-ss", std::string(text, written.ptr)});
  if (!time) return std::nullopt;
  return *time - *origin_;
}

std::optional<SeekProbe::Start> SeekProbe::keyframeAtOrBefore(double seconds) {
  const auto direct = landing(seconds);
  if (!direct || *direct <= seconds + kSameTime) return std::nullopt;
  // Landings grow with the asked time: find the last ask that lands in time.
  Start best{0, 0};
  double low = 0;
  double high = seconds;
  // `low` is an ask that lands in time, or the file's start, and `high` one that lands late.
  // Example: 10 seconds asked, seeks landing on the next keyframe, keyframes at 8 and 12: asking 5
  // lands on 8 and raises `low`, 7.5 does the same, 8.75 lands on 12 and lowers `high`.
  for (int probe = 0; probe < kMaxProbes && high - low > 0.25; ++probe) {
    const double middle = (low + high) / 2;
    const auto lands = landing(middle);
    // A failed run ends the search with the best start found so far, at worst the file's start.
    if (!lands) break;
    if (*lands <= seconds + kSameTime) {
      best = {middle, *lands};
      low = middle;
    } else {
      high = middle;
    }
  }
  return best;
}

std::string dumpAudioTrack(const std::string& player, const std::string& path,
                           const std::string& aid) {
  const char* tmp = std::getenv("TMPDIR");
  // A relative TMPDIR is ignored, since its meaning would depend on the current folder.
  const std::string folder = tmp && tmp[0] == '/' ? std::string(tmp) : std::string("/tmp");
  // The dump of a wrapper killed before its end (kill -9) is the size of
  // the track; the next dump removes it once its maker is gone.
  (void)removeLeftFiles(folder, kAudioDumpPrefix);
  std::string name =
      folder + "/" + std::string(kAudioDumpPrefix) + std::to_string(::getpid()) + "-XXXXXX";
  // Creates the file and writes the final name into `name`; the descriptor is not needed, as the
  // player opens the file by name.
  const int fd = ::mkstemp(name.data());
  if (fd < 0) return "";
  ::close(fd);
  std::vector<std::string> args{"-noconfig", "all",        "-really-quiet", "-vo",
                                "null",      "-dumpaudio", "-dumpfile",     name};
  if (!aid.empty()) args.insert(args.end(), {"-aid", aid});
  args.insert(args.end(), {"--", path});
  struct stat info {};
  // Only the presence of a result matters here, as the quiet player may print nothing. An empty
  // dump counts as failure, and the file is removed.
  if (!runPlayer(player, args) || ::stat(name.c_str(), &info) != 0 || info.st_size == 0) {
    ::unlink(name.c_str());
    return "";
  }
  return name;
}

bool decodeSoundWithPlayer(const std::string& player, const std::vector<std::string>& args,
                           const std::string& wav) {
  RelayOptions options;
  options.onStdout = [](std::string_view) {};
  options.onStderr = [](std::string_view) {};
  options.stdinFromNull = true;
  options.forwardSignals = true;
  // Unlike runPlayer, no timeout is set, because decoding takes as long as the sound requires.
  const auto run = runRelayed(player, args, options);
  struct stat info {};
  // A plain WAV header takes 44 bytes, so a file no longer than that holds no sound.
  return run && run->status == 0 && ::stat(wav.c_str(), &info) == 0 && info.st_size > 44;
}

}  // namespace velmora
