#include "app/widgets/WindowFont.h"

#include <QStringList>

namespace velmora {

// Families are tried in order; the style hint guides Qt's choice when none is installed.
QFont windowFont() {
  QFont font;
  font.setFamilies(QStringList{"DejaVu Sans", "Bitstream Vera Sans", "Sans Serif"});
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(kWindowFontPixels);
  return font;
}

}  // namespace velmora
