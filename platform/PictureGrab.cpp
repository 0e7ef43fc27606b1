/*
 * Gets stream lengths and decoded pictures out of a media file through libavformat and libavcodec.
 * Decoding starts in openVideo, which opens the container and a decoder for its best video stream;
 * decodeFrames then feeds packets in and hands each picture to a callback whose result says
 * whether to go on. readStreamLengths stops at the container and opens no decoder. Pictures for
 * callers pass through grey and, in picturesBetween, upright. decodeVideo shares the global
 * activeLog with the libraries' log callback, so calls to it must not overlap in one process.
 */
#include "platform/PictureGrab.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/display.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <memory>
#include <mutex>

namespace velmora {
namespace {

// The FFmpeg functions that take the address of a pointer also null it. Here that is the by-value
// parameter, so the unique_ptr's own pointer is left to the unique_ptr.
struct FormatCloser {
  void operator()(AVFormatContext* c) const { avformat_close_input(&c); }
};
struct CodecFreer {
  void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameFreer {
  void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketFreer {
  void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct ScalerFreer {
  void operator()(SwsContext* s) const { sws_freeContext(s); }
};
using Format = std::unique_ptr<AVFormatContext, FormatCloser>;
using Codec = std::unique_ptr<AVCodecContext, CodecFreer>;
using Frame = std::unique_ptr<AVFrame, FrameFreer>;
using Packet = std::unique_ptr<AVPacket, PacketFreer>;
using Scaler = std::unique_ptr<SwsContext, ScalerFreer>;

std::string errorText(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

// What the decoders report while a stream is decoded whole. The libraries
// log through one process-wide callback, from their worker threads too.
struct DecoderLog {
  // Counted without the lock, since several worker threads may report at once; `lock` covers only
  // `first`.
  std::atomic<uint64_t> errors{0};
  std::mutex lock;
  std::string first;
};
// Points at a local of decodeVideo while that runs and is null otherwise.
DecoderLog* activeLog = nullptr;

// A custom callback receives messages of all levels, whatever av_log_set_level says, so the level
// is compared here. Lower numbers are graver: a warning (24) is dropped, a fatal error (8) is
// counted.
void countErrors(void* object, int level, const char* format, va_list args) {
  if (level > AV_LOG_ERROR || !activeLog) return;
  // Only what a decoder says counts; the reader's complaints about the
  // file's end are not the stream's pictures.
  AVClass* kind = object ? *static_cast<AVClass**>(object) : nullptr;
  // An object given to av_log starts with a pointer to its AVClass, which is what the cast above
  // reads. Without a class there is no telling who speaks.
  if (!kind) return;
  // Codec contexts share one class for encoders and decoders, so the category has to be asked of
  // the object itself where the class offers that.
  const AVClassCategory category = kind->get_category ? kind->get_category(object) : kind->category;
  if (category != AV_CLASS_CATEGORY_DECODER) return;
  // The increment returns the old count, so just the one thread that saw 0 goes on to store its
  // text; later messages are only counted.
  if (activeLog->errors++ > 0) return;
  char line[256];
  std::vsnprintf(line, sizeof line, format, args);
  std::lock_guard<std::mutex> guard(activeLog->lock);
  activeLog->first = line;
  while (!activeLog->first.empty() &&
         (activeLog->first.back() == '\n' || activeLog->first.back() == ' '))
    activeLog->first.pop_back();
  // Line breaks at the end are already trimmed; control characters left inside become spaces, so
  // the text stays on one line.
  for (char& c : activeLog->first)
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
}

// Without `probeStreams` only what opening the container yields is known. With it, packets are
// read ahead to fill in stream parameters, which a decoder needs and which costs time.
Result<Format> open(const std::string& path, bool probeStreams) {
  av_log_set_level(AV_LOG_ERROR);  // the libraries' notes are not the check's
  AVFormatContext* raw = nullptr;
  const int opened = avformat_open_input(&raw, path.c_str(), nullptr, nullptr);
  if (opened < 0) return fail("cannot open " + path + ": " + errorText(opened));
  // Ownership is taken only now: on failure avformat_open_input has already freed the context.
  Format format(raw);
  if (probeStreams) {
    const int found = avformat_find_stream_info(format.get(), nullptr);
    if (found < 0) return fail("cannot read the streams of " + path + ": " + errorText(found));
  }
  return format;
}

// Example: timestamp 180000 in a time base of 1/90000 is 2.0 seconds.
double seconds(int64_t ts, AVRational base) { return static_cast<double>(ts) * av_q2d(base); }

// The stream's length, from its own header or, for containers that give
// only their own (Matroska), nothing.
std::optional<double> streamSeconds(const AVStream* s) {
  if (s->duration == AV_NOPTS_VALUE || s->duration <= 0) return std::nullopt;
  return seconds(s->duration, s->time_base);
}

// `stream` is an index into format->streams. Members are destroyed in reverse order, so the codec
// context goes before the container.
struct VideoDecoder {
  Format format;
  Codec codec;
  int stream = -1;
};

// `threads` 0: as many as the machine has (the pictures are the same).
Result<VideoDecoder> openVideo(const std::string& path, int threads = 0) {
  auto format = open(path, true);
  if (!format) return format.takeError();
  VideoDecoder d;
  d.format = std::move(format).value();
  const AVCodec* decoder = nullptr;
  d.stream = av_find_best_stream(d.format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
  if (d.stream < 0 || !decoder) return fail("no video stream that can be decoded in " + path);
  d.codec.reset(avcodec_alloc_context3(decoder));
  if (!d.codec) return fail("out of memory");
  avcodec_parameters_to_context(d.codec.get(), d.format->streams[d.stream]->codecpar);
  // The thread count takes effect only when it is set before avcodec_open2.
  d.codec->thread_count = threads;
  const int opened = avcodec_open2(d.codec.get(), decoder, nullptr);
  if (opened < 0) return fail("cannot start the video decoder: " + errorText(opened));
  return d;
}

// Decodes packets of the video stream, handing each picture to `take`
// until it returns false or the stream ends (the decoder is drained).
template <typename Take>
Status decodeFrames(VideoDecoder& d, Take take) {
  Packet packet(av_packet_alloc());
  Frame frame(av_frame_alloc());
  if (!packet || !frame) return fail("out of memory");
  bool draining = false;
  while (true) {
    if (!draining) {
      const int read = av_read_frame(d.format.get(), packet.get());
      if (read < 0) {
        draining = true;
        // A null packet starts draining: the decoder gives out the pictures it still holds back
        // for reordering or threading, then AVERROR_EOF, which ends the function with success.
        avcodec_send_packet(d.codec.get(), nullptr);
      } else if (packet->stream_index != d.stream) {
        av_packet_unref(packet.get());
        continue;
      } else {
        // A damaged packet shows in the decoder's log; decoding goes on.
        (void)avcodec_send_packet(d.codec.get(), packet.get());
        av_packet_unref(packet.get());
      }
    }
    // One packet may yield no picture or several. Receiving until EAGAIN empties the decoder, so
    // that it accepts the next packet.
    while (true) {
      const int got = avcodec_receive_frame(d.codec.get(), frame.get());
      if (got == AVERROR_EOF) return Status::success();
      if (got == AVERROR(EAGAIN)) break;
      if (got < 0) return fail("the video does not decode: " + errorText(got));
      // The frame's buffers are released right after the call, so `take` must copy whatever it
      // wants to keep.
      const bool more = take(*frame);
      av_frame_unref(frame.get());
      // Stopping early is a success too; a callback that stops for a reason of its own must record
      // it in its own variable, as `late` does in picturesBetween.
      if (!more) return Status::success();
    }
  }
}

// Gives back an untouched, empty picture when no scaler can be made for the frame's format or
// size.
GreyPicture grey(const AVFrame& frame, int width, int height) {
  GreyPicture picture;
  Scaler scaler(sws_getContext(frame.width, frame.height, static_cast<AVPixelFormat>(frame.format),
                               width, height, AV_PIX_FMT_GRAY8, SWS_BICUBIC, nullptr, nullptr,
                               nullptr));
  if (!scaler) return picture;
  picture.width = width;
  picture.height = height;
  picture.pixels.assign(static_cast<size_t>(width) * height, 0);
  // GRAY8 has a single plane, so the other three stay null; the stride equals the width because
  // rows are stored without padding.
  uint8_t* planes[4] = {picture.pixels.data(), nullptr, nullptr, nullptr};
  int strides[4] = {width, 0, 0, 0};
  sws_scale(scaler.get(), frame.data, frame.linesize, 0, frame.height, planes, strides);
  return picture;
}

// Quarter turns (clockwise) that set the stream's picture upright.
int uprightTurns(const AVStream* s) {
  const uint8_t* matrix = av_stream_get_side_data(s, AV_PKT_DATA_DISPLAYMATRIX, nullptr);
  if (!matrix) return 0;
  // The library gives the angle counterclockwise; the sign is changed to count clockwise. A matrix
  // that cannot be read as a rotation gives NaN, which counts as no turn.
  const double degrees = -av_display_rotation_get(reinterpret_cast<const int32_t*>(matrix));
  if (std::isnan(degrees)) return 0;
  // In C++ the remainder of a negative number is negative, hence the added 4. Example: -90 degrees
  // rounds to -1 turn, -1 + 4 = 3, so three clockwise turns.
  return (static_cast<int>(std::lround(degrees / 90.0)) % 4 + 4) % 4;
}

GreyPicture upright(GreyPicture picture, int turns) {
  for (int i = 0; i < turns; ++i) picture = turned(picture, 1);
  return picture;
}

double frameTime(const AVFrame& frame, const VideoDecoder& d) {
  const AVStream* s = d.format->streams[d.stream];
  const int64_t ts = frame.best_effort_timestamp;
  // Times count from the container's start, converted from microseconds to stream units. Example:
  // a start of 1000000 becomes 90000 in a base of 1/90000, so timestamp 135000 is 0.5 seconds.
  // Without a container start the stream's own is used, then 0.
  const int64_t start = d.format->start_time != AV_NOPTS_VALUE
                            ? av_rescale_q(d.format->start_time, AV_TIME_BASE_Q, s->time_base)
                            : (s->start_time != AV_NOPTS_VALUE ? s->start_time : 0);
  return ts == AV_NOPTS_VALUE ? 0 : seconds(ts - start, s->time_base);
}

}  // namespace

Result<StreamLengths> readStreamLengths(const std::string& path) {
  auto format = open(path, false);
  if (!format) return format.takeError();
  StreamLengths lengths;
  const AVFormatContext* f = format->get();
  for (unsigned i = 0; i < f->nb_streams; ++i) {
    const AVStream* s = f->streams[i];
    const AVMediaType type = s->codecpar->codec_type;
    // Cover art is stored as a video stream of one still picture, and its length would say nothing
    // about the film.
    if (type == AVMEDIA_TYPE_VIDEO && !(s->disposition & AV_DISPOSITION_ATTACHED_PIC) &&
        !lengths.videoSeconds) {
      lengths.videoSeconds = streamSeconds(s);
      // The library gives 0 when the number of frames is unknown; videoFrames then stays empty.
      if (s->nb_frames > 0) lengths.videoFrames = static_cast<uint64_t>(s->nb_frames);
    } else if (type == AVMEDIA_TYPE_AUDIO && !lengths.audioSeconds) {
      lengths.audioSeconds = streamSeconds(s);
    }
  }
  return lengths;
}

Result<GreyPicture> firstPicture(const std::string& path) {
  auto decoder = openVideo(path);
  if (!decoder) return decoder.takeError();
  GreyPicture picture;
  Status decoded = decodeFrames(decoder.value(), [&](const AVFrame& frame) {
    picture = grey(frame, frame.width, frame.height);
    return false;
  });
  if (!decoded) return decoded.takeError();
  // Reached when the stream ended without a picture, or when grey could not convert the one it
  // got.
  if (picture.empty()) return fail("the video gives no picture");
  return picture;
}

Result<double> picturesBetween(const std::string& path, double from, double to, int width,
                               int height,
                               const std::function<void(double, const GreyPicture&)>& visit) {
  auto decoder = openVideo(path);
  if (!decoder) return decoder.takeError();
  VideoDecoder& d = decoder.value();
  const AVStream* s = d.format->streams[d.stream];
  const int turns = uprightTurns(s);
  const AVRational rate = av_guess_frame_rate(d.format.get(), d.format->streams[d.stream], nullptr);
  // With no known frame rate, 25 pictures a second are assumed.
  const double frameSeconds = rate.num > 0 && rate.den > 0 ? av_q2d(av_inv_q(rate)) : 0.04;
  // Seeking with stream -1 uses the container's clock in microseconds, while `from` counts from
  // the file's start, so the start has to be added.
  const int64_t base = d.format->start_time != AV_NOPTS_VALUE ? d.format->start_time : 0;
  // Turned a quarter, the picture is scaled to the turned size.
  const bool across = turns % 2 == 1;
  // A seek by time in an MPEG stream may land after the time asked for:
  // then it is asked for an earlier one, down to the file's start.
  Status decoded = Status::success();
  // Example: for `from` = 20 the seeks go to 20, 19, 16, 4 and 0, stopping at the first that is
  // not late. At 0 nothing earlier exists, so a late first picture is accepted there.
  for (double back : {0.0, 1.0, 4.0, 16.0, from}) {
    const double seekTo = std::max(0.0, from - back);
    const int64_t target = base + static_cast<int64_t>(seekTo * AV_TIME_BASE);
    if (av_seek_frame(d.format.get(), -1, target, AVSEEK_FLAG_BACKWARD) < 0 && seekTo > 0) continue;
    // Clears pictures and references from before the seek, and the drained state an earlier
    // attempt may have left, in which the decoder takes no more packets.
    avcodec_flush_buffers(d.codec.get());
    bool first = true;
    bool late = false;
    decoded = decodeFrames(d, [&](const AVFrame& frame) {
      const double at = frameTime(frame, d);
      // Half a frame absorbs rounding of timestamps: at 25 pictures a second and `from` = 10, a
      // first picture at 10.04 is late. The test comes before any visit, so an abandoned attempt
      // hands nothing to the caller.
      if (first && at > from + frameSeconds / 2 && seekTo > 0) {
        late = true;
        return false;
      }
      first = false;
      if (at > to + frameSeconds / 2) return false;
      // Example: for 320 x 180 and one quarter turn, the frame is scaled to 180 x 320, and turning
      // it gives 320 x 180.
      visit(at, upright(grey(frame, across ? height : width, across ? width : height), turns));
      return true;
    });
    if (!late) break;
  }
  if (!decoded) return decoded.takeError();
  return frameSeconds;
}

Result<DecodeReport> decodeVideo(const std::string& path, double seconds) {
  DecoderLog log;
  // Set before the callback is installed and cleared after it is replaced, so countErrors finds
  // the log in place throughout the decoding.
  activeLog = &log;
  av_log_set_callback(countErrors);
  DecodeReport report;
  // The decoder lives inside this lambda, so it is closed, with its messages delivered, before the
  // callback is put back and the log is read.
  Status decoded = [&]() -> Status {
    // One thread: frame threads decode ahead of the frames handed over,
    // and what they report past `seconds` would depend on the core count.
    auto decoder = openVideo(path, 1);
    if (!decoder) return decoder.takeError();
    return decodeFrames(decoder.value(), [&](const AVFrame& frame) {
      // The picture that reaches `seconds` is counted as well: at 25 pictures a second from time
      // 0, a limit of 1.0 gives 26 frames.
      ++report.frames;
      return frameTime(frame, decoder.value()) < seconds;
    });
  }();
  av_log_set_callback(av_log_default_callback);
  activeLog = nullptr;
  if (!decoded) return decoded.takeError();
  report.errors = log.errors;
  report.firstError = log.first;
  return report;
}

}  // namespace velmora
