/*
 * Judges a finished encoding against what its job asked for. expectOutput draws the expectation
 * from the task and the derived options; checkArguments turns it into command-line words and
 * parseCheckArguments reads them back, so the two must change together. judgeOutput hands
 * expectation, measurements and source facts to a Judge, which stops at the first fault that
 * leaves nothing to measure and otherwise lets each later check add its own problem. The tolerance
 * functions near the end decide how far lengths and frame counts may stray, and
 * OutputVerdict::line puts the result into words.
 */
#include "core/OutputCheck.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/Text.h"

namespace velmora {
namespace {

std::string twoDecimals(double value) {
  char buffer[32];
  // std::to_chars ignores the locale, so the decimal mark is a point, the form parseSeconds needs
  // when it reads a cut back.
  auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
  return std::string(buffer, written.ptr);
}

std::string secondsText(double value) { return twoDecimals(value) + " s"; }

std::optional<double> parseSeconds(std::string_view text) {
  double value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be used up, so "12.5s" is refused. std::from_chars also accepts "inf" and
  // "nan", which the finiteness test keeps out of the later arithmetic.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) ||
      value < 0)
    return std::nullopt;
  return value;
}

std::optional<std::pair<int, int>> parseSize(std::string_view text, char separator) {
  const size_t at = text.find(separator);
  if (at == std::string_view::npos) return std::nullopt;
  const auto w = parseWholeNumber(text.substr(0, at));
  const auto h = parseWholeNumber(text.substr(at + 1));
  // Both sides must lie between 1 and 100000, which also makes the casts to int below lossless.
  if (!w || !h || *w <= 0 || *h <= 0 || *w > 100000 || *h > 100000) return std::nullopt;
  return std::pair<int, int>(static_cast<int>(*w), static_cast<int>(*h));
}

// The picture the filter chain leaves: scaled, cropped, turned, then padded
// to the iRiver's screen.
std::pair<int, int> encodedPicture(const TaskRecord& t, const EncodeContext& c) {
  // Follows the filter order. A 320x240 scale with crop "200:160" gives 200x160, turned 160x200,
  // and padded for the iRiver 220x200, as padding only enlarges a side that is too short.
  std::pair<int, int> size{t.scaleWidth, t.scaleHeight};
  if (t.crop.size() >= 5)
    if (auto cropped = parseSize(t.crop, ':')) size = *cropped;
  if (c.Orientation == "Droite" || c.Orientation == "Gauche") std::swap(size.first, size.second);
  if (c.Device == "iRiver H340") size = {std::max(size.first, 220), std::max(size.second, 176)};
  return size;
}

std::vector<std::string> sourceFiles(const EncoderOptions& o) {
  if (!o.modeDVD) return {o.Fichier_depart};
  // Part names already known are preferred; otherwise they are numbered from 1 to nbVobs behind
  // vobBase, the pattern formPieces uses for the first part.
  if (!o.vobParts.empty()) return o.vobParts;
  std::vector<std::string> parts;
  for (int i = 1; i <= o.nbVobs; ++i) parts.push_back(o.vobBase + "_" + std::to_string(i) + ".vob");
  return parts;
}

// The filter chain's picture steps (core/OptionDeriver's -vf), for the
// first picture's comparison.
PictureGeometry geometryOf(const TaskRecord& t, const EncodeContext& c) {
  PictureGeometry g;
  g.scaleWidth = t.scaleWidth;
  g.scaleHeight = t.scaleHeight;
  if (t.crop.size() >= 3) g.crop = parseSize(t.crop, ':');
  // The numbers are those OptionDeriver writes into its rotate filter, so both places must agree.
  if (c.Orientation == "Droite") g.rotate = 2;
  if (c.Orientation == "Gauche") g.rotate = 1;
  if (c.Device == "iRiver H340") g.expand = std::pair<int, int>(220, 176);
  g.subtitles = t.subtitle.kind != SubtitleKind::None;
  return g;
}

// The range a stream's length must fall in, before the tolerance.
struct LengthRange {
  // Equal to high except for a copied video's cut, whose real start may lie earlier than the one
  // asked for.
  double low = 0;
  double high = 0;
};

// For the stream lasting `stream` seconds in the source (nullopt: unknown):
// the source's part the task keeps. An encoded cut holds the asked part; a
// copied video may start on the keyframe before the asked start, so up to
// the cut's full length is accepted there. nullopt without a length.
std::optional<LengthRange> expectedLength(const OutputExpectation& e,
                                          const std::optional<double>& stream, bool fromKeyframe) {
  if (!stream) return std::nullopt;  // a cut may run past the end
  if (!e.cutLength) return LengthRange{*stream, *stream};
  // What the source still holds after the start, or 0 when the start lies past its end. For 100 s
  // cut at 95 for 10 s the rest is 5, so an encoded cut should last 5 s and a copied one 5 to 10
  // s.
  const double rest = std::max(0.0, *stream - e.cutStart.value_or(0));
  const double low = std::min(*e.cutLength, rest);
  return LengthRange{low, fromKeyframe ? std::min(*e.cutLength, *stream) : low};
}

std::string expectedText(const LengthRange& range) {
  // Bounds that would look alike with two decimals are shown as one figure.
  if (range.high - range.low < 0.01) return secondsText(range.low);
  return twoDecimals(range.low) + " to " + secondsText(range.high);
}

bool within(double value, const LengthRange& range) {
  // The upper end sets the margin for both sides: a range of 5 to 10 s has a tolerance of 0.5 s
  // and accepts 4.5 to 10.5 s.
  const double tolerance = lengthTolerance(range.high);
  return value >= range.low - tolerance && value <= range.high + tolerance;
}

// A FourCC a player can look up: four printable characters, none of the
// "?" that stand for MEncoder's own codes (0x10000002 ...).
bool knownFourCC(const std::string& code) {
  return code.size() == 4 && code.find('?') == std::string::npos;
}

// Carries out one judgement. It keeps references to its three inputs, which must outlive it, and
// collects into a single verdict, so each Judge is meant for one run().
class Judge {
 public:
  Judge(const OutputExpectation& e, const OutputMeasure& m, const SourceFacts& s)
      : e_(e), m_(m), s_(s) {}

