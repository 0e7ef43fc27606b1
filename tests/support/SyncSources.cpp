/*
 * Describes short marked clips as encoder options plus a container extension and has makeSource
 * turn them into sources. An accessor builds its SourceSpec through small, changes the fields that
 * differ, and keeps the result in a function-local static. The first call therefore does the work
 * and later calls return the same reference. If makeSource throws, the static stays uninitialised
 * and the next call tries again.
 */
#include "tests/support/SyncSources.h"

namespace velmora::test::sync::marked {
namespace {

using Options = std::vector<std::string>;

const Options kH264 = {"-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p"};

// Takes video by value, so appending the audio options changes a copy and the shared kH264 stays
// as it is for the next caller.
Options with(Options video, const Options& audio) {
  video.insert(video.end(), audio.begin(), audio.end());
  return video;
}

// A 160x120 source at 25 fps of `seconds`.
SourceSpec small(double seconds, int sampleRate, Options output, const std::string& extension) {
  // Fields not named here keep SourceSpec's defaults; callers that need other channels, tracks or
  // a format set them on the returned spec.
  return {.seconds = seconds,
          .width = 160,
          .height = 120,
          .sampleRate = sampleRate,
          .output = std::move(output),
          .extension = extension};
}

}  // namespace

const Source& mpeg4AspAvi() {
  static const Source source = makeSource(small(
      3, 44100, {"-c:v", "mpeg4", "-vtag", "XVID", "-c:a", "libmp3lame", "-b:a", "128k"}, "avi"));
  return source;
}

const Source& mpeg2ProgramStream() {
  static const Source source =
      makeSource(small(3, 48000, {"-c:v", "mpeg2video", "-c:a", "mp2", "-b:a", "128k"}, "mpg"));
  return source;
}

const Source& mpeg2TwelveSeconds() {
  static const Source source =
      makeSource(small(12, 48000, {"-c:v", "mpeg2video", "-c:a", "mp2", "-b:a", "64k"}, "mpg"));
  return source;
}

const Source& h264AacMp4() {
  static const Source source = makeSource(small(3, 48000, with(kH264, {"-c:a", "aac"}), "mp4"));
  return source;
}

const Source& h264AacMkv() {
  static const Source source = makeSource(small(3, 48000, with(kH264, {"-c:a", "aac"}), "mkv"));
  return source;
}

const Source& h264AacMov() {
  static const Source source = makeSource(small(3, 48000, with(kH264, {"-c:a", "aac"}), "mov"));
  return source;
}

const Source& h264AacTransport() {
  static const Source source = makeSource(small(3, 48000, with(kH264, {"-c:a", "aac"}), "ts"));
  return source;
}

const Source& wmv2WmaAsf() {
  static const Source source =
      makeSource(small(3, 44100, {"-c:v", "wmv2", "-c:a", "wmav2", "-b:a", "64k"}, "asf"));
  return source;
}

const Source& h263Aac3gp() {
  // The spec is rebuilt on every call but read only by the first, when the static is initialised.
  // The size is overridden because H.263 allows just a few fixed picture sizes: 128x96 is one,
  // small's 160x120 is not.
  SourceSpec spec = small(3, 8000, {"-c:v", "h263", "-c:a", "aac", "-b:a", "12k"}, "3gp");
  spec.width = 128;
  spec.height = 96;
  spec.channels = 1;
  static const Source source = makeSource(spec);
  return source;
}

const Source& flvMp3() {
  static const Source source =
      makeSource(small(3, 44100, {"-c:v", "flv1", "-c:a", "libmp3lame"}, "flv"));
  return source;
}

const Source& theoraVorbisOgg() {
  static const Source source =
      makeSource(small(3, 44100, {"-c:v", "libtheora", "-c:a", "libvorbis"}, "ogg"));
  return source;
}

const Source& ac3SurroundMkv() {
  SourceSpec spec = small(3, 48000, with(kH264, {"-c:a", "ac3", "-b:a", "448k"}), "mkv");
  spec.channels = 6;
  static const Source source = makeSource(spec);
  return source;
}

const Source& ac3Mpeg1SystemStream() {
  SourceSpec spec = small(3, 48000, {"-c:v", "mpeg2video", "-c:a", "ac3", "-b:a", "128k"}, "mpg");
  spec.format = "mpeg";
  static const Source source = makeSource(spec);
  return source;
}

const Source& mpeg4TwoTracksMkv() {
  // The a:0 and a:1 specifiers count audio streams from zero, so the "fre" tag needs the second
  // track requested below.
  SourceSpec spec = small(3, 48000,
                          {"-c:v", "mpeg4", "-c:a", "aac", "-b:a", "64k", "-metadata:s:a:0",
                           "language=eng", "-metadata:s:a:1", "language=fre"},
                          "mkv");
  spec.audioTracks = 2;
  static const Source source = makeSource(spec);
  return source;
}

}  // namespace velmora::test::sync::marked
