/*
 * Writes measured facts as text lines and reads such lines back into the same record. Both
 * directions share the key names and number formats, so a change to one side needs the same change
 * to the other. Order matters for the two nested records: "asked_start" opens the first-picture
 * record and "decoded_frames" the copied-video one, and their other lines count only after that.
 * The facts read back are then merged into the check step's own measurements.
 */
#include "core/MeasureLines.h"

#include <charconv>
#include <cmath>

#include "core/Text.h"

namespace velmora {
namespace {

// to_chars writes "." whatever the locale, which number() needs to read the value back; 0.04 with
// 5 decimals gives "0.04000".
std::string fixed(double value, int decimals) {
  char buffer[48];
  auto written =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  return std::string(buffer, written.ptr);
}

std::optional<double> number(std::string_view text) {
  double value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be a number, so "" and "12x" are refused. from_chars also accepts "inf"
  // and "nan", which the last test turns away.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

std::optional<uint64_t> count(std::string_view text) {
  const auto value = parseWholeNumber(text);
  // A negative count would wrap to a huge value in the cast to uint64_t.
  if (!value || *value < 0) return std::nullopt;
  return static_cast<uint64_t>(*value);
}

// One line's text, its control characters made spaces, so it stays one.
std::string oneLine(std::string text) {
  // The cast keeps UTF-8 text whole: where char is signed, bytes from 0x80 up are negative and
  // would be replaced too.
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  return text;
}

void addLine(std::string& out, const char* name, const std::string& value) {
  out += std::string(name) + "=" + value + "\n";
}

// "SECONDS SIMILARITY" or "SECONDS plain".
std::optional<SourcePictureScore> readScore(std::string_view text) {
  // "12.480 0.9731" gives second 12.48 with similarity 0.9731; "12.480 plain" gives a score
  // without a similarity. If either half is unreadable the whole score is dropped.
  const size_t space = text.find(' ');
  if (space == std::string_view::npos) return std::nullopt;
  const auto at = number(text.substr(0, space));
  const std::string_view rest = text.substr(space + 1);
  if (!at) return std::nullopt;
  if (rest == "plain") return SourcePictureScore{*at, std::nullopt};
  const auto similar = number(rest);
  if (!similar) return std::nullopt;
  return SourcePictureScore{*at, similar};
}

// The caller must have checked that f.firstPicture is set, as it is dereferenced untested. An
// unreadable number leaves the field as it was, and scores are kept in line order.
void readPictureLine(std::string_view key, std::string_view value, MeasuredFacts& f) {
  FirstPictureFacts& p = *f.firstPicture;
  if (key == "first_picture_plain") {
    p.outputPlain = value == "1";
  } else if (key == "frame_seconds") {
    if (auto v = number(value)) p.frameSeconds = *v;
  } else if (key == "source_picture") {
    if (auto score = readScore(value)) p.scores.push_back(*score);
  }
}

// Needs f.copiedVideo set, in the same way as readPictureLine needs its record.
void readDecodeLine(std::string_view key, std::string_view value, MeasuredFacts& f) {
  OutputMeasure::Decoded& d = *f.copiedVideo;
  if (key == "decode_errors") {
    if (auto v = count(value)) d.errors = *v;
  } else if (key == "first_decode_error") {
    d.firstError = std::string(value);
  }
}

}  // namespace

std::string formatMeasureLines(const MeasuredFacts& f) {
  std::string out;
  if (f.videoSeconds) addLine(out, "video_seconds", fixed(*f.videoSeconds, 3));
  if (f.audioSeconds) addLine(out, "audio_seconds", fixed(*f.audioSeconds, 3));
  if (f.videoFrames) addLine(out, "video_frames", std::to_string(*f.videoFrames));
  if (f.firstPicture) {
    const FirstPictureFacts& p = *f.firstPicture;
    // Has to be the first line of this group, because the parser creates the record on it.
    addLine(out, "asked_start", fixed(p.askedStart, 3));
    // Five decimals, since a frame is short: at 23.976 fps it lasts 0.04171 s, which three
    // decimals would make 0.042.
    addLine(out, "frame_seconds", fixed(p.frameSeconds, 5));
    addLine(out, "first_picture_plain", p.outputPlain ? "1" : "0");
    for (const SourcePictureScore& s : p.scores)
      addLine(out, "source_picture",
              fixed(s.seconds, 3) + " " + (s.similarity ? fixed(*s.similarity, 4) : "plain"));
  }
  // A newline left in this free text would start a new line, which the parser could take for
  // another fact.
  if (!f.pictureProblem.empty()) addLine(out, "picture_problem", oneLine(f.pictureProblem));
  if (f.copiedVideo) {
    // Comes before the error lines, which the parser ignores until this one has opened the record.
    addLine(out, "decoded_frames", std::to_string(f.copiedVideo->frames));
    addLine(out, "decode_errors", std::to_string(f.copiedVideo->errors));
    if (!f.copiedVideo->firstError.empty())
      addLine(out, "first_decode_error", oneLine(f.copiedVideo->firstError));
  }
  if (!f.notMeasured.empty()) addLine(out, "not_measured", oneLine(f.notMeasured));
  return out;
}

MeasuredFacts parseMeasureLines(std::string_view text) {
  MeasuredFacts f;
  for (const std::string& line : split(text, '\n')) {
    // Only the first "=" separates, so a value may hold more of them: "not_measured=a=b" gives
    // "a=b".
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string_view key = std::string_view(line).substr(0, eq);
    const std::string_view value = std::string_view(line).substr(eq + 1);
    if (key == "video_seconds") {
      // A repeated line replaces the earlier value, even with nothing when the later one is
      // unreadable.
      f.videoSeconds = number(value);
    } else if (key == "audio_seconds") {
      f.audioSeconds = number(value);
    } else if (key == "video_frames") {
      f.videoFrames = count(value);
    } else if (key == "asked_start") {
      // Starts a fresh record, so a second "asked_start" discards the scores gathered so far. The
      // record exists even when the number is unreadable, and the lines after it still count.
      f.firstPicture = FirstPictureFacts{};
      if (auto v = number(value)) f.firstPicture->askedStart = *v;
    } else if (f.firstPicture && (key == "first_picture_plain" || key == "frame_seconds" ||
                                  key == "source_picture")) {
      readPictureLine(key, value, f);
    } else if (key == "picture_problem") {
      f.pictureProblem = std::string(value);
    } else if (key == "decoded_frames") {
      f.copiedVideo = OutputMeasure::Decoded{};
      if (auto v = count(value)) f.copiedVideo->frames = *v;
    } else if (f.copiedVideo && (key == "decode_errors" || key == "first_decode_error")) {
      readDecodeLine(key, value, f);
    } else if (key == "not_measured") {
      f.notMeasured = std::string(value);
    }
  }
  return f;
}

// Source lengths are replaced only where a new one was found, while the three output fields are
// overwritten even by empty ones. Reasons for not measuring add up: "a" and then "b" gives "a; b".
void addMeasuredFacts(const MeasuredFacts& f, OutputMeasure& output, SourceFacts& source) {
  if (f.videoSeconds) source.videoSeconds = f.videoSeconds;
  if (f.audioSeconds) source.audioSeconds = f.audioSeconds;
  if (f.videoFrames) source.videoFrames = f.videoFrames;
  output.firstPicture = f.firstPicture;
  output.pictureProblem = f.pictureProblem;
  output.copiedVideo = f.copiedVideo;
  if (!f.notMeasured.empty())
    output.notMeasured += (output.notMeasured.empty() ? "" : "; ") + f.notMeasured;
}

}  // namespace velmora
