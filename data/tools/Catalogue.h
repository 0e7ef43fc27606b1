#pragma once

// Which drawing makes which picture of the list, by resource name.

#include <QColor>
#include <QImage>
#include <QString>

#include "PictureList.h"

namespace pictures {

// Files some drawings read.
struct Sources {
  QString iconSvg;   // the application icon
  QString logoFont;  // the typeface of the product name in the logo
};

enum class Outcome { Drawn, UnknownName, Failed };

// Draws `spec` into `image`, a transparent picture of the spec's size.
Outcome drawPicture(QImage& image, const PictureSpec& spec, const Sources& sources);

// The colour a GIF's soft edges are blended into: the background the help
// page shows the picture on.
QColor matteFor(const PictureSpec& spec);

}  // namespace pictures
