/*
 * Decides whether a cut begins on the picture it was asked to begin on, in separate steps that
 * keep no state. afterScale gives a source picture the shape of the encoded one, comparedPart
 * drops the rows subtitles may cover, thumbnail averages the rest to a fixed size, and similarity
 * correlates two such results. judgeFirstPicture sees no pixels: it weighs scores already measured
 * and returns a message, or nullopt to accept.
 */
#include "core/PictureMatch.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace velmora {
namespace {

// Below this standard deviation of its grey levels (out of 255) a
// thumbnail holds too little to compare: black, grey, one colour.
constexpr double kPlainDeviation = 2.0;

GreyPicture blank(int width, int height, uint8_t fill) {
  GreyPicture p;
  p.width = std::max(width, 0);
  p.height = std::max(height, 0);
  p.pixels.assign(static_cast<size_t>(p.width) * p.height, fill);
  return p;
}

// The `width` x `height` part of `picture` with its top left at (x, y);
// what lies outside the picture is black.
GreyPicture window(const GreyPicture& picture, int width, int height, int x, int y) {
  GreyPicture out = blank(width, height, 16);
  for (int row = 0; row < out.height; ++row)
    for (int col = 0; col < out.width; ++col) {
      // A negative offset pads: with x = -8, column 0 looks at source column -8 and keeps the
      // fill, while column 8 gets source column 0.
      const int sx = col + x;
      const int sy = row + y;
      if (sx >= 0 && sy >= 0 && sx < picture.width && sy < picture.height)
        out.pixels[static_cast<size_t>(row) * out.width + col] = picture.at(sx, sy);
    }
  return out;
}

std::string twoDecimals(double value) {
  char buffer[32];
  auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
  return std::string(buffer, written.ptr);
}

}  // namespace

GreyPicture turned(const GreyPicture& picture, int rotate) {
  if (rotate != 1 && rotate != 2) return picture;
  // Width and height swap. For 1, the source's top left pixel lands at x = picture.height - 1, y =
  // 0, the top right corner; for 2 it lands bottom left.
  GreyPicture out = blank(picture.height, picture.width, 0);
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) {
      const uint8_t value = rotate == 1 ? picture.at(y, picture.height - 1 - x)
                                        : picture.at(picture.width - 1 - y, x);
      out.pixels[static_cast<size_t>(y) * out.width + x] = value;
    }
  return out;
}

GreyPicture afterScale(const GreyPicture& scaled, const PictureGeometry& g) {
  GreyPicture picture = scaled;
  if (g.crop)
    picture = window(picture, g.crop->first, g.crop->second, (picture.width - g.crop->first) / 2,
                     (picture.height - g.crop->second) / 2);
  // The crop is in the unturned picture's sizes and the padding in the turned one's, so the turn
  // has to stay between them.
  picture = turned(picture, g.rotate);
  if (g.expand && (g.expand->first > picture.width || g.expand->second > picture.height)) {
    const int width = std::max(g.expand->first, picture.width);
    const int height = std::max(g.expand->second, picture.height);
    picture = window(picture, width, height, -(width - picture.width) / 2,
                     -(height - picture.height) / 2);
  }
  return picture;
}

GreyPicture comparedPart(const GreyPicture& picture, const PictureGeometry& geometry) {
  if (!geometry.subtitles || picture.empty()) return picture;
  // The fraction is cut off, so 478 rows keep 286; a picture one row high keeps that row.
  const int kept = std::max(1, static_cast<int>(picture.height * (1 - kSubtitleBand)));
  return window(picture, picture.width, kept, 0, 0);
}

