// Build-time tool: draws every picture of data/pictures.txt, under its own
// name, at its own size and in the format its extension names, so that the
// repository carries drawings instead of binaries.
//
//   velmora-make-pictures <pictures.txt> <icon.svg> <logo font> <output folder>
//
// The output depends only on its inputs: the same list gives the same bytes.

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>

#include "Catalogue.h"
#include "GifWriter.h"
#include "Palette.h"
#include "PictureList.h"

namespace {

using pictures::PictureRecipe;

// Opaque formats get the picture laid over the colour around it.
QImage flattened(const QImage& image, const QColor& under) {
  QImage out(image.size(), QImage::Format_RGB32);
  out.fill(under);
  QPainter p(&out);
  p.drawImage(0, 0, image);
  return out;
}

bool save(const QImage& image, const PictureRecipe& recipe, const QString& path) {
  const QString name = recipe.fileName.toLower();
  if (name.endsWith(".jpg")) return flattened(image, Qt::white).save(path, "JPG", 92);
  if (name.endsWith(".bmp")) return flattened(image, pictures::colour::surround).save(path, "BMP");
  if (name.endsWith(".png")) return image.convertToFormat(QImage::Format_ARGB32).save(path, "PNG");
  if (name.endsWith(".gif")) {
    QFile file(path);
    const QByteArray bytes = pictures::gifBytes(image, pictures::matteFor(recipe));
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  // Fonts and SVG need a GUI application, never a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s <pictures.txt> <icon.svg> <logo font> <output folder>\n",
                 argv[0]);
    return 2;
  }
  QString error;
  const std::vector<PictureRecipe> list =
      pictures::readPictureList(QString::fromLocal8Bit(argv[1]), error);
  if (list.empty()) {
    std::fprintf(stderr, "%s\n", error.isEmpty() ? "no pictures listed" : qPrintable(error));
    return 1;
  }
  const pictures::Sources sources{QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3])};
  const QString folder = QString::fromLocal8Bit(argv[4]);
  for (const PictureRecipe& recipe : list) {
    QImage image(recipe.size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const pictures::Outcome outcome = pictures::drawPicture(image, recipe, sources);
    if (outcome != pictures::Outcome::Drawn) {
      std::fprintf(stderr, "%s: %s\n", qPrintable(recipe.name),
                   outcome == pictures::Outcome::UnknownName
                       ? "no drawing of that name"
                       : "cannot be drawn (screen rectangle, proportions or source file)");
      return 1;
    }
    if (!save(image, recipe, folder + "/" + recipe.fileName)) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(recipe.fileName));
      return 1;
    }
  }
  return 0;
}
