#pragma once

// The libavformat side shared by the keyframe index and the source pieces:
// an opened input that closes itself, and the video stream MEncoder
// encodes (the first that is not a cover picture).

#include <memory>
#include <string>

extern "C" {
#include <libavformat/avformat.h>
}

namespace velmora::libav {

struct InputCloser {
  void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
using Input = std::unique_ptr<AVFormatContext, InputCloser>;

struct PacketFree {
  void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
using Packet = std::unique_ptr<AVPacket, PacketFree>;

// The opened file with its streams found, every stream but its first video
// stream discarded; nullptr when libavformat cannot read it. `video` is the
// stream's number.
inline Input openVideo(const std::string& path, int& video) {
  av_log_set_level(AV_LOG_QUIET);
  AVFormatContext* opened = nullptr;
  if (avformat_open_input(&opened, path.c_str(), nullptr, nullptr) < 0) return nullptr;
  Input input(opened);
  if (avformat_find_stream_info(input.get(), nullptr) < 0) return nullptr;
  video = -1;
  for (unsigned i = 0; i < input->nb_streams; ++i) {
    const AVStream& stream = *input->streams[i];
    if (video < 0 && stream.codecpar->codec_type == AVMEDIA_TYPE_VIDEO &&
        !(stream.disposition & AV_DISPOSITION_ATTACHED_PIC))
      video = static_cast<int>(i);
    else
      input->streams[i]->discard = AVDISCARD_ALL;
  }
  return video < 0 ? nullptr : std::move(input);
}

}  // namespace velmora::libav
