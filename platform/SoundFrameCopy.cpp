#include "platform/SoundFrameCopy.h"

#include <fstream>

#include "core/CopiedSoundCut.h"
#include "platform/LibavLoader.h"

namespace velmora {
namespace {

// How far before the cut a seek asks: a program stream's reader lands near
// a time, by its bytes, not on it.
constexpr double kSeekBackSeconds = 5;

int firstSoundTrack(AVFormatContext& input) {
  int sound = -1;
  for (unsigned i = 0; i < input.nb_streams; ++i) {
    if (sound < 0 && input.streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO)
      sound = static_cast<int>(i);
    else
      input.streams[i]->discard = AVDISCARD_ALL;
  }
  return sound;
}

struct FrameCopy {
  AVFormatContext* context;
  int sound;
  double base;
  double frameSeconds;  // a frame's length when a packet does not state it
  const libav::Functions& av = libav::functions();
  const libav::Packet packet{av.packetAlloc()};
  bool readAny = false;  // a frame of the track was read after the seek
  double firstRead = 0;  // the first one's time stamp

  // Writes the frames in the cut; the first one's time stamp, nullopt when
  // none was (`readAny` and `firstRead` then tell whether the seek landed too late).
  std::optional<double> copy(double from, std::optional<double> until, std::ofstream& out) {
    std::optional<double> first;
    while (av.readFrame(context, packet.get()) >= 0) {
      const bool ours = packet->stream_index == sound && packet->pts != AV_NOPTS_VALUE;
      const double start = static_cast<double>(packet->pts) * base;
      const double length = packet->duration > 0 ? packet->duration * base : frameSeconds;
      if (ours && !readAny) {
        readAny = true;
        firstRead = start;
      }
      const bool past = ours && until && start + length / 2 >= *until;
      if (ours && soundFrameInCut(start, length, from, until)) {
        if (!first) first = start;
        out.write(reinterpret_cast<const char*>(packet->data), packet->size);
      }
      av.packetUnref(packet.get());
      if (past) break;
    }
    return first;
  }
};

}  // namespace

Result<double> copySoundFrames(const std::string& source, double fromStamp,
                               std::optional<double> untilStamp, const std::string& output) {
  const libav::Functions& av = libav::functions();
  if (!av.loaded) return fail("libavformat cannot be loaded");
  const libav::Input input = libav::openInput(source);
  const int sound = input ? firstSoundTrack(*input) : -1;
  if (sound < 0) return fail("libavformat finds no sound it can copy in " + source);
  const AVStream& stream = *input->streams[sound];
  const AVCodecParameters& codec = *stream.codecpar;
  FrameCopy copy{.context = input.get(),
                 .sound = sound,
                 .base = av_q2d(stream.time_base),
                 .frameSeconds = codec.sample_rate > 0
                                     ? static_cast<double>(codec.frame_size) / codec.sample_rate
                                     : 0};
  std::ofstream out(output, std::ios::binary | std::ios::trunc);
  if (!out) return fail("cannot write " + output);
  // Near the start the file is read from there: the AVI reader's packets
  // after a seek to its start are stamped a frame late.
  const double seekTo = fromStamp - kSeekBackSeconds;
  const bool sought =
      seekTo > 0 && av.seekFrame(input.get(), -1, static_cast<int64_t>(seekTo * AV_TIME_BASE),
                                 AVSEEK_FLAG_BACKWARD) >= 0;
  std::optional<double> first = copy.copy(fromStamp, untilStamp, out);
  // A seek that landed past the cut's first frame: from the start.
  if (sought && (!copy.readAny || copy.firstRead > fromStamp - copy.frameSeconds)) {
    out.close();
    out.open(output, std::ios::binary | std::ios::trunc);
    copy.readAny = false;
    if (av.seekFrame(input.get(), -1, 0, AVSEEK_FLAG_BYTE) < 0 &&
        av.seekFrame(input.get(), sound, 0, AVSEEK_FLAG_BACKWARD) < 0)
      return fail("libavformat cannot go back to the start of " + source);
    first = copy.copy(fromStamp, untilStamp, out);
  }
  out.close();
  if (!out) return fail("cannot write " + output);
  if (!first) return fail("no sound frame of " + source + " falls in the cut");
  return *first;
}

}  // namespace velmora
