// Making the marked sources of SyncMarks.h: the picture is drawn by
// ffmpeg's filters (drawbox blocks switched on and off per frame by their
// `enable` expressions), the sound is written here sample by sample into a
// WAV file per track, so every beep starts on the exact sample of its mark.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <stdexcept>

#include "tests/support/MediaFixtures.h"
#include "tests/support/SyncLayout.h"
#include "tests/support/SyncMarks.h"
#include "tests/support/TestEnvironment.h"

namespace velmora::test::sync {
namespace {

namespace fs = std::filesystem;

// Bump when the picture, the sound or the schedule changes, so old caches
// are not reused.
constexpr const char* kRecipe = "sync1";

// With the gaps below, the marks fall at 0.3, 1.0, 2.0, 3.3, 4.9 s and so on, before makeSource
// moves them to whole frames.
constexpr double kFirstMark = 0.3;
// Three marks in a row are never spaced alike: a beep is told from its
// neighbours by the spacing of the beeps around it.
constexpr double kGaps[] = {0.7, 1.0, 1.3, 1.6};
// No mark is placed closer to the end than this, so its flash and its beep have room to finish
// inside the source.
constexpr double kLastMarkBeforeEnd = 0.4;
// At the tones of trackHertz, multiples of 500 Hz, this holds whole periods (40 at 1000 Hz), so a
// beep starts and stops at a zero of its sine.
constexpr double kBeepSeconds = 0.04;
constexpr double kBeepLevel = 0.5;
constexpr double kFlashSeconds = 0.08;

// Takes "25" as it stands and divides "30000/1001" into about 29.97.
double parseRate(const std::string& text) {
  const size_t slash = text.find('/');
  const double rate = slash == std::string::npos ? std::atof(text.c_str())
                                                 : std::atof(text.substr(0, slash).c_str()) /
                                                       std::atof(text.substr(slash + 1).c_str());
  // Written as a negation so that NaN, which "0/0" gives, is refused along with zero and negative
  // rates. Text without a number reads as 0 and ends here too.
  if (!(rate > 0)) throw std::runtime_error("not a frame rate: " + text);
  return rate;
}

std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6f", value);
  return text;
}

// ffmpeg's muxer for the common extensions.
std::string muxerFor(const SourceSpec& spec) {
  // A muxer named in the spec wins over the table, which makes it the way to use an extension the
  // table lacks.
  if (!spec.format.empty()) return spec.format;
  static const std::map<std::string, std::string> kMuxers = {
      {"mp4", "mp4"},  {"m4v", "mp4"},   {"mov", "mov"},     {"mkv", "matroska"}, {"webm", "webm"},
      {"avi", "avi"},  {"ts", "mpegts"}, {"m2ts", "mpegts"}, {"mts", "mpegts"},   {"mpg", "vob"},
      {"mpeg", "vob"}, {"vob", "vob"},   {"flv", "flv"},     {"3gp", "3gp"},      {"ogg", "ogg"},
      {"ogv", "ogg"},  {"asf", "asf"},   {"wmv", "asf"},     {"dv", "dv"},        {"nut", "nut"}};
  const auto found = kMuxers.find(spec.extension);
  if (found == kMuxers.end())
    throw std::runtime_error("SyncMarks: give the muxer (.format) for ." + spec.extension);
  return found->second;
}

// "drawbox" filling `box` of a `width` x `height` picture, on the frames for
// which `enable` holds (always when empty).
std::string drawBox(const layout::Box& box, int width, int height, const std::string& colour,
                    const std::string& enable = "") {
  // The edges are rounded, not the sizes, so boxes side by side meet without a gap or an overlap:
  // two boxes 0.3 wide on 32 pixels cover 0 to 10 and 10 to 19.
  const long left = std::lround(box.left * width), top = std::lround(box.top * height);
  const long right = std::lround((box.left + box.width) * width);
  const long bottom = std::lround((box.top + box.height) * height);
  // A width or height of 0 would mean the whole picture to drawbox.
  std::string filter = "drawbox=x=" + std::to_string(left) + ":y=" + std::to_string(top) +
                       ":w=" + std::to_string(std::max(1L, right - left)) +
                       ":h=" + std::to_string(std::max(1L, bottom - top)) + ":color=" + colour +
                       ":t=fill";
  // The quotes keep the commas of the expression from being read as separators between filters.
  if (!enable.empty()) filter += ":enable='" + enable + "'";
  return filter;
}

// True (non-zero) on the frames `n` of a flash.
std::string flashExpression(const Source& source) {
  // between() includes both ends, hence the - 1: a mark at frame 25 with two flash frames gives
  // between(n,25,26). The terms are added, so the sum is non-zero when one of them holds.
  std::string sum;
  for (const Mark& mark : source.marks)
    sum += (sum.empty() ? "" : "+") + std::string("between(n,") + std::to_string(mark.frame) + "," +
           std::to_string(mark.frame + source.flashFrames - 1) + ")";
  return sum.empty() ? "0" : sum;
}

// Code cell `i` is white on frame n: Gray bit 12 - i of n, then n's parity.
std::string codeCellExpression(int i) {
  // The bits of a Gray code add up to an odd number just when n is odd, so this cell makes the
  // count of white code cells even and a misread cell can be noticed.
  if (i == layout::kGrayBits) return "mod(n,2)";
  // Gray bit k is bit k of n xor bit k + 1, written here as the parity of two floors. For n = 6
  // the lowest bit is (6 + 3) mod 2 = 1, the next (3 + 1) mod 2 = 0, the third (1 + 0) mod 2 = 1:
  // code 101.
  const long bit = 1L << (layout::kGrayBits - 1 - i);
  return "mod(floor(n/" + std::to_string(bit) + ")+floor(n/" + std::to_string(2 * bit) + "),2)";
}

std::string pictureGraph(const Source& source) {
  const SourceSpec& spec = source.spec;
  const int w = spec.width, h = spec.height;
  const std::string size = std::to_string(w) + "x" + std::to_string(h);
  // Background and test pattern get the same rate and duration, so the overlay joins them frame by
  // frame.
  const std::string timing = ":r=" + spec.frameRate + ":d=" + number(spec.seconds);
  const layout::Box& motion = layout::kMotion;
  const long motionLeft = std::lround(motion.left * w), motionTop = std::lround(motion.top * h);
  // A rounded size of 0 would be no picture size for testsrc2, so both sides are kept at 2 pixels
  // or more.
  const long motionWidth = std::max(2L, std::lround(motion.width * w));
  const long motionHeight = std::max(2L, std::lround(motion.height * h));

  std::string graph = "color=c=" + std::string(layout::kGreyColour) + ":s=" + size + timing +
                      ",format=yuv420p[bg];testsrc2=s=" + std::to_string(motionWidth) + "x" +
                      std::to_string(motionHeight) + timing +
                      "[mv];[bg][mv]overlay=x=" + std::to_string(motionLeft) +
                      ":y=" + std::to_string(motionTop) + ":shortest=1";
  const std::string flash = flashExpression(source);
  // Later boxes paint over earlier ones: the dark box is there on all frames, and the white one
  // covers it during a flash.
  graph += "," + drawBox(layout::kFlash, w, h, layout::kDarkColour);
  graph += "," + drawBox(layout::kFlash, w, h, "white", flash);
  // The code area starts black, so a cell whose expression is 0 needs no drawing of its own.
  graph += "," + drawBox(layout::kCode, w, h, "black");
  for (int row = 0; row < layout::kRows; ++row)
    graph += "," + drawBox(layout::cell(0, row), w, h, "white");
  for (int i = 0; i < layout::kCodeCells; ++i)
    graph += "," + drawBox(layout::codeCell(i), w, h, "white", codeCellExpression(i));
  // This has to follow the boxes: select renumbers the frames it passes on, and the code and the
  // flashes count n from the full source. Of 100 frames, 7 goes (7 mod 5 is 2) and 35 goes (odd,
  // between 33 and 66), but 51 stays when it belongs to a flash, because that term keeps a frame
  // whatever the others say.
  if (spec.variableFrameRate) {
    const int third = source.frames / 3;
    graph += ",select='gt(" + flash + ",0)+not(eq(mod(n,5),2)+between(n," + std::to_string(third) +
             "," + std::to_string(2 * third) + ")*eq(mod(n,2),1))'";
  }
  // Runs on the finished picture, so a filter that changes the frame rate leaves the numbers drawn
  // in it as they were.
  if (!spec.videoFilter.empty()) graph += "," + spec.videoFilter;
  return graph + ",format=" + spec.pixelFormat + "[out0]";
}

// Lowest byte first, as WAV headers need: 0x1234 in two bytes becomes 34 12.
void putLittleEndian(std::string& bytes, uint32_t value, int size) {
  for (int i = 0; i < size; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xff);
}

// A mono 16-bit WAV file: silence, and a beep of `hertz` at every mark.
void writeBeeps(const std::string& path, const Source& source, double hertz) {
  const int rate = source.spec.sampleRate;
  const auto samples = static_cast<size_t>(std::llround(source.spec.seconds * rate));
  std::vector<int16_t> pcm(samples, 0);
  const auto beepLength = static_cast<size_t>(std::llround(kBeepSeconds * rate));
  for (const Mark& mark : source.marks) {
    // Taken from the time of the mark's frame, not from the unrounded schedule, so flash and beep
    // share one instant: frame 25 at 25 fps is sample 48000 at 48 kHz.
    const auto first = static_cast<size_t>(std::llround(mark.seconds * rate));
    // The second condition cuts off a beep that would run past the end of the buffer.
    for (size_t i = 0; i < beepLength && first + i < samples; ++i)
      pcm[first + i] = static_cast<int16_t>(
          std::lround(kBeepLevel * 32767 * std::sin(2 * M_PI * hertz * i / rate)));
  }
  const auto dataBytes = static_cast<uint32_t>(samples * 2);
  std::string wav = "RIFF";
  // The RIFF size leaves out its own field and the four bytes before it, so it is the 44 header
  // bytes less 8, plus the data. Four seconds at 48 kHz are 384000 data bytes and give 384036.
  putLittleEndian(wav, 36 + dataBytes, 4);
  wav += "WAVEfmt ";
  putLittleEndian(wav, 16, 4);
  putLittleEndian(wav, 1, 2);  // PCM
  putLittleEndian(wav, 1, 2);  // mono
  putLittleEndian(wav, rate, 4);
  putLittleEndian(wav, rate * 2, 4);
  putLittleEndian(wav, 2, 2);
  putLittleEndian(wav, 16, 2);
  wav += "data";
  putLittleEndian(wav, dataBytes, 4);
  // The samples are copied as they lie in memory, which matches the WAV byte order on a
  // little-endian host.
  wav.append(reinterpret_cast<const char*>(pcm.data()), dataBytes);
  writeFile(path, wav);
}

// The table is indexed by the channel count, which is why entry 0 is an empty filler. Counts
// outside it use ffmpeg's form by number, such as "9c".
std::string channelLayout(int channels) {
  static const char* const kLayouts[] = {"",    "mono", "stereo", "2.1", "quad",
                                         "5.0", "5.1",  "6.1",    "7.1"};
  if (channels >= 1 && channels <= 8) return kLayouts[channels];
  return std::to_string(channels) + "c";
}

// The mono track `track` (input track + 1) spread to every channel.
std::string spreadTrack(int track, int channels) {
  // Input 0 is the picture, so track 0 is input 1. For stereo the result is
  // [1:a]pan=stereo|c0=c0|c1=c0[a0].
  std::string pan = "[" + std::to_string(track + 1) + ":a]pan=" + channelLayout(channels);
  for (int c = 0; c < channels; ++c) pan += "|c" + std::to_string(c) + "=c0";
  return pan + "[a" + std::to_string(track) + "]";
}

// The order of the arguments matters, because ffmpeg applies options to the file that follows
// them: all inputs come first, then the maps and output options, and the output path last.
std::vector<std::string> ffmpegCommand(const Source& source, const std::string& out,
                                       const std::vector<std::string>& wavs) {
  const SourceSpec& spec = source.spec;
  std::vector<std::string> argv = {
      "ffmpeg", "-hide_banner", "-nostdin", "-loglevel", "error",
      "-y",     "-f",           "lavfi",    "-i",        pictureGraph(source)};
  for (const std::string& wav : wavs) argv.insert(argv.end(), {"-i", wav});
  std::string spread;
  for (int t = 0; t < spec.audioTracks; ++t)
    spread += (t ? ";" : "") + spreadTrack(t, spec.channels);
  // Without sound tracks there is no graph to pass, and ffmpeg would refuse an empty one.
  if (!spread.empty()) argv.insert(argv.end(), {"-filter_complex", spread});
  argv.insert(argv.end(), {"-map", "0:v"});
  for (int t = 0; t < spec.audioTracks; ++t)
    argv.insert(argv.end(), {"-map", "[a" + std::to_string(t) + "]"});
  if (spec.variableFrameRate) argv.insert(argv.end(), {"-fps_mode", "vfr"});
  argv.insert(argv.end(), spec.output.begin(), spec.output.end());
  argv.insert(argv.end(), {"-f", muxerFor(spec), out});
  return argv;
}

// A name for the source file that changes with every field of its SourceSpec.
std::string cacheName(const SourceSpec& spec) {
  // A field added to SourceSpec must be added here as well, or sources that differ in it would
  // share one cached file.
  std::string text =
      std::string(kRecipe) + "|" + number(spec.seconds) + "|" + std::to_string(spec.width) + "x" +
      std::to_string(spec.height) + "|" + spec.frameRate + "|" + spec.pixelFormat + "|" +
      std::to_string(spec.audioTracks) + "|" + std::to_string(spec.sampleRate) + "|" +
      std::to_string(spec.channels) + "|" + spec.extension + "|" + spec.format + "|" +
      spec.videoFilter + "|" + (spec.variableFrameRate ? "vfr" : "cfr");
  for (const std::string& option : spec.output) text += "|" + option;
  uint64_t hash = 1469598103934665603ULL;  // FNV-1a
  for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ULL;
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  return std::string("sync-") + hex + "." + spec.extension;
}

}  // namespace

