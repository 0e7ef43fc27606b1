// Reading the marked pictures back (SyncLayout.h): where the picture is
// inside any black borders, which way up it is, the frame number of each,
// and which ones flash.

#include <algorithm>
#include <array>
#include <cmath>

#include "tests/support/SyncLayout.h"
#include "tests/support/SyncReading.h"

namespace velmora::test::sync::reading {
namespace {

// Rows and columns darker than this on average over the whole output are
// black borders added around the picture; every row and column of the
// marked picture itself is brighter (its darkest, through the black guard
// blocks, averages about 70).
constexpr double kBorderLevel = 30;
// A row's guard blocks must differ by this much for its code to be read.
constexpr double kGuardContrast = 40;
// A block within this share of the contrast from the middle level is
// neither black nor white (a picture blending two frames).
constexpr double kUndecided = 0.2;
// The flash box lights up by at least this much on a flash.
constexpr double kFlashContrast = 60;

struct Area {
  int left = 0, top = 0, width = 0, height = 0;
  bool empty() const { return width <= 0 || height <= 0; }
};

Area pictureArea(const std::vector<DecodedPicture>& decoded) {
  std::vector<double> rows(kSide, 0), columns(kSide, 0);
  for (const DecodedPicture& picture : decoded)
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        const double value = static_cast<unsigned char>(picture.grey[y * kSide + x]);
        rows[y] += value;
        columns[x] += value;
      }
  const double perLine = static_cast<double>(kSide) * std::max<size_t>(1, decoded.size());
  const auto lit = [&](const std::vector<double>& sums, int i) {
    return sums[i] / perLine >= kBorderLevel;
  };
  Area area;
  int first = 0, last = kSide - 1;
  while (first < kSide && !lit(rows, first)) ++first;
  while (last >= first && !lit(rows, last)) --last;
  area.top = first;
  area.height = last - first + 1;
  first = 0, last = kSide - 1;
  while (first < kSide && !lit(columns, first)) ++first;
  while (last >= first && !lit(columns, last)) --last;
  area.left = first;
  area.width = last - first + 1;
  return area;
}

// The picture as read at one quarter turn: (u, v), a place in the upright
// marked picture, is shown at a place of the decoded one.
class View {
 public:
  View(const std::string& grey, const Area& area, int orientation)
      : grey_(grey), area_(area), orientation_(orientation) {}

  // Mean level of the middle 40 % (in each direction) of `box`.
  double middleLevel(const layout::Box& box) const {
    double sum = 0;
    for (int i = 0; i < 5; ++i)
      for (int j = 0; j < 5; ++j)
        sum += at(box.left + box.width * (0.3 + 0.1 * i), box.top + box.height * (0.3 + 0.1 * j));
    return sum / 25;
  }

 private:
  double at(double u, double v) const {
    double x = u, y = v;
    switch (orientation_) {
      case 90:
        x = 1 - v, y = u;
        break;
      case 180:
        x = 1 - u, y = 1 - v;
        break;
      case 270:
        x = v, y = 1 - u;
        break;
      default:
        break;
    }
    const int px = std::clamp(area_.left + static_cast<int>(x * area_.width), 0, kSide - 1);
    const int py = std::clamp(area_.top + static_cast<int>(y * area_.height), 0, kSide - 1);
    return static_cast<unsigned char>(grey_[py * kSide + px]);
  }

  const std::string& grey_;
  Area area_;
  int orientation_;
};

int fromGray(int gray) {
  int value = gray;
  for (int shift = 1; shift < layout::kGrayBits; shift <<= 1) value ^= value >> shift;
  return value;
}

// The frame number a picture shows, or -1. A picture blending two
// consecutive frames leaves one code block and the parity block undecided:
// it is read as the earlier frame.
int readCode(const View& view) {
  std::array<int, layout::kCodeCells> bits{};
  std::vector<int> undecided;
  for (int row = 0; row < layout::kRows; ++row) {
    const double white = view.middleLevel(layout::cell(0, row));
    const double black = view.middleLevel(layout::cell(layout::kColumns - 1, row));
    if (white - black < kGuardContrast) return -1;
    const double middle = (white + black) / 2;
    for (int c = 0; c < 7; ++c) {
      const int i = row * 7 + c;
      const double level = view.middleLevel(layout::codeCell(i));
      bits[i] = level > middle;
      if (std::abs(level - middle) < kUndecided * (white - black)) undecided.push_back(i);
    }
  }
  const auto number = [&bits] {
    int gray = 0;
    for (int i = 0; i < layout::kGrayBits; ++i) gray = gray << 1 | bits[i];
    return fromGray(gray);
  };
  const int parity = layout::kCodeCells - 1;
  if (undecided.empty()) {
    const int frame = number();
    return frame % 2 == bits[parity] ? frame : -1;
  }
  if (undecided.size() != 2 || undecided.back() != parity) return -1;
  bits[undecided.front()] = 0;
  const int one = number();
  bits[undecided.front()] = 1;
  const int other = number();
  return std::abs(one - other) == 1 ? std::min(one, other) : -1;
}

// The quarter turn at which most of a sample of the pictures read.
int bestOrientation(const std::vector<DecodedPicture>& decoded, const Area& area) {
  const size_t step = std::max<size_t>(1, decoded.size() / 24);
  int best = 0, bestCount = -1;
  for (int orientation : {0, 90, 180, 270}) {
    int count = 0;
    for (size_t i = 0; i < decoded.size(); i += step)
      count += readCode(View(decoded[i].grey, area, orientation)) >= 0;
    if (count > bestCount) best = orientation, bestCount = count;
  }
  return best;
}

}  // namespace

std::vector<Picture> readPictures(const std::vector<DecodedPicture>& decoded, int& orientation) {
  orientation = 0;
  std::vector<Picture> pictures;
  const Area area = pictureArea(decoded);
  if (area.empty()) {
    for (const DecodedPicture& d : decoded) pictures.push_back({d.seconds, -1, false});
    return pictures;
  }
  orientation = bestOrientation(decoded, area);
  std::vector<double> flashLevels;
  for (const DecodedPicture& d : decoded) {
    const View view(d.grey, area, orientation);
    pictures.push_back({d.seconds, readCode(view), false});
    flashLevels.push_back(view.middleLevel(layout::kFlash));
  }
  if (flashLevels.empty()) return pictures;
  // Most pictures show the dark box: the flashes are well above the median.
  std::vector<double> sorted = flashLevels;
  std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
  const double dark = sorted[sorted.size() / 2];
  const double bright = *std::max_element(flashLevels.begin(), flashLevels.end());
  if (bright - dark < kFlashContrast) return pictures;
  for (size_t i = 0; i < pictures.size(); ++i)
    pictures[i].flash = flashLevels[i] > (dark + bright) / 2;
  return pictures;
}

}  // namespace velmora::test::sync::reading