GreyPicture thumbnail(const GreyPicture& picture) {
  if (picture.empty()) return {};
  const int width = kThumbnailWidth;
  const int height = kThumbnailHeight;
  GreyPicture out = blank(width, height, 0);
  for (int ty = 0; ty < height; ++ty) {
    const int y0 = ty * picture.height / height;
    // At least one row per cell, even in a picture lower than the thumbnail, so count cannot be 0:
    // with 24 rows, cells 0 and 1 both read row 0.
    const int y1 = std::max(y0 + 1, (ty + 1) * picture.height / height);
    for (int tx = 0; tx < width; ++tx) {
      const int x0 = tx * picture.width / width;
      const int x1 = std::max(x0 + 1, (tx + 1) * picture.width / width);
      uint64_t sum = 0;
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) sum += picture.at(x, y);
      const uint64_t count = static_cast<uint64_t>(y1 - y0) * (x1 - x0);
      out.pixels[static_cast<size_t>(ty) * width + tx] = static_cast<uint8_t>(sum / count);
    }
  }
  return out;
}

std::optional<double> similarity(const GreyPicture& a, const GreyPicture& b) {
  if (a.width != b.width || a.height != b.height || a.pixels.empty()) return std::nullopt;
  const double n = static_cast<double>(a.pixels.size());
  double meanA = 0, meanB = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i) meanA += a.pixels[i], meanB += b.pixels[i];
  meanA /= n;
  meanB /= n;
  double varA = 0, varB = 0, cov = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i) {
    const double da = a.pixels[i] - meanA;
    const double db = b.pixels[i] - meanB;
    varA += da * da;
    varB += db * db;
    cov += da * db;
  }
  // varA and varB are sums not divided by n, so the limit is multiplied by n instead: 2.0 * 2.0 *
  // 3072 = 12288 for a thumbnail. It also keeps zero out of the division below.
  const double floor = kPlainDeviation * kPlainDeviation * n;
  if (varA < floor || varB < floor) return std::nullopt;
  return cov / std::sqrt(varA * varB);
}

std::optional<std::string> judgeFirstPicture(const FirstPictureFacts& f, bool copied) {
  if (f.scores.empty()) return "the source has no picture at " + twoDecimals(f.askedStart) + " s";
  // Within one frame of the asked start, with a little room for rounding.
  const double slack = 1.5 * f.frameSeconds;
  // With frames of 0.04 s and 6.00 s asked, pictures from 5.94 to 6.06 s count; `copied` drops the
  // lower limit, so earlier entries count too.
  const auto asked = [&](const SourcePictureScore& s) {
    return s.seconds <= f.askedStart + slack && (copied || s.seconds >= f.askedStart - slack);
  };
  std::optional<double> atAsked;
  bool askedPlain = false;
  const SourcePictureScore* best = nullptr;
  for (const SourcePictureScore& s : f.scores) {
    if (asked(s)) {
      askedPlain = askedPlain || !s.similarity;
      if (s.similarity && (!atAsked || *s.similarity > *atAsked)) atAsked = s.similarity;
    }
    if (s.similarity && (!best || *s.similarity > *best->similarity)) best = &s;
  }
  const std::string start = twoDecimals(f.askedStart) + " s";
  // A plain output gives nothing to correlate, so one plain source picture near the asked start is
  // enough to accept it.
  if (f.outputPlain) {
    if (askedPlain) return std::nullopt;  // both plain: nothing tells them apart
    return "the first picture is plain (black or grey), the source's at " + start + " is not";
  }
  if (!atAsked) return "the first picture shows something, the source's at " + start + " is plain";
  // Tested before the plain threshold, so that the message can name the moment really shown. A
  // best of 0.97 elsewhere refuses 0.85 at the asked start, though that exceeds kSamePicture;
  // against 0.90 the lead is too small and the cut passes.
  if (best && !asked(*best) && *best->similarity >= kSamePicture &&
      *best->similarity - *atAsked > kBetterMatch)
    return "the first picture is the source's at " + twoDecimals(best->seconds) +
           " s, the cut asked for " + start;
  if (*atAsked < kSamePicture)
    return "the first picture is not the source's at " + start + " (similarity " +
           twoDecimals(*atAsked) + ", expected at least " + twoDecimals(kSamePicture) + ")";
  return std::nullopt;
}

}  // namespace velmora
