/*
 * Reads a text file of picture descriptions, one per line, into recipes. Blank lines and lines
 * starting with # are skipped, and the first malformed line abandons the whole list. `error` is
 * written only on failure, so callers should pass it in empty: an empty result alone may just mean
 * a file without entries.
 */
#include "PictureList.h"

#include <QFile>
#include <QStringList>
#include <QTextStream>

namespace pictures {

QString PictureRecipe::baseName() const {
  // The suffix is cut by length alone, so highlighted() must be true only for names ending in it:
  // "play_over" gives "play".
  return highlighted() ? name.left(name.size() - QStringLiteral("_over").size()) : name;
}

namespace {

// "screen=x,y,w,h"
std::optional<QRect> parseScreen(const QString& word) {
  if (!word.startsWith("screen=")) return std::nullopt;
  const QStringList numbers = word.mid(7).split(',');
  if (numbers.size() != 4) return std::nullopt;
  int v[4];
  for (int i = 0; i < 4; ++i) {
    bool ok = false;
    v[i] = numbers[i].toInt(&ok);
    if (!ok) return std::nullopt;
  }
  return QRect(v[0], v[1], v[2], v[3]);
}

}  // namespace

std::vector<PictureRecipe> readPictureList(const QString& path, QString& error) {
  std::vector<PictureRecipe> pictures;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
    error = "cannot read " + path;
    return {};
  }
  QTextStream in(&file);
  for (int number = 1; !in.atEnd(); ++number) {
    const QString line = in.readLine().trimmed();
    if (line.isEmpty() || line.startsWith('#')) continue;
    const QStringList words = line.split(' ', Qt::SkipEmptyParts);
    PictureRecipe recipe;
    bool widthOk = false;
    bool heightOk = false;
    if (words.size() == 4 || words.size() == 5) {
      recipe.name = words[0];
      recipe.fileName = words[1];
      recipe.size = QSize(words[2].toInt(&widthOk), words[3].toInt(&heightOk));
      if (words.size() == 5) recipe.screen = parseScreen(words[4]);
    }
    // A fifth word that does not parse is an error, not an absent screen.
    if (!widthOk || !heightOk || recipe.size.isEmpty() || (words.size() == 5 && !recipe.screen)) {
      error = QString("%1:%2: expected <name> <file> <width> <height> [screen=x,y,w,h]")
                  .arg(path)
                  .arg(number);
      return {};
    }
    pictures.push_back(recipe);
  }
  return pictures;
}

}  // namespace pictures
