// The pictures the build draws, read back from the program's resources the
// way the windows read them.

#include <gtest/gtest.h>

#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTextStream>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "app/EmbeddedFiles.h"
#include "core/Text.h"
#include "tests/data/GuiApp.h"
#include "tests/support/TestEnvironment.h"

namespace velmora {
namespace {

// One line of the picture list: the resource name, the file name, used here for its extension, and
// the expected size.
struct Listed {
  std::string name;
  std::string file;
  QSize size;
};

// Reads the first four words of each line and ignores further ones. Blank lines, # lines and lines
// with fewer words are skipped, and a list that cannot be opened gives an empty result instead of
// a failure. A size that is not a number becomes 0, which the size check then reports.
std::vector<Listed> listedPictures() {
  std::vector<Listed> list;
  QFile file(VELMORA_SOURCE_DIR "/data/pictures.txt");
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return list;
  QTextStream in(&file);
  while (!in.atEnd()) {
    const QString line = in.readLine().trimmed();
    if (line.isEmpty() || line.startsWith('#')) continue;
    const QStringList w = line.split(' ', Qt::SkipEmptyParts);
    if (w.size() < 4) continue;
    list.push_back({w[0].toStdString(), w[1].toStdString(), QSize(w[2].toInt(), w[3].toInt())});
  }
  return list;
}

// Gives a null image both when the resource is absent and when its bytes do not decode. The fixed
// format lets pixels of BMP, JPEG, GIF and PNG pictures be compared directly.
QImage picture(const std::string& resource) {
  const std::optional<std::string> bytes = embeddedData(resource);
  if (!bytes) return {};
  return QImage::fromData(QByteArray::fromStdString(*bytes)).convertToFormat(QImage::Format_ARGB32);
}

// The weights add up to 1000, so the result stays within 0 to 255: white gives 255, pure red 76.
int luma(QRgb c) { return (299 * qRed(c) + 587 * qGreen(c) + 114 * qBlue(c)) / 1000; }

int worstChannel(QRgb a, QRgb b) {
  return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                   std::abs(qBlue(a) - qBlue(b))});
}

// The leading bytes show that a picture really has the format its extension claims, which decoding
// alone would not, as Qt detects the format from the content. An unknown extension gives a mark
// that none of these formats starts with.
std::string magicOf(const std::string& file) {
  if (endsWith(file, ".bmp")) return "BM";
  if (endsWith(file, ".jpg")) return "\xFF\xD8";
  if (endsWith(file, ".gif")) return "GIF89a";
  if (endsWith(file, ".png")) return "\x89PNG";
  return "?";
}

TEST(PicturesTest, EveryListedPictureIsDrawnInItsFormatAtItsSize) {
  test::ensureGuiApp();
  const std::vector<Listed> list = listedPictures();
  // Without this, an unreadable list would leave the loop nothing to check and the test would
  // pass.
  ASSERT_GT(list.size(), 80u);
  for (const Listed& item : list) {
    SCOPED_TRACE(item.name);
    const std::optional<std::string> bytes = embeddedData(item.name);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_TRUE(startsWith(*bytes, magicOf(item.file)));
    const QImage image = picture(item.name);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), item.size);
    // A real picture, not a flat tile: many colours and light and shade.
    std::set<QRgb> colours;
    // Starting from the opposite ends makes a picture without visible pixels fail, as its spread
    // is then 0 - 255.
    int darkest = 255;
    int lightest = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QRgb c = image.pixel(x, y);
        // Mostly transparent pixels are left out, since their stored colour is hardly seen and
        // would inflate the count.
        if (qAlpha(c) < 128) continue;
        colours.insert(c);
        darkest = std::min(darkest, luma(c));
        lightest = std::max(lightest, luma(c));
      }
    EXPECT_GE(colours.size(), 12u);
    EXPECT_GE(lightest - darkest, 40);
  }
}

TEST(PicturesTest, RolloverPicturesStandOutFromTheirNormalForm) {
  test::ensureGuiApp();
  int pairs = 0;
  for (const Listed& item : listedPictures()) {
    if (!endsWith(item.name, "_over")) continue;
    SCOPED_TRACE(item.name);
    const QImage lit = picture(item.name);
    // The suffix "_over" has five characters, so "X_over" is compared with "X".
    const QImage plain = picture(item.name.substr(0, item.name.size() - 5));
    // The loop reads both pictures at the same coordinates, so their sizes must agree. If both
    // were missing, two null images would pass here but fail below, where 0 is not greater than 0.
    ASSERT_EQ(lit.size(), plain.size());
    long changed = 0;
    for (int y = 0; y < lit.height(); ++y)
      for (int x = 0; x < lit.width(); ++x)
        if (worstChannel(lit.pixel(x, y), plain.pixel(x, y)) > 8) ++changed;
    // Multiplying avoids a rounded division: of 2000 pixels, at least 401 must differ by more than
    // 8 in some channel.
    EXPECT_GT(changed * 5, static_cast<long>(lit.width()) * lit.height())
        << "under a fifth changed";
    ++pairs;
  }
  EXPECT_GE(pairs, 20);
}

// Where the preview puts each device picture and its screen, in window
// coordinates: picture top and left, screen left, top, width and height.
struct PreviewScreen {
  const char* picture;
  // The picture's position is given top first, the screen's left first; the table's rows rely on
  // this order.
  int pictureTop, pictureLeft;
  int left, top, width, height;
};

