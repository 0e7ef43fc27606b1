#pragma once

// Audio/video sync and the frames an output holds, measured from the decoded
// output only (ffmpeg), never from Velmora's own claims.
//
// A marked source (makeSource) is generated with ffmpeg at test time and
// cached in the build's media cache like the clips of MediaFixtures.h. Its
// picture and its sound carry the same marks at the same instants: the
// picture flashes (a white box in its upper quarter, for a few frames) and
// the sound beeps (a 40 ms tone burst, silence between). The marks come
// 0.7, 1.0, 1.3 or 1.6 s apart in turn, so three marks in a row are never
// spaced alike and a beep is paired with its flash for any offset up to
// about +-1 s. Every picture also carries its own source frame number: two
// rows of large black and white blocks across its middle (a Gray code with a
// parity block, between a white and a black guard block) that survive
// scaling down to 128x96, MPEG-4 at 250 kb/s, aspect changes, black borders
// added around the picture, turning by quarter turns, and crops of up to
// 4 % on each side (3 % on one side only). A moving test pattern in the
// lower band gives encoders real work.
//
// measure() decodes an output and reports, for every mark found in both
// streams, offset = time of the beep - time of the flash (positive: the
// sound comes late), the offsets at the start, middle and end, the marks
// missing from either stream, and the source frame each output picture
// shows. expectInSync() is the check for a test row:
//
//   const sync::Source source = sync::makeSource({.seconds = 4});
//   ... encode source.path into out ...
//   sync::expectInSync(out, source);                  // within 0.08 s all through
//   sync::expectInSync(cut, source, 0.08, {.start = 1.0, .length = 2.0});
//   const sync::Report r = sync::measure(cut, source, {.start = 1.0});
//   EXPECT_NEAR(r.firstPictureSeconds(source), 1.0, source.frameSeconds());
//
// Generation failures throw std::runtime_error with ffmpeg's complaint (as
// MediaFixtures does); a measurement failure (no video, a file ffmpeg cannot
// read) is reported in Report::problem and fails expectInSync.

#include <optional>
#include <source_location>
#include <string>
#include <vector>

namespace velmora::test::sync {

// What a marked source is made of. The defaults make a 4 s 320x240 H.264 +
// AAC stereo MP4 at 25 fps; change what a test needs, e.g.
//   {.seconds = 3, .frameRate = "30000/1001", .output = {"-c:v", "mpeg2video",
//    "-b:v", "2M", "-c:a", "ac3"}, .extension = "ts"}
// The source's streams are mapped in this order: the video, then track 0, 1 ...
// `output` holds every other ffmpeg output option: codecs and their settings
// (-c:v, -g, -bf, -b:v, -profile:v, -x264-params ...), audio codec and rate
// (-c:a, -b:a; -c:a:1 for the second track), stream metadata (languages,
// "-metadata:s:v:0", "rotate=90" for a portrait phone video in MP4/MOV),
// interlace flags (-flags +ilme+ildct, -top 1, -field_order tt), container
// options (-mpegts_m2ts_mode ...).
struct SourceSpec {
  double seconds = 4;
  int width = 320;  // at least 32x32
  int height = 240;
  std::string frameRate = "25";  // as ffmpeg reads it: "25", "24000/1001", "30000/1001", "50"
  std::string pixelFormat = "yuv420p";  // the picture's format given to the encoder
  int audioTracks = 1;                  // 0: no sound; track t beeps at trackHertz(t)
  int sampleRate = 48000;
  int channels = 2;  // the beep is in every channel
  std::vector<std::string> output = {"-c:v", "libx264", "-preset", "ultrafast", "-c:a", "aac"};
  std::string extension = "mp4";  // the file's extension, which names the container
  std::string format{};           // ffmpeg's muxer when the extension does not tell it
  // A filter applied to the marked picture before the encoder, e.g.
  // "telecine" (hard 3:2 pulldown), "setsar=4/3". An interlaced source:
  // .frameRate = "50", .videoFilter = "interlace" gives 25 frames a second
  // whose two fields show source frames 2n and 2n+1 (a woven picture reads
  // as the earlier one).
  std::string videoFilter{};
  // Variable frame rate: one frame in five dropped all through and every
  // other frame in the middle third, time stamps kept (-fps_mode vfr); the
  // flashes are never dropped. For containers that keep time stamps (MP4,
  // MKV, MOV, TS).
  bool variableFrameRate = false;
};

// One mark of a source: flash and beep begin at `seconds`, the time of
// source frame `frame`.
struct Mark {
  int frame = 0;
  double seconds = 0;
};

struct Source {
  std::string path;  // the cached file: read only, copy it to change it
  SourceSpec spec;
  double fps = 25;      // frames per second
  int frames = 0;       // the source's frames (before any variable-rate drops)
  int flashFrames = 2;  // frames each flash lasts
  std::vector<Mark> marks;