// Report::heardTrack accepts tones within 100 Hz of these, so the tracks must stay well over 200
// Hz apart.
double trackHertz(int track) { return 1000.0 + 500.0 * track; }

// Frames, flash length and marks are worked out anew on each call; the cache holds just the media
// file. Both follow from the same spec, so they agree.
Source makeSource(const SourceSpec& spec) {
  if (spec.width < 32 || spec.height < 32)
    throw std::runtime_error("SyncMarks: a marked picture needs at least 32x32");
  Source source;
  source.spec = spec;
  source.fps = parseRate(spec.frameRate);
  // The small subtraction keeps rounding noise from adding a frame: 4 s at 25 fps stays 100, while
  // 4 s at 30000/1001 is 119.88 and becomes 120.
  source.frames = static_cast<int>(std::ceil(spec.seconds * source.fps - 1e-6));
  if (source.frames > layout::kMaxFrames)
    throw std::runtime_error("SyncMarks: at most " + std::to_string(layout::kMaxFrames) +
                             " frames can be numbered");
  // At 10 fps the flash time rounds to one frame and is raised to two; at 50 fps it is four.
  source.flashFrames = std::max(2, static_cast<int>(std::lround(kFlashSeconds * source.fps)));
  double at = kFirstMark;
  // For 4 s this gives four marks, the last near 3.3 s, since 4.9 s is past the end. The 1e-9
  // forgives the error that the repeated additions build up.
  for (int i = 0; at + kLastMarkBeforeEnd <= spec.seconds + 1e-9; at += kGaps[i++ % 4]) {
    // A flash can begin only on a frame, so the mark moves to the nearest one and its time is read
    // back from that: 0.3 s at 30000/1001 is frame 9, or 0.3003 s.
    const int frame = static_cast<int>(std::lround(at * source.fps));
    source.marks.push_back({frame, frame / source.fps});
  }
  // The callback reads `source` by reference, so spec, flash length and marks have to be filled in
  // before this call.
  source.path = media::cachedFixture(cacheName(spec), [&](const std::string& out) {
    std::vector<std::string> wavs;
    for (int t = 0; t < spec.audioTracks; ++t) {
      wavs.push_back(out + ".track" + std::to_string(t) + ".wav");
      writeBeeps(wavs.back(), source, trackHertz(t));
    }
    const auto cleanUp = [&] {
      // The error code overload of remove does not throw on a failed deletion, so ffmpeg's own
      // exception still reaches the caller from the catch block below.
      std::error_code ignored;
      for (const std::string& wav : wavs) fs::remove(wav, ignored);
      fs::remove(out + ".log", ignored);
    };
    try {
      media::runFixtureTool(ffmpegCommand(source, out, wavs), out + ".log");
    } catch (...) {
      cleanUp();
      throw;
    }
    cleanUp();
  });
  return source;
}

}  // namespace velmora::test::sync
