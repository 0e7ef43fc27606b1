// The measurement of SyncMarks.h: the output decoded by ffmpeg (pictures
// with their times from its showinfo filter, sound with its frames' times
// from ashowinfo), read by SyncPictures/SyncSound, paired by SyncPairing,
// and the report.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>

#include "core/Text.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/SyncMarks.h"
#include "tests/support/SyncReading.h"
#include "tests/support/TestEnvironment.h"

namespace velmora::test::sync {
namespace {

using reading::DecodedPicture;
using reading::DecodedSound;
using reading::kSide;

// The value after `key` in a showinfo line ("pts_time:1.24 ").
std::optional<double> field(const std::string& line, const std::string& key) {
  // The space in front makes the key match at the start of a word, so "rate:" is not found inside
  // a longer name.
  const size_t at = line.find(" " + key);
  if (at == std::string::npos) return std::nullopt;
  const char* value = line.c_str() + at + 1 + key.size();
  while (*value == ' ') ++value;
  char* end = nullptr;
  const double number = std::strtod(value, &end);
  // Nothing was converted, as with "NOPTS" for a frame without a time; the callers then put in a
  // value of their own.
  if (end == value) return std::nullopt;
  return number;
}

// ffmpeg names the filters of a graph "Parsed_showinfo_0" and the like. Asking for pts_time as
// well leaves the lines about single frames and drops the filter's other messages. The "Parsed_"
// prefix keeps showinfo and ashowinfo apart.
std::vector<std::string> filterLines(const std::string& log, const std::string& filter) {
  std::vector<std::string> lines;
  for (const std::string& line : split(log, '\n'))
    if (line.find("Parsed_" + filter + "_") != std::string::npos &&
        line.find(" pts_time:") != std::string::npos)
      lines.push_back(line);
  return lines;
}

// Runs ffmpeg on `input` with `options`, its output in `dir`/`name`; the
// bytes written and the log (its info lines).
std::pair<std::string, std::string> decode(const std::string& input,
                                           const std::vector<std::string>& options,
                                           const std::string& dir, const std::string& name) {
  // The info level is needed because showinfo and ashowinfo write their lines at it; -nostats
  // keeps the progress display out of the log.
  std::vector<std::string> argv = {"ffmpeg",    "-hide_banner", "-nostdin", "-nostats",
                                   "-loglevel", "info",         "-i",       input};
  argv.insert(argv.end(), options.begin(), options.end());
  argv.insert(argv.end(), {"-y", dir + "/" + name});
  const std::string logPath = dir + "/" + name + ".log";
  try {
    media::runFixtureTool(argv, logPath);
  } catch (const std::runtime_error&) {
    const std::string log = readFile(logPath);
    // The cause of a failure tends to stand at the end of the log, so the last 600 characters are
    // kept, or all of a shorter log.
    throw std::runtime_error("ffmpeg could not decode it: " +
                             log.substr(log.size() > 600 ? log.size() - 600 : 0));
  }
  return {readFile(dir + "/" + name), readFile(logPath)};
}

std::vector<DecodedPicture> decodePictures(const std::string& output, const std::string& dir) {
  // The gray format has one byte per pixel, so a picture is exactly kSide * kSide bytes and the
  // raw stream can be cut by position. Area scaling averages the pixels that fall into one.
  const std::string scale = "showinfo,scale=" + std::to_string(kSide) + ":" +
                            std::to_string(kSide) + ":flags=area,format=gray";
  // Passthrough stops ffmpeg from repeating or dropping pictures to even out the rate. Without it
  // the log lines and the pictures written would no longer match one to one.
  const auto [bytes, log] =
      decode(output, {"-map", "0:v:0", "-vf", scale, "-fps_mode", "passthrough", "-f", "rawvideo"},
             dir, "pictures.grey");
  const std::vector<std::string> lines = filterLines(log, "showinfo");
  const size_t size = static_cast<size_t>(kSide) * kSide;
  std::vector<DecodedPicture> pictures;
  // Line i describes picture i. The loop ends at the shorter of the two, so a cut-off last picture
  // is left out.
  for (size_t i = 0; i < lines.size() && (i + 1) * size <= bytes.size(); ++i) {
    const auto seconds = field(lines[i], "pts_time:");
    // A picture without a time takes that of the one before it, or 0 when it is the first.
    const double previous = pictures.empty() ? 0 : pictures.back().seconds;
    pictures.push_back({seconds.value_or(previous), bytes.substr(i * size, size)});
  }
  return pictures;
}

// No resampling is asked for, and mixing to mono keeps the number of samples per channel, so the
// nb_samples that ashowinfo logs still count positions in the mono data.
DecodedSound decodeSound(const std::string& output, int track, const std::string& dir) {
  const auto [bytes, log] = decode(output,
                                   {"-map", "0:a:" + std::to_string(track), "-af", "ashowinfo",
                                    "-ac", "1", "-c:a", "pcm_s16le", "-f", "s16le"},
                                   dir, "sound.s16");
  DecodedSound sound;
  sound.samples.resize(bytes.size() / 2);
  // The low byte comes first. Both go through unsigned char, or a low byte of 0x80 and above would
  // be sign-extended over the high one.
  for (size_t i = 0; i < sound.samples.size(); ++i)
    sound.samples[i] = static_cast<int16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                            static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
  // The index in `samples` where the next frame begins, the running sum of nb_samples so far.
  size_t first = 0;
  for (const std::string& line : filterLines(log, "ashowinfo")) {
    // Where this frame would start if it followed the last without a gap, used when it has no time
    // of its own. After a frame at 1 s with 1024 samples at 48 kHz that is 1.0213 s. The rate is
    // checked because it is the divisor.
    const double previousEnd =
        sound.frames.empty() || sound.rate <= 0
            ? 0
            : sound.frames.back().seconds +
                  static_cast<double>(first - sound.frames.back().first) / sound.rate;
    if (sound.rate <= 0) sound.rate = static_cast<int>(field(line, "rate:").value_or(0));
    // The frame is stored before `first` moves on, so it holds its own start and not its end.
    sound.frames.push_back({first, field(line, "pts_time:").value_or(previousEnd)});
    first += static_cast<size_t>(field(line, "nb_samples:").value_or(0));
  }
  return sound;
}

// A missing value prints as "-". With `sign`, 0.04 becomes "+0.040 s", which shows the direction
// of an offset.
std::string seconds(std::optional<double> value, bool sign = false) {
  if (!value) return "-";
  char text[32];
  std::snprintf(text, sizeof text, sign ? "%+.3f s" : "%.3f s", *value);
  return text;
}

// Takes a copy because sorting reorders it. For an even count this is the upper of the two middle
// values, so the result is a value that was measured.
std::optional<double> median(std::vector<double> values) {
  if (values.empty()) return std::nullopt;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

// A flash at 1.00 s with its beep at 1.04 s gives +0.04. With either one missing there is no
// offset, which is not the same as an offset of 0.
std::optional<double> FoundMark::offset() const {
  if (!video || !audio) return std::nullopt;
  return *audio - *video;
}

namespace {

// The pointers lead into report.marks, so they hold as long as the report lives and its marks are
// not changed.
std::vector<const FoundMark*> pairedExpected(const Report& report) {
  std::vector<const FoundMark*> paired;
  for (const FoundMark& mark : report.marks)
    if (mark.expected && mark.offset()) paired.push_back(&mark);
  return paired;
}

}  // namespace

// Start, middle and end are picked by position, so they depend on the marks standing in source
// order. With one paired mark all three are the same.
std::optional<double> Report::startOffset() const {
  const auto paired = pairedExpected(*this);
  if (paired.empty()) return std::nullopt;
  return paired.front()->offset();
}

std::optional<double> Report::endOffset() const {
  const auto paired = pairedExpected(*this);
  if (paired.empty()) return std::nullopt;
  return paired.back()->offset();
}

std::optional<double> Report::middleOffset() const {
  const auto paired = pairedExpected(*this);
  if (paired.empty()) return std::nullopt;
  // The middle of the expected marks, in the order of the source.
  return paired[paired.size() / 2]->offset();
}

// Counts marks that were asked for whether or not they were found; pairedMarks can be lower, and
// the difference is what is missing.
int Report::expectedMarks() const {
  return static_cast<int>(
      std::count_if(marks.begin(), marks.end(), [](const FoundMark& m) { return m.expected; }));
}

int Report::pairedMarks() const { return static_cast<int>(pairedExpected(*this).size()); }

// The sign is dropped, so -0.05 outweighs +0.04. A mark outside the part counts too when both its
// times were found.
double Report::worstOffset() const {
  double worst = 0;
  for (const FoundMark& mark : marks)
    if (mark.offset()) worst = std::max(worst, std::abs(*mark.offset()));
  return worst;
}

std::optional<int> Report::firstSourceFrame() const {
  for (const Picture& picture : pictures)
    if (picture.sourceFrame >= 0) return picture.sourceFrame;
  return std::nullopt;
}

// This is a time in the source, not in the output: a cut whose first readable picture shows frame
// 25 of a 25 fps source gives 1.0.
std::optional<double> Report::firstPictureSeconds(const Source& source) const {
  const auto frame = firstSourceFrame();
  if (!frame) return std::nullopt;
  return source.frameSeconds(*frame);
}

std::optional<int> Report::lastSourceFrame() const {
  for (auto p = pictures.rbegin(); p != pictures.rend(); ++p)
    if (p->sourceFrame >= 0) return p->sourceFrame;
  return std::nullopt;
}

int Report::unreadablePictures() const {
  return static_cast<int>(std::count_if(pictures.begin(), pictures.end(),
                                        [](const Picture& p) { return p.sourceFrame < 0; }));
}

namespace {

// Calls `step(previous, next)` for each two readable pictures in a row.
template <typename Step>
int countSteps(const std::vector<Picture>& pictures, Step step) {
  // Frame numbers start at 0, so -1 can stand for no readable picture yet.
  int count = 0, previous = -1;
  for (const Picture& picture : pictures) {
    // An unreadable picture leaves `previous` alone, so the step is taken across it: 10,
    // unreadable, 12 is one step from 10 to 12.
    if (picture.sourceFrame < 0) continue;
    if (previous >= 0) count += step(previous, picture.sourceFrame);
    previous = picture.sourceFrame;
  }
  return count;
}

}  // namespace

int Report::repeatedPictures() const {
  return countSteps(pictures, [](int previous, int next) { return next == previous; });
}

// From 10 to 13 two frames are missing. A repeat or a step back would come out negative and counts
// as 0, so it cannot cancel real gaps.
int Report::skippedFrames() const {
  return countSteps(pictures,
                    [](int previous, int next) { return std::max(0, next - previous - 1); });
}

int Report::backwardSteps() const {
  return countSteps(pictures, [](int previous, int next) { return next < previous; });
}

// The median keeps one badly read beep from shifting the tone, as an average would.
std::optional<double> Report::beepHertz() const {
  std::vector<double> tones;
  for (const FoundMark& mark : marks)
    if (mark.hertz && *mark.hertz > 0) tones.push_back(*mark.hertz);
  return median(tones);
}

// The margin is 100 Hz and the tones are 500 Hz apart, so at most one track fits: 1560 Hz is track
// 1, 1300 Hz is none. Without a tone the loop does not run and the answer is -1.
int Report::heardTrack() const {
  const auto hertz = beepHertz();
  for (int track = 0; hertz && track < 8; ++track)
    if (std::abs(*hertz - trackHertz(track)) < 0.1 * trackHertz(0)) return track;
  return -1;
}

// Also works on a report with a problem and nothing measured: missing times print as "-" and
// missing source frames as -1.
std::string Report::describe() const {
  std::ostringstream out;
  out << output << ":\n";
  if (!problem.empty()) out << "  " << problem << "\n";
  out << "  offsets (sound - picture): start " << seconds(startOffset(), true) << ", middle "
      << seconds(middleOffset(), true) << ", end " << seconds(endOffset(), true) << "; "
      << pairedMarks() << " of " << expectedMarks() << " expected marks found in both streams\n";
  for (const FoundMark& mark : marks)
    out << "  mark " << mark.mark << (mark.expected ? "" : " (outside the part)") << ": flash "
        << seconds(mark.video) << ", beep " << seconds(mark.audio) << ", offset "
        << seconds(mark.offset(), true) << "\n";
  for (double stray : strayBeeps) out << "  a beep at " << seconds(stray) << " fits no mark\n";
  out << "  " << pictures.size() << " pictures";
  if (!pictures.empty())
    out << " from " << seconds(pictures.front().seconds) << " to "
        << seconds(pictures.back().seconds);
  out << ", source frames " << firstSourceFrame().value_or(-1) << " to "
      << lastSourceFrame().value_or(-1) << ", " << unreadablePictures() << " unreadable, "
      << repeatedPictures() << " repeated, " << skippedFrames() << " skipped, " << backwardSteps()
      << " steps back, turned " << orientation << " degrees";
  if (const auto hertz = beepHertz()) out << ", beeps at " << std::lround(*hertz) << " Hz";
  out << "\n";
  return out.str();
}

namespace {

// With VELMORA_SYNC_RECORD set to a file, every measurement adds a line to
// it: the test, the output's name, the offsets at the start, middle and end
// (a table of the offsets of every row, before and after a change).
void record(const Report& report) {
  const char* file = std::getenv("VELMORA_SYNC_RECORD");
  if (!file || !*file) return;
  // Null when no test is running, and the line then has "-" for the test.
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::ostringstream line;
  line << (test ? std::string(test->test_suite_name()) + "." + test->name() : std::string("-"))
       << "\t" << std::filesystem::path(report.output).filename().string() << "\t"
       << seconds(report.startOffset(), true) << "\t" << seconds(report.middleOffset(), true)
       << "\t" << seconds(report.endOffset(), true) << "\n";
  // One write of the whole line: rows that run at once do not mix their lines.
  if (FILE* out = std::fopen(file, "a")) {
    std::fputs(line.str().c_str(), out);
    std::fclose(out);
  }
}

}  // namespace

// A failed decoding or reading does not throw from here but ends up in Report::problem, so the
// caller must look at that before trusting the figures.
Report measure(const std::string& output, const Source& source, const Part& part, int audioTrack) {
  Report report;
  report.output = output;
  const std::string dir = makeTempDir("sync-measure");
  try {
    report.pictures = reading::readPictures(decodePictures(output, dir), report.orientation);
    if (report.pictures.empty()) report.problem = "no picture decoded";
    std::vector<reading::Beep> beeps;
    // A source made without sound is not searched for beeps, since asking ffmpeg for an audio
    // stream that is not there would fail the whole measurement.
    if (source.spec.audioTracks > 0)
      beeps = reading::findBeeps(decodeSound(output, audioTrack, dir));
    reading::Pairing pairing = reading::pairMarks(source, report.pictures, beeps, part);
    report.marks = std::move(pairing.marks);
    report.strayBeeps = std::move(pairing.strayBeeps);
  } catch (const std::exception& error) {
    // What was read before the failure stays in the report, such as the pictures when the sound
    // cannot be decoded.
    report.problem = error.what();
  }
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
  // Done on failure as well, so such a row appears in the table with "-" in place of its offsets.
  record(report);
  return report;
}

Report expectInSync(const std::string& output, const Source& source, double tolerance,
                    const Part& part, int audioTrack, std::source_location caller) {
  const Report report = measure(output, source, part, audioTrack);
  // Faults are gathered instead of stopping at the first, so one run shows all the marks that are
  // wrong.
  std::vector<std::string> faults;
  if (!report.problem.empty()) faults.push_back(report.problem);
  // Without this a part that holds no mark would pass with nothing checked. It is left out when
  // there is a problem, which explains the lack of marks by itself.
  if (report.problem.empty() && report.expectedMarks() == 0)
    faults.push_back("no mark of the source falls in the part: make the source longer");
  for (const FoundMark& mark : report.marks) {
    if (!mark.expected) continue;
    const std::string name = "mark " + std::to_string(mark.mark) + " (source " +
                             seconds(source.marks[mark.mark].seconds) + ")";
    if (!mark.video) faults.push_back(name + ": no flash in the picture");
    if (!mark.audio) faults.push_back(name + ": no beep in the sound");
    // Early and late sound are treated alike, and an offset equal to the tolerance passes: with
    // 0.08, -0.09 is a fault.
    if (mark.offset() && std::abs(*mark.offset()) > tolerance)
      faults.push_back(name + ": sound " + seconds(mark.offset(), true) + " from the picture");
  }
  if (!faults.empty()) {
    std::string message = "not in sync within " + seconds(tolerance) + ":\n";
    for (const std::string& fault : faults) message += "  " + fault + "\n";
    // This failure is not fatal, so the test goes on and still gets the report. The location is a
    // default argument, filled in where expectInSync is called, and so points at the test's own
    // line.
    ADD_FAILURE_AT(caller.file_name(), static_cast<int>(caller.line()))
        << message << report.describe();
  }
  return report;
}

}  // namespace velmora::test::sync
