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

// Draws the picture `recipe` describes into `image`, a transparent image of
// that picture's size.
Outcome drawPicture(QImage& image, const PictureRecipe& recipe, const Sources& sources);

// The colour a GIF's soft edges are blended into: the background the help
// page shows the picture on.
QColor matteFor(const PictureRecipe& recipe);

}  // namespace pictures