  OutputVerdict run() {
    // Each of these tests guards the next: the summary may be dereferenced only once it is known
    // to be there, and a missing index is told apart by whether any media data was written.
    if (!m_.exists) return failed("the output file was not made");
    if (m_.bytes == 0) return failed("the output file is empty (the encoder wrote nothing)");
    if (!m_.avi) return failed("the output is not a readable AVI file (" + m_.aviProblem + ")");
    if (!m_.avi->hasIndex)
      return failed(m_.avi->moviBytes == 0
                        ? "the output has no video frames"
                        : "the output has no index: the encoding did not finish");
    const AviSummary& avi = *m_.avi;
    const auto video = avi.streamOf("vids");
    // A stream without counted chunks has no entry in the map, where at() would throw; it gets
    // zero totals instead and is reported as having no frames.
    const AviChunkTotals totals =
        video && avi.chunks.count(*video) ? avi.chunks.at(*video) : AviChunkTotals{};
    if (!video || totals.nonEmptyChunks == 0) return failed("the output has no video frames");
    const AviVideoFormat picture = pictureOf(avi, *video);
    const double videoSeconds = avi.seconds(*video).value_or(0);
    // Set before the checks, so a failed verdict shows the figures too. The early failures above
    // leave it empty.
    verdict_.measured = "video " + secondsText(videoSeconds) + " (" +
                        std::to_string(totals.nonEmptyChunks) + " frames), " +
                        std::to_string(picture.width) + "x" + std::to_string(picture.height) + " " +
                        picture.compression;
    checkPicture(picture);
    checkStart(avi.streams.at(static_cast<size_t>(*video)), totals);
    // The video stream's own length is preferred to that of the whole source, as the sound may run
    // longer than the picture.
    const auto range =
        expectedLength(e_, s_.videoSeconds ? s_.videoSeconds : s_.seconds, e_.videoCopy);
    if (range && !within(videoSeconds, *range))
      problem("video lasts " + secondsText(videoSeconds) + ", expected " + expectedText(*range));
    checkFrames(avi.streams.at(static_cast<size_t>(*video)), totals, range);
    checkAudio(videoSeconds);
    checkFirstPicture();
    checkCopiedVideo();
    if (!m_.notMeasured.empty()) verdict_.measured += "; " + m_.notMeasured;
    // Decided last, when each check has had its chance to add a problem.
    verdict_.ok = verdict_.problems.empty();
    return verdict_;
  }