  // The time of source frame `frame` (0 is the first); one frame's duration.
  double frameSeconds(int frame = 1) const { return frame / fps; }
};

// The cached source for `spec`, made when missing.
Source makeSource(const SourceSpec& spec = {});

// The tone of source track `track`'s beeps: 1000, 1500, 2000 Hz ...
double trackHertz(int track);

// The part of the source an output is to hold (a cut, a preview sample):
// from `start` for `length` seconds (to the source's end when not given).
struct Part {
  double start = 0;
  std::optional<double> length{};
};

// One decoded picture of the output.
struct Picture {
  double seconds = 0;    // its presentation time from the file's start
  int sourceFrame = -1;  // the source frame it shows, -1 when its code is unreadable
  bool flash = false;    // it shows a flash
};

// One mark of the source, as found in the output. Times are the output's,
// from the file's start.
struct FoundMark {
  int mark = 0;                          // index in Source::marks
  bool expected = false;                 // inside the asked part, so it must be there
  std::optional<double> video;           // the first picture showing the flash
  std::optional<double> audio;           // the beep's onset
  std::optional<double> hertz;           // the beep's tone
  std::optional<double> offset() const;  // audio - video
};

struct Report {
  std::string output;
  std::string problem;  // why nothing could be measured ("" when all went well)
  std::vector<Picture> pictures;
  std::vector<FoundMark> marks;    // the marks found in either stream, and the expected ones
  std::vector<double> strayBeeps;  // beeps paired with no mark of the source
  int orientation = 0;             // the picture is turned this many degrees clockwise

  // Offsets of the expected marks found in both streams: the first, the
  // middle one, the last.
  std::optional<double> startOffset() const;
  std::optional<double> middleOffset() const;
  std::optional<double> endOffset() const;
  int expectedMarks() const;
  int pairedMarks() const;     // expected marks found in both streams
  double worstOffset() const;  // the largest |offset| of the paired marks, 0 when none

  // What the pictures show: the source frame of the first picture (its code
  // read, or the first readable one), the frames held, pictures showing the
  // frame their predecessor showed, source frames skipped between two
  // pictures, steps back.
  std::optional<int> firstSourceFrame() const;
  std::optional<double> firstPictureSeconds(const Source& source) const;
  std::optional<int> lastSourceFrame() const;
  int unreadablePictures() const;
  int repeatedPictures() const;
  int skippedFrames() const;
  int backwardSteps() const;
  // The beeps' tone (median) and the source track it is, -1 when none fits.
  std::optional<double> beepHertz() const;
  int heardTrack() const;

  // Every figure above, mark by mark, for a failure message.
  std::string describe() const;
};

// Decodes `output` (its first video stream and its audio stream `audioTrack`)
// and finds the marks of `source` in it.
Report measure(const std::string& output, const Source& source, const Part& part = {},
               int audioTrack = 0);

// Fails the calling test (gtest, at the caller's line) unless every expected
// mark of `part` is found in both streams with |offset| <= tolerance; the
// message has the whole report. Returns the report for further checks.
Report expectInSync(const std::string& output, const Source& source, double tolerance = 0.08,
                    const Part& part = {}, int audioTrack = 0,
                    std::source_location caller = std::source_location::current());

}  // namespace velmora::test::sync
