/*
 * Copies one stretch of a source's video, packet by packet, into a new NUT file. The copy runs in
 * two phases that share one packet: a search seeks and reads until the wanted keyframe sits in it,
 * then a loop writes that packet and the ones after it. The keyframe's decoding time becomes the
 * piece's zero, is subtracted from the time stamps written, and is returned in seconds so the
 * caller can map back to the source's clock. Failures come back as error results, and the owning
 * handles close what was opened.
 */
#include "platform/SourcePieces.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/LibavInput.h"

namespace velmora {
namespace {

struct OutputCloser {
  // The I/O handle is closed first because the context holds the pointer to it; it is null when
  // the output was never opened.
  void operator()(AVFormatContext* context) const {
    if (context->pb) libav::functions().closeOutput(&context->pb);
    libav::functions().freeContext(context);
  }
};
using Output = std::unique_ptr<AVFormatContext, OutputCloser>;

Result<Output> openPiece(const std::string& path, const AVStream& from) {
  const libav::Functions& av = libav::functions();
  AVFormatContext* made = nullptr;
  if (av.allocOutput(&made, nullptr, "nut", path.c_str()) < 0 || !made)
    return fail("libavformat cannot write " + path);
  Output output(made);
  AVStream* stream = av.newStream(output.get(), nullptr);
  if (!stream || av.copyParameters(stream->codecpar, from.codecpar) < 0)
    return fail("libavformat cannot copy the video stream into " + path);
  // The tag belongs to the source's container; zero lets the NUT muxer pick its own.
  stream->codecpar->codec_tag = 0;
  stream->time_base = from.time_base;
  stream->avg_frame_rate = from.avg_frame_rate;
  if (av.openOutput(&output->pb, path.c_str(), AVIO_FLAG_WRITE) < 0 ||
      av.writeHeader(output.get(), nullptr) < 0)
    return fail("libavformat cannot write " + path);
  return output;
}

}  // namespace

Result<double> copySourcePiece(const std::string& source, double fromSeconds, double untilSeconds,
                               const std::string& output) {
  const libav::Functions& av = libav::functions();
  int video = -1;
  const libav::Input input = libav::openVideo(source, video);
  if (!input) return fail("libavformat finds no video it can read in " + source);
  const AVStream& stream = *input->streams[video];
  const double unit = av_q2d(stream.time_base);
  const auto target = static_cast<int64_t>(std::llround(fromSeconds / unit));
  auto piece = openPiece(output, stream);
  if (!piece) return piece.takeError();
  const libav::Packet packet(av.packetAlloc());
  // One millisecond in time base units, and at least one unit: 90 at 1/90000, but 1 at 1/25, where
  // 0.025 rounds to 0.
  const int64_t slack = std::max<int64_t>(1, std::llround(0.001 / unit));
  auto atKeyframe = [&] {
    return packet->stream_index == video && (packet->flags & AV_PKT_FLAG_KEY) &&
           packet->pts != AV_NOPTS_VALUE && std::llabs(packet->pts - target) <= slack;
  };
  // A seek lands on the keyframe at or before the time asked, by its decoding
  // time where the container seeks by that (a transport stream: just after
  // a keyframe whose pictures are reordered), so it is asked for a second
  // earlier, then ten, then the file is read from its start.
  bool found = false;
  for (double before : {1.0, 10.0, -1.0}) {
    const bool fromStart = before < 0;
    // With a 1/90000 time base and a keyframe at 40 s, target is 3600000 and the first try asks
    // for 3510000.
    const int64_t at = fromStart ? 0 : target - std::llround(before / unit);
    if (av.seekFrame(input.get(), video, at,
                     AVSEEK_FLAG_BACKWARD | (fromStart ? AVSEEK_FLAG_ANY : 0)) < 0 &&
        !fromStart)
      continue;
    // A match leaves the loop without being released, since the copy below starts from it.
    while (!found && av.readFrame(input.get(), packet.get()) >= 0) {
      found = atKeyframe();
      // Past it: this seek landed too late.
      if (!found && packet->stream_index == video && packet->dts != AV_NOPTS_VALUE &&
          packet->dts > target + std::llround(1.0 / unit)) {
        av.packetUnref(packet.get());
        break;
      }
      if (!found) av.packetUnref(packet.get());
    }
    if (found) break;
  }
  std::optional<int64_t> origin;
  // A keyframe decoded at 3597000 and shown at 3600000 is thus written with 0 and 3000.
  if (found) origin = packet->dts != AV_NOPTS_VALUE ? packet->dts : packet->pts;
  // The keyframe's packet is in `packet`: written first, then the rest.
  for (bool first = true; found && (first || av.readFrame(input.get(), packet.get()) >= 0);
       first = false) {
    if (packet->stream_index != video) {
      av.packetUnref(packet.get());
      continue;
    }
    const int64_t decodeTime = packet->dts != AV_NOPTS_VALUE ? packet->dts : packet->pts;
    if (untilSeconds >= 0 && decodeTime != AV_NOPTS_VALUE &&
        static_cast<double>(decodeTime) * unit > untilSeconds + 1.0) {
      av.packetUnref(packet.get());
      break;
    }
    if (packet->pts != AV_NOPTS_VALUE) packet->pts -= *origin;
    if (packet->dts != AV_NOPTS_VALUE) packet->dts -= *origin;
    packet->stream_index = 0;
    packet->pos = -1;
    // Writing the header may have changed the output stream's time base, so it is read back here.
    av.rescalePacket(packet.get(), stream.time_base, (*piece)->streams[0]->time_base);
    const int written = av.writeFrame(piece->get(), packet.get());
    av.packetUnref(packet.get());
    if (written < 0) return fail("libavformat cannot write " + output);
  }
  if (!origin)
    return fail("the keyframe at " + std::to_string(fromSeconds) + " s is not in " + source);
  if (av.writeTrailer(piece->get()) < 0) return fail("libavformat cannot finish " + output);
  return static_cast<double>(*origin) * unit;
}

}  // namespace velmora