 private:
  OutputVerdict failed(std::string why) {
    verdict_.problems.push_back(std::move(why));
    return verdict_;
  }
  void problem(std::string why) { verdict_.problems.push_back(std::move(why)); }

  // The picture as a player sees it: the video format's size and
  // compression (MEncoder writes the -ffourcc value there and in the stream
  // header alike); an empty one when the stream has no format.
  static AviVideoFormat pictureOf(const AviSummary& avi, int stream) {
    const AviStream& header = avi.streams.at(static_cast<size_t>(stream));
    return header.video.value_or(AviVideoFormat{});
  }

  static double framesPerSecond(const AviStream& video) {
    // 30000 over 1001 gives 29.97. A missing scale gives 0, which the callers take as an unknown
    // rate and skip their checks.
    return video.scale > 0 ? static_cast<double>(video.rate) / video.scale : 0;
  }

  void checkPicture(const AviVideoFormat& picture) {
    const std::string size = std::to_string(picture.width) + "x" + std::to_string(picture.height);
    if (e_.width && e_.height && (picture.width != *e_.width || picture.height != *e_.height))
      problem("picture " + size + ", expected " + std::to_string(*e_.width) + "x" +
              std::to_string(*e_.height));
    // Runs only when a FourCC is expected, which expectOutput sets only for re-encoded video. A
    // turn for the device flips the shape: a source shown portrait and then turned must come out
    // landscape. A square picture counts as landscape here.
    if (s_.shownPortrait && !e_.fourCC.empty()) {
      const bool portrait = *s_.shownPortrait != e_.turnedForDevice;
      if ((picture.height > picture.width) != portrait)
        problem("picture " + size + " is " + (portrait ? "landscape" : "portrait") + ", expected " +
                (portrait ? "portrait" : "landscape") +
                " (the source is stored turned a quarter and shown " +
                (*s_.shownPortrait ? "portrait" : "landscape") + ")");
    }
    if (!e_.fourCC.empty() && !equalsIgnoreCase(picture.compression, e_.fourCC))
      problem("FourCC " +
              (picture.compression.empty() ? std::string("none") : picture.compression) +
              ", expected " + e_.fourCC);
    else if (e_.fourCC.empty() && !knownFourCC(picture.compression))
      problem("the copied video's FourCC (" +
              (picture.compression.empty() ? std::string("none") : picture.compression) +
              ") is one players do not know");
  }

  // Empty entries at the start: frames for which a player shows no picture
  // while the sound plays, so the picture runs behind it.
  void checkStart(const AviStream& video, const AviChunkTotals& totals) {
    const double fps = framesPerSecond(video);
    // At 25 fps two empty frames are allowed; ten would be reported as a start 0.40 s late.
    if (fps <= 0 || totals.leadingEmptyChunks <= allowedLeadingEmpty(fps)) return;
    problem("the picture starts " + secondsText(totals.leadingEmptyChunks / fps) +
            " late: the video begins with " + std::to_string(totals.leadingEmptyChunks) +
            " empty frames");
  }

