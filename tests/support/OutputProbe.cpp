/*
 * Runs ffprobe, ffmpeg and mplayer through the shell and turns what they print into values a test
 * can compare. The functions that take a path quote it with shellWord, collect the command's whole
 * standard output with commandOutput, and then parse that text or cut it into pictures. Exit
 * statuses are not looked at, so a tool that fails shows up as empty or partial results. Nothing
 * is kept between calls.
 */
#include "tests/support/OutputProbe.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "core/ScriptDialect.h"
#include "core/Text.h"

namespace velmora::test {
namespace {

std::string shellWord(const std::string& text) { return ScriptDialect::posix().quote(text); }

// Appends by byte count, because raw grey pictures hold zero bytes that would end a C string. A
// pipe that cannot be opened gives the same empty result as a command that prints nothing.
std::string commandOutput(const std::string& command) {
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[65536];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, got);
    ::pclose(pipe);
  }
  return out;
}

// Keeps an unknown length ("N/A") apart from a length of 0.
std::optional<double> seconds(const std::string& value) {
  if (value.empty() || value == "N/A") return std::nullopt;
  return std::atof(value.c_str());
}

// "time=00:00:03.08" of ffmpeg's last progress report.
double lastProgressTime(const std::string& log) {
  const size_t at = log.rfind("time=");
  if (at == std::string::npos) return 0;
  int h = 0, m = 0;
  double s = 0;
  // The 5 skips "time=" itself. "00:01:03.08" gives 0 * 3600 + 1 * 60 + 3.08 = 63.08, while "N/A"
  // fills no field and gives 0.
  if (std::sscanf(log.c_str() + at + 5, "%d:%d:%lf", &h, &m, &s) != 3) return 0;
  return h * 3600 + m * 60 + s;
}

}  // namespace

// The pointer leads into this Probe's own vector: it is valid only while the Probe lives and
// `streams` is not changed.
const ProbedStream* Probe::first(const std::string& type) const {
  for (const auto& stream : streams)
    if (stream.type == type) return &stream;
  return nullptr;
}

int Probe::count(const std::string& type) const {
  int n = 0;
  for (const auto& stream : streams) n += stream.type == type;
  return n;
}

Probe probe(const std::string& path) {
  const std::string text = commandOutput(
      "ffprobe -v error -show_entries "
      "stream=codec_type,codec_name,codec_tag_string,width,height,duration,bit_rate"
      ":format=duration -of default " +
      shellWord(path) + " 2>/dev/null");
  Probe result;
  // Never cleared again: from [FORMAT] on, "duration" means the whole file's and must not
  // overwrite that of the last stream.
  bool inFormat = false;
  for (const std::string& raw : split(text, '\n')) {
    const std::string line = trim(raw);
    if (line == "[STREAM]") result.streams.emplace_back();
    if (line == "[FORMAT]") inFormat = true;
    const size_t eq = line.find('=');
    // Section marks such as [STREAM] and [/STREAM] hold no "=" and end here.
    if (eq == std::string::npos) continue;
    const std::string key = line.substr(0, eq);
    const std::string value = line.substr(eq + 1);
    if (inFormat) {
      if (key == "duration") result.formatSeconds = seconds(value);
      continue;
    }
    // Without a [STREAM] line there is no stream to fill, and back() on an empty vector is
    // undefined.
    if (result.streams.empty()) continue;
    ProbedStream& s = result.streams.back();
    if (key == "codec_type") s.type = value;
    if (key == "codec_name") s.codec = value;
    if (key == "codec_tag_string") s.tag = value;
    if (key == "width") s.width = std::atoi(value.c_str());
    if (key == "height") s.height = std::atoi(value.c_str());
    if (key == "duration") s.headerSeconds = seconds(value);
    // A bit rate of "N/A" becomes 0 here, unlike the durations, which stay empty.
    if (key == "bit_rate") s.bitRate = std::atoll(value.c_str());
  }
  return result;
}

Decoded decodeStream(const std::string& path, const std::string& stream) {
  // "repeat" stops ffmpeg from folding equal messages into one "repeated" line, so each complaint
  // counts. The log goes to standard error, hence the 2>&1; the decoded data itself goes to the
  // null muxer.
  const std::string log =
      commandOutput("ffmpeg -nostdin -hide_banner -loglevel repeat+info -i " + shellWord(path) +
                    " -map 0:" + stream + ":0 -f null - 2>&1");
  Decoded decoded;
  decoded.seconds = lastProgressTime(log);
  // ffmpeg ends its progress reports with a carriage return, so without the replacement a
  // complaint would share its line with the progress text before it.
  for (const std::string& line : split(replaceAll(log, "\r", "\n"), '\n'))
    if (line.find("Header missing") != std::string::npos ||
        line.find("non monotonically increasing") != std::string::npos ||
        line.find("Invalid data") != std::string::npos)
      decoded.complaints.push_back(line);
  return decoded;
}

std::string playerIdentifies(const std::string& path, const std::string& name) {
  const std::string text = commandOutput(
      "mplayer -noconfig all -really-quiet -identify -frames 0 -vo null -ao null -- " +
      shellWord(path) + " 2>/dev/null");
  std::string value;
  // The "=" belongs to the match, so a longer name that merely begins with `name` is not taken.
  // Later matches overwrite earlier ones.
  for (const std::string& line : split(text, '\n'))
    if (startsWith(line, name + "=")) value = trim(line.substr(name.size() + 1));
  return value;
}

std::vector<std::string> greyPictures(const std::string& path, int width, int height) {
  const std::string raw = commandOutput("ffmpeg -nostdin -v error -i " + shellWord(path) +
                                        " -map 0:v:0 -vf setpts=PTS-STARTPTS -f rawvideo "
                                        "-pix_fmt gray - 2>/dev/null");
  const size_t size = static_cast<size_t>(width) * static_cast<size_t>(height);
  std::vector<std::string> pictures;
  // A size of 0 would never advance `at`, so it yields no pictures. An incomplete picture at the
  // end is dropped: at 320x240 a picture is 76800 bytes, and 200000 bytes give two pictures.
  for (size_t at = 0; size > 0 && at + size <= raw.size(); at += size)
    pictures.push_back(raw.substr(at, size));
  return pictures;
}

std::string greyPictureAt(const std::string& path, double seconds, int width, int height) {
  std::ostringstream at;
  at << seconds;
  // Placed before -i, -ss seeks in the input instead of decoding and discarding everything up to
  // that time.
  const std::string raw =
      commandOutput("ffmpeg -nostdin -v error -ss " + at.str() + " -i " + shellWord(path) +
                    " -map 0:v:0 -frames:v 1 -f rawvideo -pix_fmt gray - 2>/dev/null");
  const size_t size = static_cast<size_t>(width) * static_cast<size_t>(height);
  // Empty when no whole picture came, for example for a time past the end.
  return raw.size() >= size ? raw.substr(0, size) : "";
}

}  // namespace velmora::test
