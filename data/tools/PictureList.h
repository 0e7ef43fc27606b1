#pragma once

// The list of pictures to draw (data/pictures.txt): one a line, resource
// name, file name, width and height, and for the device pictures of the
// preview the rectangle of the screen within the picture.

#include <QRect>
#include <QSize>
#include <QString>
#include <optional>
#include <vector>

namespace pictures {

struct PictureRecipe {
  QString name;  // resource name, e.g. "PDA_normal_over"
  QString fileName;
  QSize size;
  std::optional<QRect> screen;

  // The rollover form of a picture button.
  bool highlighted() const { return name.endsWith("_over"); }
  // The name without "_over".
  QString baseName() const;
};

// Reads the list; a malformed line is reported in `error` and ends the read.
std::vector<PictureRecipe> readPictureList(const QString& path, QString& error);

}  // namespace pictures