  // The pictures the video holds against the frames its length at its rate
  // has: frames lost at the start, inside or at the end.
  void checkFrames(const AviStream& video, const AviChunkTotals& totals,
                   const std::optional<LengthRange>& range) {
    const double fps = framesPerSecond(video);
    if (fps <= 0) return;
    // An empty entry inside the video repeats the picture before it (an
    // encoder's dropped duplicate) and keeps its time; those that open the
    // video beyond the encoder's delay are time the picture lost.
    const uint64_t allowed = allowedLeadingEmpty(fps);
    // The comparison comes first because the counts are unsigned and would wrap below zero. With
    // 250 chunks at 25 fps, 12 of them empty at the start, 2 are allowed, 10 are late and 240
    // count as shown.
    const uint64_t late =
        totals.leadingEmptyChunks > allowed ? totals.leadingEmptyChunks - allowed : 0;
    const uint64_t shown = totals.chunks - late;
    // A whole copy holds every frame of the source; a dropped one breaks the
    // pictures that refer to it.
    if (e_.videoCopy && !e_.cutLength && s_.videoFrames) {
      // One missing frame is accepted. Adding to the left side avoids subtracting from an unsigned
      // count that may be 0.
      if (shown + 1 < *s_.videoFrames)
        problem("the copied video holds " + std::to_string(shown) + " frames, the source " +
                std::to_string(*s_.videoFrames) + ": frames were dropped");
      return;
    }
    if (!range) return;
    // Uses the low end, so a copied cut is not blamed for the uncertain part before its start. For
    // 10 s at 25 fps 250 frames are expected with a tolerance of 10: 240 pass and 239 fail.
    // Surplus frames are not judged here.
    const double expected = range->low * fps;
    if (static_cast<double>(shown) + frameTolerance(expected, fps) < expected)
      problem("video holds " + std::to_string(shown) + " frames, expected " +
              std::to_string(static_cast<uint64_t>(std::lround(expected))) + " (" +
              secondsText(range->low) + " at " + twoDecimals(fps) + " fps): frames are lost");
  }

  void checkAudio(double videoSeconds) {
    const AviSummary& avi = *m_.avi;
    const auto audio = avi.streamOf("auds");
    // Empty both when there is no audio stream and when its length is unknown.
    const auto audioSeconds = audio ? avi.seconds(*audio) : std::nullopt;
    if (audioSeconds) verdict_.measured += "; audio " + secondsText(*audioSeconds);
    // hasAudio has three states. Only a known false ends the check; an unknown one goes on, and
    // below only a known true makes missing audio a problem.
    if (!e_.audio || s_.hasAudio == false) return;
    const auto range =
        expectedLength(e_, s_.audioSeconds ? s_.audioSeconds : s_.seconds, e_.videoCopy);
    if (!audioSeconds) {
      if (s_.hasAudio == true)
        problem("the output has no audio, the source has" +
                (range ? " (expected " + expectedText(*range) + ")" : std::string()));
      return;
    }
    if (range) {
      if (!within(*audioSeconds, *range))
        problem("audio lasts " + secondsText(*audioSeconds) + ", expected " + expectedText(*range));
    } else if (!within(*audioSeconds, {videoSeconds, videoSeconds})) {
      problem("audio lasts " + secondsText(*audioSeconds) + ", the video " +
              secondsText(videoSeconds));
    }
  }

  void checkFirstPicture() {
    // A failure to obtain the pictures is reported in place of a comparison, and having none at
    // all is not held against the output.
    if (!m_.pictureProblem.empty()) {
      problem(m_.pictureProblem);
      return;
    }
    if (!m_.firstPicture) return;
    if (auto wrong = judgeFirstPicture(*m_.firstPicture, e_.videoCopy)) problem(*wrong);
  }

  void checkCopiedVideo() {
    // Filled only when the copied video was test-decoded. The frame count goes into the measured
    // text even without errors; of several errors only the first is quoted.
    if (!m_.copiedVideo) return;
    const OutputMeasure::Decoded& d = *m_.copiedVideo;
    verdict_.measured += "; copied video: " + std::to_string(d.frames) + " frames decoded";
    if (d.errors > 0)
      problem("the copied video does not decode (" + std::to_string(d.errors) +
              (d.errors == 1 ? " error: " : " errors, the first: ") + d.firstError + ")");
  }

