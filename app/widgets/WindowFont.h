#pragma once

// The font of every window: DejaVu Sans (Bitstream Vera Sans, its parent,
// when it is missing), at a pixel size, since the windows are laid out in
// pixels. Scripts it lacks (Thai, Japanese, Korean, Hebrew) come from the
// system's fall-back fonts for those scripts.

#include <QFont>

namespace velmora {

// The size at which the texts of every language fit the fixed boxes.
inline constexpr int kWindowFontPixels = 10;

QFont windowFont();

}  // namespace velmora
