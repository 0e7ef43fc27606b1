/*
 * Makes a black clip and a one-line subtitle file, and measures a burnt-in subtitle by counting
 * bright pixels in one decoded picture. The picture comes from greyPictureAt, so the count depends
 * on ffmpeg decoding the output at that time.
 */
#include "tests/support/SubtitleFixtures.h"

#include <algorithm>
#include <cstdio>

#include "tests/support/MediaFixtures.h"
#include "tests/support/OutputProbe.h"
#include "tests/support/TestEnvironment.h"

namespace velmora::test::media {

std::string blackBFramesMkv() {
  // The callback writes the clip to the path it is given. Naming the matroska format keeps the
  // container independent of that path's extension.
  return cachedFixture("black-bframes.mkv", [](const std::string& out) {
    runFixtureTool({"ffmpeg",   "-hide_banner",
                    "-nostdin", "-loglevel",
                    "error",    "-y",
                    "-f",       "lavfi",
                    "-i",       "color=c=black:size=320x240:rate=25:duration=6",
                    "-f",       "lavfi",
                    "-i",       "sine=frequency=440:sample_rate=44100:duration=6",
                    "-c:v",     "mpeg4",
                    "-bf",      "2",
                    "-g",       "25",
                    "-c:a",     "libmp3lame",
                    "-b:a",     "64k",
                    "-f",       "matroska",
                    out},
                   out + ".log");
    std::remove((out + ".log").c_str());
  });
}

void writeOneLineSrt(const std::string& path, const std::string& start, const std::string& end) {
  writeFile(path, "1\n" + start + " --> " + end + "\nHELLO WORLD\n\n");
}

int subtitlePixelsAt(const std::string& output, double seconds) {
  // The size must be the output's real one, since nothing is scaled. When no picture can be read
  // the string is empty and the count is 0, just as for a picture without a subtitle.
  const std::string picture = greyPictureAt(output, seconds, 320, 240);
  return static_cast<int>(std::count_if(
      picture.begin(), picture.end(), [](char c) { return static_cast<unsigned char>(c) > 160; }));
}

}  // namespace velmora::test::media
