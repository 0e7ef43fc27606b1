#pragma once

// What an encoded file holds, measured for the end-to-end tests with the
// tools of another project (ffprobe, ffmpeg), so that Velmora's own output
// check is never its own judge: stream headers, the length of each stream
// once decoded with the decoder's complaints, and the decoded pictures.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velmora::test {

struct ProbedStream {
  std::string type;   // "video", "audio"
  std::string codec;  // codec_name
  std::string tag;    // codec_tag_string (the FourCC of AVI video)
  int width = 0;
  int height = 0;
  std::optional<double> headerSeconds;  // as the header states it
  long long bitRate = 0;
};

struct Probe {
  std::vector<ProbedStream> streams;
  std::optional<double> formatSeconds;
  const ProbedStream* first(const std::string& type) const;
  int count(const std::string& type) const;
};

Probe probe(const std::string& path);

// The stream ("v" or "a") decoded from start to end: the time reached and
// the decoder's and the demuxer's complaints (one per line).
struct Decoded {
  double seconds = 0;
  std::vector<std::string> complaints;
};
Decoded decodeStream(const std::string& path, const std::string& stream);

// Every decoded picture of the first video stream as 8-bit grey rows,
// `width` x `height` bytes each (the output's own size), from its first
// picture on: a picture the header starts a few frames after the sound is
// not repeated to fill the time before it.
std::vector<std::string> greyPictures(const std::string& path, int width, int height);

// The player's identification of the file: its "ID_NAME=value" lines, the
// last value of `name` ("" when absent).
std::string playerIdentifies(const std::string& path, const std::string& name);

// The picture at `seconds`, as above.
std::string greyPictureAt(const std::string& path, double seconds, int width, int height);

}  // namespace velmora::test