constexpr PreviewScreen kPreviewScreens[] = {
    {"Fond_PC", -24, 8, 94, 36, 512, 384},           {"Fond_HomeCinema", 1, 51, 89, 44, 512, 320},
    {"Fond_AV500", 0, 0, 54, 106, 480, 272},         {"Fond_AV700", 24, 0, 117, 78, 480, 272},
    {"Fond_404", 32, 132, 162, 65, 320, 240},        {"Fond_504_604", 16, 20, 66, 54, 480, 272},
    {"Fond_AV300", 49, 99, 164, 102, 320, 240},      {"Fond_AV400", 48, 72, 139, 102, 320, 240},
    {"Fond_Gmini400", 32, 56, 242, 108, 220, 176},   {"Fond_PocketPC", 65, 59, 186, 103, 320, 240},
    {"Fond_Smartphone", 65, 59, 283, 113, 220, 176}, {"Fond_iRiver", 38, 48, 210, 111, 320, 240},
    {"Fond_Tungsten", 49, 75, 204, 120, 320, 213},   {"Fond_PDA_VGA", 57, 59, 215, 108, 320, 240},
    {"EcranPDA", 56, 96, 210, 111, 320, 240},
};

// The video plays on the screen rectangle: inside it the picture is the
// dark screen up to its edges, just outside it is the device.
TEST(PicturesTest, PreviewScreensLieExactlyWhereTheVideoPlays) {
  test::ensureGuiApp();
  for (const PreviewScreen& s : kPreviewScreens) {
    SCOPED_TRACE(s.picture);
    const QImage image = picture(s.picture);
    ASSERT_FALSE(image.isNull());
    // Moves the screen from window to picture coordinates. For Fond_PC, left is 94 - 8 = 86 and
    // top is 36 + 24 = 60.
    const QRect screen(s.left - s.pictureLeft, s.top - s.pictureTop, s.width, s.height);
    ASSERT_TRUE(image.rect().contains(screen));
    // The centre pixel is the reference for the whole screen, so it must itself be dark.
    const QRgb dark = image.pixel(screen.center());
    EXPECT_LT(luma(dark), 40);
    // Along each edge: one pixel in is screen, two pixels out is not.
    for (double at : {0.0, 0.1, 0.3, 0.5, 0.7, 0.9, 1.0}) {
      // The last column is width - 1 away, so 0.0 and 1.0 land on the corner columns and a rounded
      // corner would be noticed. For Fond_PC, 0.5 gives 86 + 255 = 341.
      const int x = screen.left() + static_cast<int>(at * (screen.width() - 1));
      const int y = screen.top() + static_cast<int>(at * (screen.height() - 1));
      const QPoint inside[] = {{x, screen.top() + 1},
                               {x, screen.bottom() - 1},
                               {screen.left() + 1, y},
                               {screen.right() - 1, y}};
      const QPoint outside[] = {{x, screen.top() - 2},
                                {x, screen.bottom() + 2},
                                {screen.left() - 2, y},
                                {screen.right() + 2, y}};
      for (const QPoint& point : inside)
        EXPECT_LE(worstChannel(image.pixel(point), dark), 10)
            << "inside at " << point.x() << "," << point.y();
      // The difference is signed: the device has to be brighter than the screen, not just
      // different.
      for (const QPoint& point : outside)
        EXPECT_GE(luma(image.pixel(point)) - luma(dark), 20)
            << "outside at " << point.x() << "," << point.y();
    }
  }
}

// Every picture on one sheet, named, for a reader to judge the look:
// build/test-output/pictures/contact-sheet.png.
TEST(PicturesTest, ContactSheetShowsEveryPicture) {
  test::ensureGuiApp();
  const std::vector<Listed> list = listedPictures();
  constexpr int kWidth = 2400;
  constexpr int kGap = 14;
  constexpr int kLabel = 16;
  // The pointer refers into list, which is not changed while the places are in use.
  struct Placed {
    QPoint at;
    const Listed* item;
  };
  std::vector<Placed> placed;
  int x = kGap;
  int y = kGap;
  int rowHeight = 0;
  for (const Listed& item : list) {
    // Narrow pictures still get 120 pixels, leaving room for their names.
    const int cell = std::max(item.size.width(), 120);
    // A row ends at 2400 - 14 = 2386: a cell of 120 at x 2300 would reach 2420, so it starts the
    // next row.
    if (x + cell > kWidth - kGap) {
      x = kGap;
      y += rowHeight + kLabel + kGap;
      rowHeight = 0;
    }
    placed.push_back({QPoint(x, y), &item});
    x += cell + kGap;
    rowHeight = std::max(rowHeight, item.size.height());
  }
  // The height is known only after every picture has its place, hence the separate drawing pass. y
  // is still the top of the last row, so that row's height is added here.
  QImage sheet(kWidth, y + rowHeight + kLabel + kGap, QImage::Format_RGB32);
  sheet.fill(QColor(0xc9, 0xce, 0xd4));
  {
    // The enclosing block ends the painter, so drawing is finished before the sheet is saved.
    QPainter p(&sheet);
    QFont font = p.font();
    font.setPixelSize(11);
    p.setFont(font);
    for (const Placed& place : placed) {
      p.drawImage(place.at, picture(place.item->name));
      p.setPen(QColor(0x2b, 0x34, 0x40));
      // The text position is the baseline, 12 pixels below the picture and so inside the 16 pixels
      // kept for the label.
      p.drawText(QPoint(place.at.x(), place.at.y() + place.item->size.height() + 12),
                 QString::fromStdString(place.item->name));
    }
  }
  const QString path = QString::fromStdString(test::outputDir("pictures")) + "/contact-sheet.png";
  ASSERT_TRUE(sheet.save(path, "PNG"));
  // Loading the file again shows that it was written as a readable picture of full size.
  EXPECT_EQ(QImage(path).size(), sheet.size());
}

}  // namespace
}  // namespace velmora
