#include "tests/support/TodaysSources.h"

#include <filesystem>

#include "tests/support/MediaFixtures.h"
#include "tests/support/TestEnvironment.h"

namespace velmora::test::media {
namespace {

namespace fs = std::filesystem;

constexpr int kSeconds = 10;

std::vector<std::string> ffmpeg(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> argv{"ffmpeg", "-hide_banner", "-nostdin", "-loglevel", "error", "-y"};
  for (const auto& part : parts) argv.insert(argv.end(), part.begin(), part.end());
  return argv;
}

std::vector<std::string> picture(const std::string& size, const std::string& rate) {
  return {"-f", "lavfi", "-i",
          "testsrc=size=" + size + ":rate=" + rate + ":duration=" + std::to_string(kSeconds)};
}

std::vector<std::string> sound(int frequency, const std::string& seconds = "10") {
  return {"-f", "lavfi", "-i",
          "sine=frequency=" + std::to_string(frequency) + ":sample_rate=48000:duration=" + seconds};
}

void make(const std::vector<std::string>& argv, const std::string& out) {
  runFixtureTool(argv, out + ".log");
  fs::remove(out + ".log");
}

void setBit(std::string& bytes, size_t bit, bool on) {
  auto& byte = reinterpret_cast<unsigned char&>(bytes[bit / 8]);
  const unsigned char mask = static_cast<unsigned char>(0x80u >> (bit % 8));
  byte = on ? (byte | mask) : (byte & ~mask);
}

}  // namespace

int setSoftPulldown(std::string& s) {
  // (top field first, repeat first field) for the pictures in turn.
  static constexpr bool kPattern[4][2] = {
      {true, true}, {false, false}, {false, true}, {true, false}};
  int pictures = 0;
  for (size_t at = s.find(std::string("\0\0\1", 3)); at != std::string::npos && at + 8 < s.size();
       at = s.find(std::string("\0\0\1", 3), at + 3)) {
    const auto code = static_cast<unsigned char>(s[at + 3]);
    const size_t bits = (at + 4) * 8;  // the first bit after the start code
    if (code == 0xB3) {                // sequence header: frame_rate_code 4, 29.97
      s[at + 7] = static_cast<char>((static_cast<unsigned char>(s[at + 7]) & 0xF0) | 4);
    } else if (code == 0xB5 && (static_cast<unsigned char>(s[at + 4]) >> 4) == 1) {
      setBit(s, bits + 12, false);  // sequence extension: progressive_sequence
    } else if (code == 0xB5 && (static_cast<unsigned char>(s[at + 4]) >> 4) == 8) {
      // Picture coding extension: top_field_first, repeat_first_field,
      // chroma_420_type and progressive_frame.
      const bool* flags = kPattern[pictures++ % 4];
      setBit(s, bits + 24, flags[0]);
      setBit(s, bits + 30, flags[1]);
      setBit(s, bits + 31, true);
      setBit(s, bits + 32, true);
    }
  }
  return pictures;
}

std::string softPulldownFilm() {
  return cachedFixture("soft-pulldown-film.mpg", [](const std::string& out) {
    const std::string film = out + ".m2v";
    make(ffmpeg({picture("352x240", "24000/1001"),
                 {"-c:v", "mpeg2video", "-b:v", "2M", "-g", "12", "-bf", "2", "-f", "mpeg2video",
                  film}}),
         out);
    std::string stream = readFile(film);
    if (setSoftPulldown(stream) < 200) throw std::runtime_error("no pictures flagged in " + film);
    writeFile(film, stream);
    make(ffmpeg({{"-f", "mpegvideo", "-i", film},
                 sound(440),
                 {"-map", "0:v", "-map", "1:a", "-c:v", "copy", "-c:a", "mp2", "-b:a", "192k",
                  "-ac", "2", "-f", "vob", out}}),
         out);
    fs::remove(film);
  });
}

std::string twoAudioTransportStream() {
  return cachedFixture("two-audio-broadcast.ts", [](const std::string& out) {
    // The recording began 0.4 s before a keyframe: its sound starts first.
    make(ffmpeg({{"-itsoffset", "0.4"},
                 picture("352x288", "25"),
                 sound(440, "10.4"),
                 sound(880, "10.4"),
                 {"-map",
                  "0:v",
                  "-map",
                  "1:a",
                  "-map",
                  "2:a",
                  "-c:v",
                  "mpeg2video",
                  "-b:v",
                  "2M",
                  "-g",
                  "12",
                  "-c:a",
                  "ac3",
                  "-b:a",
                  "192k",
                  "-ac",
                  "2",
                  "-streamid",
                  "0:0x100",
                  "-streamid",
                  "1:0x120",
                  "-streamid",
                  "2:0x110",
                  "-metadata:s:a:0",
                  "language=eng",
                  "-metadata:s:a:1",
                  "language=fre",
                  "-f",
                  "mpegts",
                  out}}),
         out);
  });
}

std::string portraitPhoneVideo() {
  return cachedFixture("portrait-phone.mp4", [](const std::string& out) {
    // The upright picture, stored turned a quarter the other way.
    const std::string stored = out + ".stored.mp4";
    const std::string box = std::to_string(kPortraitBox);
    make(ffmpeg({{"-f", "lavfi", "-i",
                  "color=c=0x303030:size=180x320:rate=30:duration=" + std::to_string(kSeconds) +
                      ",drawbox=x=0:y=0:w=" + box + ":h=" + box + ":color=white:t=fill"},
                 sound(440),
                 {"-vf", "transpose=cclock", "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt",
                  "yuv420p", "-c:a", "aac", "-ac", "2", "-f", "mp4", stored}}),
         out);
    // ffmpeg writes the display matrix when it copies the stream: a "rotate"
    // of 270 is a turn of -90 degrees, as a phone's camera stores it.
    make(ffmpeg({{"-i", stored, "-c", "copy", "-metadata:s:v:0", "rotate=270", "-f", "mp4", out}}),
         out);
    fs::remove(stored);
  });
}

std::string variableRatePhoneVideo() {
  return cachedFixture("variable-rate-phone.mp4", [](const std::string& out) {
    make(ffmpeg({picture("320x240", "30"),
                 sound(440),
                 {"-vf", "select='not(between(t,3,7))+not(mod(n,2))'", "-fps_mode", "vfr", "-c:v",
                  "libx264", "-preset", "ultrafast", "-bf", "0", "-pix_fmt", "yuv420p", "-c:a",
                  "aac", "-ac", "2", "-f", "mp4", out}}),
         out);
  });
}

}  // namespace velmora::test::media
