#include "platform/CutKeyframe.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/LibavLoader.h"

namespace velmora {
namespace {

// Decode order puts B pictures after the picture they follow: the first
// picture is the earliest of the opening packets.
constexpr int kOpeningPackets = 64;
// How far past the asked start the packets are read: a keyframe stored
// after pictures shown before it is found, and a seek that landed late is
// noticed.
constexpr double kReadPastSeconds = 2;
constexpr double kStepsBack[] = {0, 5, 30, 120};

// The first video stream that is not a cover picture, the one MEncoder
// encodes; the others are not read. -1 when there is none.
int videoStream(AVFormatContext& input) {
  int video = -1;
  for (unsigned i = 0; i < input.nb_streams; ++i) {
    AVStream& stream = *input.streams[i];
    if (video < 0 && stream.codecpar->codec_type == AVMEDIA_TYPE_VIDEO &&
        !(stream.disposition & AV_DISPOSITION_ATTACHED_PIC))
      video = static_cast<int>(i);
    else
      stream.discard = AVDISCARD_ALL;
  }
  return video;
}

struct Reader {
  AVFormatContext* context;
  int video;
  const libav::Functions& av = libav::functions();
  const libav::Packet packet{av.packetAlloc()};

  // The next video packet's time stamp and key flag; nullopt at the end.
  std::optional<std::pair<int64_t, bool>> next() {
    while (av.readFrame(context, packet.get()) >= 0) {
      // AVI stores no presentation times: its decode times are theirs.
      const int64_t pts = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
      const bool ours = packet->stream_index == video && pts != AV_NOPTS_VALUE &&
                        !(packet->flags & AV_PKT_FLAG_DISCARD);
      const std::pair<int64_t, bool> found{pts, (packet->flags & AV_PKT_FLAG_KEY) != 0};
      av.packetUnref(packet.get());
      if (ours) return found;
    }
    return std::nullopt;
  }

  // The last keyframe at or before `target` among the packets read from
  // here to `until`; nullopt when none.
  std::optional<int64_t> lastKeyframe(int64_t target, int64_t until) {
    std::optional<int64_t> best;
    while (auto read = next()) {
      if (read->second && read->first <= target && (!best || read->first > *best))
        best = read->first;
      if (read->first > until) break;
    }
    return best;
  }
};

}  // namespace

Result<CutKeyframe> keyframeAtOrBefore(const std::string& path, double seconds) {
  const libav::Functions& av = libav::functions();
  if (!av.loaded) return fail("libavformat cannot be loaded");
  const libav::Input input = libav::openInput(path);
  const int video = input ? videoStream(*input) : -1;
  if (video < 0) return fail("libavformat finds no video it can read in " + path);
  AVStream& stream = *input->streams[video];
  const double base = av_q2d(stream.time_base);
  const AVRational rate = av.guessFrameRate(input.get(), &stream, nullptr);
  if (rate.num <= 0 || rate.den <= 0 || base <= 0) return fail("the video's frame rate is unknown");

  Reader reader{input.get(), video};
  std::optional<int64_t> first;
  for (int i = 0; i < kOpeningPackets; ++i) {
    const auto read = reader.next();
    if (!read) break;
    first = first ? std::min(*first, read->first) : read->first;
  }
  if (!first) return fail("the video has no time stamps");
  CutKeyframe found;
  found.fps = av_q2d(rate);
  const auto ticks = [&](double s) { return static_cast<int64_t>(s / base + 0.5); };
  // Rounding: a keyframe half a frame after the asked time is its frame.
  const int64_t target =
      *first + static_cast<int64_t>(std::floor((seconds + 0.5 / found.fps) / base + 1e-6));
  const int64_t until = target + ticks(kReadPastSeconds);

  // A container without an index (a transport stream) may land past the
  // keyframe: further back each time, last from the very start.
  std::optional<int64_t> keyframe;
  for (const double back : kStepsBack) {
    if (av.seekFrame(input.get(), video, target - ticks(back), AVSEEK_FLAG_BACKWARD) >= 0)
      keyframe = reader.lastKeyframe(target, until);
    if (keyframe) break;
  }
  if (!keyframe) {
    if (av.seekFrame(input.get(), -1, 0, AVSEEK_FLAG_BYTE) < 0 &&
        av.seekFrame(input.get(), video, *first, AVSEEK_FLAG_BACKWARD) < 0)
      return fail("libavformat cannot go back to the start of " + path);
    keyframe = reader.lastKeyframe(target, target);
  }
  if (!keyframe) return fail("no keyframe before " + std::to_string(seconds) + " s");
  const double start = input->start_time == AV_NOPTS_VALUE
                           ? 0
                           : static_cast<double>(input->start_time) / AV_TIME_BASE;
  found.fileStart = start;
  found.fromFirst = static_cast<double>(*keyframe - *first) * base;
  found.firstPicture = static_cast<double>(*first) * base - start;
  found.seconds = found.firstPicture + found.fromFirst;
  for (unsigned i = 0; i < input->nb_streams; ++i) {
    const AVStream& sound = *input->streams[i];
    if (sound.codecpar->codec_type != AVMEDIA_TYPE_AUDIO || sound.start_time == AV_NOPTS_VALUE)
      continue;
    found.soundLead = static_cast<double>(*first) * base -
                      static_cast<double>(sound.start_time) * av_q2d(sound.time_base);
    break;
  }
  return found;
}

}  // namespace velmora