  const OutputExpectation& e_;
  const OutputMeasure& m_;
  const SourceFacts& s_;
  OutputVerdict verdict_;
};

std::string sizeText(const std::pair<int, int>& size) {
  return std::to_string(size.first) + "x" + std::to_string(size.second);
}

void geometryArguments(const PictureGeometry& g, std::vector<std::string>& words) {
  // Scale is written first because readGeometryArgument creates the geometry on that word and
  // refuses the others until then. Sizes use "x" here, also for the crop, which a task writes with
  // ":".
  words.push_back("scale=" + sizeText({g.scaleWidth, g.scaleHeight}));
  if (g.crop) words.push_back("crop=" + sizeText(*g.crop));
  if (g.rotate) words.push_back("rotate=" + std::to_string(g.rotate));
  if (g.expand) words.push_back("expand=" + sizeText(*g.expand));
  if (g.subtitles) words.push_back("subtitles=1");
}

// Reads one of geometryArguments' words into e.geometry; false when `key`
// is none of them or its value is malformed.
bool readGeometryArgument(const std::string& key, const std::string& value, OutputExpectation& e) {
  const auto size = parseSize(value, 'x');
  if (key == "scale" && size) {
    // An existing geometry is kept, so a repeated scale replaces the size without losing the other
    // steps.
    if (!e.geometry) e.geometry = PictureGeometry{};
    std::tie(e.geometry->scaleWidth, e.geometry->scaleHeight) = *size;
    return true;
  }
  // A false return is no error yet: parseCheckArguments tries the word against its remaining keys,
  // and "audio=0" without any geometry passes through here.
  if (!e.geometry) return false;  // the scale comes first
  if (key == "crop" && size) {
    e.geometry->crop = size;
  } else if (key == "expand" && size) {
    e.geometry->expand = size;
  } else if (key == "rotate" && (value == "1" || value == "2")) {
    e.geometry->rotate = value == "1" ? 1 : 2;
  } else if (key == "subtitles" && value == "1") {
    e.geometry->subtitles = true;
  } else {
    return false;
  }
  return true;
}

}  // namespace

OutputExpectation expectOutput(const TaskRecord& task, const EncoderOptions& options,
                               const EncodeContext& context) {
  OutputExpectation e;
  e.output = options.fich;
  e.videoCopy = task.switches.videoCopy;
  // A copied picture keeps the source's own size, shape and FourCC, so none of these expectations
  // is set for it.
  if (!e.videoCopy) {
    const auto [width, height] = encodedPicture(task, context);
    e.width = width;
    e.height = height;
    e.fourCC = options.FourCCenc;
    e.turnedForDevice = context.Orientation == "Droite" || context.Orientation == "Gauche";
    e.geometry = geometryOf(task, context);
  }
  e.audio = !task.switches.noAudio;
  // DVD jobs ignore the cut fields, just as formPieces writes no -ss or -endpos for them.
  if (!task.dvd && task.cutStart != " " && task.cutLength != " ") {
    e.cutStart = parseSeconds(task.cutStart);
    e.cutLength = parseSeconds(task.cutLength);
    // Start and length count only as a pair; if one is unreadable both are dropped and the whole
    // source length is expected.
    if (!e.cutStart || !e.cutLength) e.cutStart = e.cutLength = std::nullopt;
  }
  e.sources = sourceFiles(options);
  return e;
}

std::vector<std::string> checkArguments(const OutputExpectation& e) {
  // The output path goes first and bare, since the parser takes the first word as the file
  // whatever it contains.
  std::vector<std::string> words{e.output};
  if (e.width && e.height)
    words.push_back("size=" + std::to_string(*e.width) + "x" + std::to_string(*e.height));
  if (!e.fourCC.empty()) words.push_back("fourcc=" + e.fourCC);
  if (e.videoCopy) words.push_back("video=copy");
  if (!e.audio) words.push_back("audio=0");
  if (e.cutLength)
    words.push_back("cut=" + twoDecimals(e.cutStart.value_or(0)) + "+" + twoDecimals(*e.cutLength));
  if (e.turnedForDevice) words.push_back("turned=1");
  if (e.geometry) geometryArguments(*e.geometry, words);
  for (const auto& source : e.sources) words.push_back("source=" + source);
  if (!e.partial.empty()) words.push_back(partialFileArgument(e.partial));
  return words;
}

