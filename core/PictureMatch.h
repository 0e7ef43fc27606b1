#pragma once

// Whether a cut's first picture is the source's picture at the asked start,
// as a viewer would judge it: the source's pictures go through the task's
// own scale, crop, turn and padding, then both are brought to one small
// grey picture and compared by their correlation. The correlation is blind
// to the brightness and contrast settings (a linear change of the grey
// levels) and to the encoder's small losses, and tells one moment of a
// moving picture from another.
//
// Pure: the decoded pictures come from the caller (platform/PictureGrab).

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velmora {

struct GreyPicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // rows of `width` bytes, top to bottom

  uint8_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  bool empty() const { return width <= 0 || height <= 0; }
};

// What the encoder's picture filters do to the source's picture, in their
// order: scaled to scaleWidth x scaleHeight, cropped (centred) to `crop`,
// turned by MEncoder's rotate filter (1 a quarter turn clockwise, 2
// counter-clockwise), padded (centred, black) to `expand`; then what the
// task draws on it: burnt-in subtitles, in the lower part of the picture.
// The other filters a task adds change the grey levels the same way all
// over (eq2's brightness and contrast) or barely at all at 64x48
// (deinterlacing), so the correlation does not see them.
struct PictureGeometry {
  int scaleWidth = 0;
  int scaleHeight = 0;
  std::optional<std::pair<int, int>> crop;
  int rotate = 0;
  std::optional<std::pair<int, int>> expand;
  bool subtitles = false;

  bool operator==(const PictureGeometry&) const = default;
};

// The share of the picture's height, from its bottom, that burnt-in
// subtitles may cover: MEncoder draws them from the bottom up, a line being
// 4 to 8 % of the height at the subtitle sizes offered, up to four lines.
inline constexpr double kSubtitleBand = 0.4;

// The picture as it is compared: without its subtitle band when the task
// burns subtitles in (the source has no subtitle to match them), whole
// otherwise. Both pictures of a comparison go through it.
GreyPicture comparedPart(const GreyPicture& picture, const PictureGeometry& geometry);

// A quarter turn of the picture: 1 clockwise, 2 counter-clockwise, 0 none.
GreyPicture turned(const GreyPicture& picture, int rotate);

// The steps after the scale: crop, turn, padding. `scaled` is the source's
// picture at geometry.scaleWidth x scaleHeight.
GreyPicture afterScale(const GreyPicture& scaled, const PictureGeometry& geometry);

// The picture averaged down to kThumbnailWidth x kThumbnailHeight: small
// enough that the encoder's losses and a pixel's difference in the scale
// vanish, large enough to tell moments of a moving picture apart.
inline constexpr int kThumbnailWidth = 64;
inline constexpr int kThumbnailHeight = 48;
GreyPicture thumbnail(const GreyPicture& picture);

// The correlation of two pictures of one size, from -1 to 1 (1: the same
// picture up to brightness and contrast); nullopt when either is plain
// (too little contrast to compare: a black or grey picture).
std::optional<double> similarity(const GreyPicture& a, const GreyPicture& b);

// One source picture decoded around the asked start, compared with the
// output's first picture.
struct SourcePictureScore {
  double seconds = 0;                // its time from the source's start
  std::optional<double> similarity;  // nullopt: the source's picture is plain

  bool operator==(const SourcePictureScore&) const = default;
};

// What was measured of a cut's first picture.
struct FirstPictureFacts {
  double askedStart = 0;
  double frameSeconds = 0.04;  // one frame of the source
  bool outputPlain = false;    // the output's first picture is plain
  // The source's pictures from the keyframe at or before the asked start to
  // one frame after it, in order.
  std::vector<SourcePictureScore> scores;

  bool operator==(const FirstPictureFacts&) const = default;
};

// The similarity at and above which two pictures count as one moment, and
// how much better another moment must match to be taken for the one shown.
inline constexpr double kSamePicture = 0.8;
inline constexpr double kBetterMatch = 0.1;

// nullopt when the first picture is the source's at the asked start (within
// one frame; for a copied stream, which can only start on a keyframe,
// anywhere from the keyframe before it), else what is wrong, e.g. "the
// first picture is the source's at 0.00 s, the cut asked for 6.00 s".
std::optional<std::string> judgeFirstPicture(const FirstPictureFacts& facts, bool copied);

}  // namespace velmora
