#include "platform/StreamProbe.h"

#include <dlfcn.h>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/display.h>
}

#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace velmora {
namespace {

constexpr int kFramesRead = 600;
constexpr int kIndexEntriesRead = 200000;

#define VELMORA_SONAME(name, major) "lib" name ".so." AV_STRINGIFY(major)

// The libraries are loaded when a file is first probed, not when a program
// starts: libavformat brings 134 libraries with it, which cost every start
// of the step runner (run several times a job) 20 ms, and most starts never
// probe (the answer is cached with the file).
struct Libav {
  decltype(&avformat_open_input) openInput = nullptr;
  decltype(&avformat_find_stream_info) findStreamInfo = nullptr;
  decltype(&avformat_close_input) closeInput = nullptr;
  decltype(&av_find_best_stream) findBestStream = nullptr;
  decltype(&av_read_frame) readFrame = nullptr;
  decltype(&avformat_index_get_entries_count) indexEntries = nullptr;
  decltype(&avformat_index_get_entry) indexEntry = nullptr;
  decltype(&av_stream_get_side_data) sideData = nullptr;
  decltype(&av_packet_alloc) packetAlloc = nullptr;
  decltype(&av_packet_unref) packetUnref = nullptr;
  decltype(&av_packet_free) packetFree = nullptr;
  decltype(&av_log_set_level) setLogLevel = nullptr;
  decltype(&av_display_rotation_get) rotationGet = nullptr;
  bool loaded = false;
};

template <typename Function>
bool resolve(void* library, const char* name, Function& function) {
  function = library ? reinterpret_cast<Function>(::dlsym(library, name)) : nullptr;
  return function != nullptr;
}

Libav loadLibav() {
  Libav av;
  void* format = ::dlopen(VELMORA_SONAME("avformat", LIBAVFORMAT_VERSION_MAJOR), RTLD_NOW);
  void* codec = ::dlopen(VELMORA_SONAME("avcodec", LIBAVCODEC_VERSION_MAJOR), RTLD_NOW);
  void* util = ::dlopen(VELMORA_SONAME("avutil", LIBAVUTIL_VERSION_MAJOR), RTLD_NOW);
  av.loaded = resolve(format, "avformat_open_input", av.openInput) &&
              resolve(format, "avformat_find_stream_info", av.findStreamInfo) &&
              resolve(format, "avformat_close_input", av.closeInput) &&
              resolve(format, "av_find_best_stream", av.findBestStream) &&
              resolve(format, "av_read_frame", av.readFrame) &&
              resolve(format, "avformat_index_get_entries_count", av.indexEntries) &&
              resolve(format, "avformat_index_get_entry", av.indexEntry) &&
              resolve(format, "av_stream_get_side_data", av.sideData) &&
              resolve(codec, "av_packet_alloc", av.packetAlloc) &&
              resolve(codec, "av_packet_unref", av.packetUnref) &&
              resolve(codec, "av_packet_free", av.packetFree) &&
              resolve(util, "av_log_set_level", av.setLogLevel) &&
              resolve(util, "av_display_rotation_get", av.rotationGet);
  if (av.loaded) av.setLogLevel(AV_LOG_QUIET);  // a damaged file is the player's to report
  return av;
}

const Libav& libav() {
  static const Libav loaded = loadLibav();
  return loaded;
}

struct InputCloser {
  void operator()(AVFormatContext* context) const { libav().closeInput(&context); }
};
using Input = std::unique_ptr<AVFormatContext, InputCloser>;

Input openInput(const std::string& path) {
  const Libav& av = libav();
  AVFormatContext* context = nullptr;
  if (!av.loaded || av.openInput(&context, path.c_str(), nullptr, nullptr) < 0) return nullptr;
  Input input(context);
  if (av.findStreamInfo(context, nullptr) < 0) return nullptr;
  return input;
}

std::optional<double> startOf(const AVStream* stream) {
  if (stream->start_time == AV_NOPTS_VALUE) return std::nullopt;
  return static_cast<double>(stream->start_time) * av_q2d(stream->time_base);
}

int rotationOf(const AVStream* stream) {
  size_t size = 0;
  const uint8_t* matrix = libav().sideData(stream, AV_PKT_DATA_DISPLAYMATRIX, &size);
  if (!matrix || size < 9 * sizeof(int32_t)) return 0;
  int32_t values[9];
  std::memcpy(values, matrix, sizeof values);
  return clockwiseTurn(libav().rotationGet(values));
}

// The frame times from the index, when it lists every frame (MP4, MOV).
std::vector<double> indexedTimes(AVStream* stream) {
  std::vector<double> times;
  const int entries = libav().indexEntries(stream);
  // Other demuxers index only the keyframes they met.
  if (entries < 8 || stream->nb_frames <= 0 || entries < stream->nb_frames * 9 / 10) return times;
  const double unit = av_q2d(stream->time_base);
  for (int i = 0; i < entries && i < kIndexEntriesRead; ++i)
    if (const AVIndexEntry* entry = libav().indexEntry(stream, i))
      times.push_back(static_cast<double>(entry->timestamp) * unit);
  return times;
}

// The times of the first frames, as the demuxer (and its parser) gives them
// (in decoding order: the same durations, in another order).
std::vector<double> readTimes(AVFormatContext* context, int video) {
  std::vector<double> times;
  const Libav& av = libav();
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
  Input input = openInput(path);
  if (!input) return facts;
  facts.probed = true;
  facts.container = input->iformat->name;
  if (input->duration > 0) facts.seconds = static_cast<double>(input->duration) / AV_TIME_BASE;
  // Only a transport stream's ids (its PIDs) are the ones the player names.
  const bool ownIds = std::strcmp(input->iformat->name, "mpegts") == 0;
  const int video = libav().findBestStream(input.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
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
