#include "platform/StreamProbe.h"

#include "platform/LibavLoader.h"

#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace velmora {
namespace {

constexpr int kFramesRead = 600;
constexpr int kIndexEntriesRead = 200000;

std::optional<double> startOf(const AVStream* stream) {
  if (stream->start_time == AV_NOPTS_VALUE) return std::nullopt;
  return static_cast<double>(stream->start_time) * av_q2d(stream->time_base);
}

int rotationOf(const AVStream* stream) {
  size_t size = 0;
  const uint8_t* matrix = libav::functions().sideData(stream, AV_PKT_DATA_DISPLAYMATRIX, &size);
  if (!matrix || size < 9 * sizeof(int32_t)) return 0;
  int32_t values[9];
  std::memcpy(values, matrix, sizeof values);
  return clockwiseTurn(libav::functions().rotationGet(values));
}

// The frame times from the index, when it lists every frame (MP4, MOV).
std::vector<double> indexedTimes(AVStream* stream) {
  std::vector<double> times;
  const int entries = libav::functions().indexEntries(stream);
  // Other demuxers index only the keyframes they met.
  if (entries < 8 || stream->nb_frames <= 0 || entries < stream->nb_frames * 9 / 10) return times;
  const double unit = av_q2d(stream->time_base);
  for (int i = 0; i < entries && i < kIndexEntriesRead; ++i)
    if (const AVIndexEntry* entry = libav::functions().indexEntry(stream, i))
      times.push_back(static_cast<double>(entry->timestamp) * unit);
  return times;
}

// The times of the first frames, as the demuxer (and its parser) gives them
// (in decoding order: the same durations, in another order).
std::vector<double> readTimes(AVFormatContext* context, int video) {
  std::vector<double> times;
  const libav::Functions& av = libav::functions();
  AVPacket* packet = av.packetAlloc();
  if (!packet) return times;
  const double unit = av_q2d(context->streams[video]->time_base);
  while (static_cast<int>(times.size()) < kFramesRead && av.readFrame(context, packet) >= 0) {
    if (packet->stream_index == video) {
      // Decoding stamps, where there are: some frames of a program stream
      // carry no presentation stamp, and those that do are in another order.
      const int64_t stamp = packet->dts != AV_NOPTS_VALUE ? packet->dts : packet->pts;
      if (stamp != AV_NOPTS_VALUE) times.push_back(static_cast<double>(stamp) * unit);
    }
    av.packetUnref(packet);
  }
  av.packetFree(&packet);
  return times;
}

void learnVideo(AVFormatContext* context, int video, StreamFacts& facts) {
  AVStream* stream = context->streams[video];
  facts.rotation = rotationOf(stream);
  facts.storedInShowingOrder = stream->codecpar->video_delay == 0;
  std::vector<double> times = indexedTimes(stream);
  if (times.empty()) times = readTimes(context, video);
  const FrameTiming timing =
      analyseFrameTiming(std::move(times), stream->codecpar->codec_id == AV_CODEC_ID_MPEG2VIDEO);
  facts.variableRate = timing.variableRate;
  facts.softPulldown = timing.softPulldown;
  facts.shownRate = timing.shownRate;
}

}  // namespace

StreamFacts probeStreams(const std::string& path) {
  StreamFacts facts;
  libav::Input input = libav::openInput(path);
  if (!input) return facts;
  facts.probed = true;
  facts.container = input->iformat->name;
  if (input->duration > 0) facts.seconds = static_cast<double>(input->duration) / AV_TIME_BASE;
  // Only a transport stream's ids (its PIDs) are the ones the player names.
  const bool ownIds = std::strcmp(input->iformat->name, "mpegts") == 0;
  const int video =
      libav::functions().findBestStream(input.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  const std::optional<double> pictureStart =
      video >= 0 ? startOf(input->streams[video]) : std::nullopt;
  for (unsigned i = 0; i < input->nb_streams; ++i) {
    const AVStream* stream = input->streams[i];
    if (stream->codecpar->codec_type != AVMEDIA_TYPE_AUDIO) continue;
    const std::optional<double> start = startOf(stream);
    facts.audioTracks.push_back({ownIds ? std::to_string(stream->id) : std::string(),
                                 stream->codecpar->ch_layout.nb_channels,
                                 pictureStart && start ? *pictureStart - *start : 0});
  }
  if (video >= 0) learnVideo(input.get(), video, facts);
  return facts;
}

}  // namespace velmora
