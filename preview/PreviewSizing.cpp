/*
 * Works out track bar limits by raising one side, then the other, and builds labels by converting
 * screen pixels to output pixels.
 */
#include "preview/PreviewSizing.h"

namespace velmora {

TrackBarMaxima trackBarMaxima(int sourceWidth, int sourceHeight, int LMax, int HMax, int margin) {
  int m1 = sourceWidth / 2;
  int m2 = sourceHeight / 2;
  if (m1 * 2 - margin < LMax) {
    while (m1 * 2 - margin < LMax) ++m1;
    m2 = static_cast<int>(static_cast<long long>(m1) * sourceHeight / sourceWidth);
  }
  // Tests the height just derived; raising it never lowers the width: a 320x240 source and screen
  // with margin 160 gives 240x180, then 266x200.
  if (m2 * 2 - margin < HMax) {
    while (m2 * 2 - margin < HMax) ++m2;
    m1 = static_cast<int>(static_cast<long long>(m2) * sourceWidth / sourceHeight);
  }
  return {m1, m2};
}

int outputPixels(int screenPixels, int coeff) {
  return coeff > 0 ? static_cast<int>(static_cast<long long>(screenPixels) * 1001 / coeff) : 0;
}

std::string sizeLabel(int half, int visibleScreenPixels, int coeff) {
  const int whole = half * 2;
  const int visible = outputPixels(visibleScreenPixels, coeff);
  if (visible >= whole) return std::to_string(whole);
  // With 301 of 400 visible, this reads "300/400".
  return std::to_string(visible / 2 * 2) + "/" + std::to_string(whole);
}

}  // namespace velmora
