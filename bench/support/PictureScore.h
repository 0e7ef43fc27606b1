#pragma once

// How close an encoded picture is to a reference: SSIM and PSNR of the
// luma and chroma planes together, by ffmpeg's ssim and psnr filters, frame
// by frame over the shorter of the two. The reference is a source scaled
// (and cropped) to the output's size with the Lanczos scaler, kept lossless
// (FFV1) so that scoring does not decode the source again.

#include <optional>
#include <string>

#include "bench/support/ShellBench.h"

namespace velmora::bench {

struct PictureScore {
  double ssim = 0;  // 0..1, 1 the same picture
  double psnr = 0;  // dB
};

// The ffmpeg filter that brings a source to the picture of an MEncoder
// line: its "scale=W:H" and "crop=..." pieces, in that order.
inline std::string outputGeometry(const std::string& mencoderLine) {
  const std::string scale = after(mencoderLine, "scale=", ", ");
  const std::string crop = after(mencoderLine, ",crop=", ", ");
  return "scale=" + scale + ":flags=lanczos" + (crop.empty() ? "" : ",crop=" + crop);
}

// Writes `source` brought to `geometry` as a lossless reference; false when
// ffmpeg failed (its output is then in `log`).
inline bool makeReference(const std::string& source, const std::string& geometry,
                          const std::string& reference, const std::string& log) {
  return timed("ffmpeg -v error -y -i " + quote(source) + " -an -vf " + geometry +
                   ",format=yuv420p -c:v ffv1 " + quote(reference),
               log)
             .status == 0;
}

// The number after `key` in ffmpeg's summary line that starts with `line`.
inline std::optional<double> summaryValue(const std::string& text, const std::string& line,
                                          const std::string& key) {
  const auto at = text.rfind(line);
  if (at == std::string::npos) return std::nullopt;
  const std::string value = after(text.substr(at), key, " \n");
  if (value.empty()) return std::nullopt;
  return std::strtod(value.c_str(), nullptr);
}

// The two inputs' pictures from the same moment: `offset` > 0 drops that
// many frames from the reference's start, < 0 from the output's. Both count
// time from their first picture (an AVI whose audio delay is in its header
// would otherwise be paired by its time stamps).
inline std::string alignedInputs(int offset) {
  const auto trim = [](int frames) {
    return frames > 0 ? "trim=start_frame=" + std::to_string(frames) + "," : std::string();
  };
  return "[0:v]" + trim(-offset) + "setpts=PTS-STARTPTS,format=yuv420p[out];[1:v]" + trim(offset) +
         "setpts=PTS-STARTPTS[ref];";
}

// Scores `output` against `reference`, `offset` as alignedInputs takes it,
// over the first `frames` pictures (0: all); nothing when ffmpeg failed. A
// long encode may drop or repeat a frame now and then to keep the sound in
// step, after which the pictures no longer pair up: long outputs are scored
// over their first seconds.
inline std::optional<PictureScore> scorePicture(const std::string& output,
                                                const std::string& reference,
                                                const std::string& log, int offset = 0,
                                                int frames = 0) {
  const std::string limit =
      frames > 0 ? "trim=end_frame=" + std::to_string(frames) + "," : std::string();
  const std::string graph = alignedInputs(offset) + "[out]" + limit + "split[a][b];[ref]" + limit +
                            "split[c][d];"
                            "[a][c]ssim=shortest=1[s];[b][d]psnr=shortest=1[p]";
  const Timing t =
      timed("ffmpeg -hide_banner -nostats -i " + quote(output) + " -i " + quote(reference) +
                " -lavfi " + quote(graph) + " -map '[s]' -f null - -map '[p]' -f null -",
            log);
  if (t.status != 0) return std::nullopt;
  const std::string text = readWhole(log);
  const auto ssim = summaryValue(text, "SSIM Y:", "All:");
  const auto psnr = summaryValue(text, "PSNR y:", "average:");
  if (!ssim || !psnr) return std::nullopt;
  return PictureScore{*ssim, *psnr};
}

// The encoder may drop or repeat a frame at the start (audio preload, A/V
// sync): the offset, within a few frames either way, at which the output's
// first two seconds match the reference best.
inline int bestOffset(const std::string& output, const std::string& reference,
                      const std::string& log) {
  int best = 0;
  double bestSsim = -1;
  for (int offset = -4; offset <= 4; ++offset) {
    const std::string graph = alignedInputs(offset) +
                              "[out]trim=end_frame=50[a];[ref]trim=end_frame=50[c];"
                              "[a][c]ssim=shortest=1";
    if (timed("ffmpeg -hide_banner -nostats -i " + quote(output) + " -i " + quote(reference) +
                  " -lavfi " + quote(graph) + " -f null -",
              log)
            .status != 0)
      continue;
    const auto ssim = summaryValue(readWhole(log), "SSIM Y:", "All:");
    if (ssim && *ssim > bestSsim) {
      bestSsim = *ssim;
      best = offset;
    }
  }
  return best;
}

}  // namespace velmora::bench