std::string partialFileArgument(const std::string& path) { return "partial=" + path; }

Result<OutputExpectation> parseCheckArguments(const std::vector<std::string>& words) {
  if (words.empty() || words.front().empty()) return fail("check: no output file named");
  OutputExpectation e;
  e.output = words.front();
  for (size_t i = 1; i < words.size(); ++i) {
    const std::string& word = words[i];
    // Splits at the first "=" only, so "source=a=b.avi" keeps the path "a=b.avi". A word without
    // one becomes a key with an empty value and is refused at the end.
    const size_t eq = word.find('=');
    const std::string key = word.substr(0, eq);
    const std::string value = eq == std::string::npos ? "" : word.substr(eq + 1);
    if (key == "size" && parseSize(value, 'x')) {
      std::tie(e.width, e.height) = *parseSize(value, 'x');
    } else if (key == "fourcc" && !value.empty()) {
      e.fourCC = value;
    } else if (key == "video" && value == "copy") {
      e.videoCopy = true;
    } else if (readGeometryArgument(key, value, e)) {
    } else if (key == "audio" && (value == "0" || value == "1")) {
      e.audio = value == "1";
    } else if (key == "cut" && value.find('+') != std::string::npos) {
      e.cutStart = parseSeconds(value.substr(0, value.find('+')));
      e.cutLength = parseSeconds(value.substr(value.find('+') + 1));
      // Stricter than expectOutput: a malformed cut is an error here and is not quietly dropped.
      if (!e.cutStart || !e.cutLength) return fail("check: bad cut '" + value + "'");
    } else if (key == "turned" && (value == "0" || value == "1")) {
      e.turnedForDevice = value == "1";
    } else if (key == "source" && !value.empty()) {
      e.sources.push_back(value);
    } else if (key == "partial" && !value.empty()) {
      e.partial = value;
    } else {
      // Unknown words end the parse, so a mistyped expectation cannot go unchecked unnoticed.
      return fail("check: unknown argument '" + word + "'");
    }
  }
  return e;
}

// A fixed part for short streams plus 2 %: 100 s may be off by 2.3 s.
double lengthTolerance(double seconds) { return 0.3 + 0.02 * seconds; }

double frameTolerance(double frames, double framesPerSecond) {
  // The cap of a fifth matters for very short videos: for 5 frames at 25 fps the first term is 5.1
  // and would forgive losing them all, while the cap allows just 1.
  return std::min(0.2 * framesPerSecond + 0.02 * frames, 0.2 * frames);
}

uint64_t allowedLeadingEmpty(double framesPerSecond) {
  // The tiny addend keeps a product that floating point leaves just below a whole number from
  // being cut down by one. 50 fps allows 4 empty frames, 24 fps gives 1.92 and is raised to the
  // minimum of 2.
  return std::max<uint64_t>(2, static_cast<uint64_t>(0.08 * framesPerSecond + 1e-9));
}

OutputVerdict judgeOutput(const OutputExpectation& expected, const OutputMeasure& measured,
                          const SourceFacts& source) {
  return Judge(expected, measured, source).run();
}

std::string OutputVerdict::line(const std::string& output) const {
  std::string name = output;
  for (char& c : name)
    if (static_cast<unsigned char>(c) < 0x20) c = '?';
  std::string text = "Output check: " + name;
  if (ok) return text + ": ok (" + measured + ")";
  text += ": FAILED: ";
  for (size_t i = 0; i < problems.size(); ++i) text += (i ? "; " : "") + problems[i];
  // Skipped for the early failures, which end before anything was measured.
  if (!measured.empty()) text += " (measured: " + measured + ")";
  return text;
}

}  // namespace velmora
