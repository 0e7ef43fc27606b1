#include "tests/support/TodaysSources.h"

#include <filesystem>

#include "tests/support/MediaFixtures.h"
#include "tests/support/TestEnvironment.h"

namespace velmora::test::media {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> ffmpeg(std::vector<std::string> args) {
  std::vector<std::string> argv{"ffmpeg", "-hide_banner", "-nostdin", "-loglevel", "error", "-y"};
  argv.insert(argv.end(), args.begin(), args.end());
  return argv;
}

void make(const std::vector<std::string>& argv, const std::string& out) {
  runFixtureTool(argv, out + ".log");
  fs::remove(out + ".log");
}

// The marked source `spec` made into another file by `remake(marked, out)`;
// the source keeps its marks and its spec, with the new file's path.
sync::Source remade(const std::string& name, const sync::SourceSpec& spec,
                    void (*remake)(const std::string& marked, const std::string& out)) {
  sync::Source source = sync::makeSource(spec);
  const std::string marked = source.path;
  source.path = cachedFixture(name, [&](const std::string& out) { remake(marked, out); });
  return source;
}

void setBit(std::string& bytes, size_t bit, bool on) {
  auto& byte = reinterpret_cast<unsigned char&>(bytes[bit / 8]);
  const auto mask = static_cast<unsigned char>(0x80u >> (bit % 8));
  byte = on ? (byte | mask) : (byte & ~mask);
}

unsigned char at(const std::string& bytes, size_t i) {
  return static_cast<unsigned char>(bytes[i]);
}

}  // namespace

int setSoftPulldown(std::string& s) {
  // (top field first, repeat first field) for the pictures in showing order.
  static constexpr bool kPattern[4][2] = {
      {true, true}, {false, false}, {false, true}, {true, false}};
  int pictures = 0, groupStart = 0, inGroup = 0, shown = 0;
  const std::string startCode("\0\0\1", 3);
  for (size_t i = s.find(startCode); i != std::string::npos && i + 9 < s.size();
       i = s.find(startCode, i + 3)) {
    const unsigned char code = at(s, i + 3);
    const size_t bits = (i + 4) * 8;  // the first bit after the start code
    if (code == 0xB3) {               // sequence header: frame_rate_code 4, 29.97
      s[i + 7] = static_cast<char>((at(s, i + 7) & 0xF0) | 4);
    } else if (code == 0xB8) {  // group of pictures: temporal references start again
      groupStart += inGroup;
      inGroup = 0;
    } else if (code == 0x00) {  // picture header: its temporal reference
      shown = groupStart + ((at(s, i + 4) << 2) | (at(s, i + 5) >> 6));
      ++inGroup;
    } else if (code == 0xB5 && (at(s, i + 4) >> 4) == 1) {
      setBit(s, bits + 12, false);  // sequence extension: progressive_sequence
    } else if (code == 0xB5 && (at(s, i + 4) >> 4) == 8) {
      // Picture coding extension: top_field_first, repeat_first_field,
      // chroma_420_type and progressive_frame.
      const bool* flags = kPattern[shown % 4];
      setBit(s, bits + 24, flags[0]);
      setBit(s, bits + 30, flags[1]);
      setBit(s, bits + 31, true);
      setBit(s, bits + 32, true);
      ++pictures;
    }
  }
  return pictures;
}

sync::Source softPulldownFilm() {
  sync::SourceSpec spec;
  spec.seconds = 10;
  spec.width = 352;
  spec.height = 240;
  spec.frameRate = "24000/1001";
  spec.output = {"-c:v", "mpeg2video", "-b:v", "2M",  "-g",   "12",
                 "-bf",  "2",          "-c:a", "mp2", "-b:a", "192k"};
  spec.extension = "mpg";
  spec.format = "vob";
  return remade(
      "marked-soft-pulldown-film.mpg", spec, [](const std::string& marked, const std::string& out) {
        const std::string film = out + ".m2v";
        make(ffmpeg({"-i", marked, "-map", "0:v", "-c", "copy", "-f", "mpeg2video", film}), out);
        std::string stream = readFile(film);
        if (setSoftPulldown(stream) < 200)
          throw std::runtime_error("no pictures flagged in " + film);
        writeFile(film, stream);
        make(ffmpeg({"-f", "mpegvideo", "-i", film, "-i", marked, "-map", "0:v", "-map", "1:a",
                     "-c", "copy", "-f", "vob", out}),
             out);
        fs::remove(film);
      });
}

sync::Source twoAudioTransportStream() {
  sync::SourceSpec spec;
  spec.seconds = 10.4;
  spec.width = 352;
  spec.height = 288;
  spec.audioTracks = 2;
  spec.output = {"-c:v",
                 "mpeg2video",
                 "-b:v",
                 "2M",
                 "-g",
                 "12",
                 "-c:a",
                 "ac3",
                 "-b:a",
                 "192k",
                 "-streamid",
                 "0:0x100",
                 "-streamid",
                 "1:0x120",
                 "-streamid",
                 "2:0x110",
                 "-metadata:s:a:0",
                 "language=eng",
                 "-metadata:s:a:1",
                 "language=fre"};
  spec.extension = "ts";
  return remade(
      "marked-two-audio-broadcast.ts", spec, [](const std::string& marked, const std::string& out) {
        // The picture from its second keyframe on, the sound from the start,
        // time stamps kept: a recording begun between two keyframes.
        make(ffmpeg({"-copyts", "-ss",  "0.48",      "-i",      marked,      "-copyts", "-i",
                     marked,    "-map", "0:v",       "-map",    "1:a:0",     "-map",    "1:a:1",
                     "-c",      "copy", "-streamid", "0:0x100", "-streamid", "1:0x120", "-streamid",
                     "2:0x110", "-f",   "mpegts",    out}),
             out);
      });
}

sync::Source portraitPhoneVideo() {
  sync::SourceSpec spec;
  spec.seconds = 10;
  spec.width = 180;
  spec.height = 320;
  spec.frameRate = "30";
  spec.videoFilter = "transpose=cclock";  // stored turned, 320x180
  spec.output = {"-c:v", "libx264", "-preset", "ultrafast", "-c:a", "aac"};
  return remade(
      "marked-portrait-phone.mp4", spec, [](const std::string& marked, const std::string& out) {
        // ffmpeg writes the display matrix when it copies the stream: a "rotate"
        // of 270 is a turn of -90 degrees, as a phone's camera stores it.
        make(
            ffmpeg({"-i", marked, "-c", "copy", "-metadata:s:v:0", "rotate=270", "-f", "mp4", out}),
            out);
      });
}

sync::Source variableRatePhoneVideo() {
  sync::SourceSpec spec;
  spec.seconds = 10;
  spec.frameRate = "30";
  spec.variableFrameRate = true;
  spec.output = {"-c:v", "libx264", "-preset", "ultrafast", "-bf", "0", "-c:a", "aac"};
  return sync::makeSource(spec);
}

}  // namespace velmora::test::media
