/*
 * Writes images with gifBytes, reads them back through Qt's own GIF decoder and compares pixels,
 * so the encoder is judged by what another reader sees. Images with few colours must return
 * exactly, while those with more than a palette holds may differ within limits. The last test
 * covers alpha, which GIF can only store as clear or opaque.
 */
#include "data/tools/GifWriter.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <cstdlib>

#include "tests/data/GuiApp.h"

namespace pictures {
namespace {

// A failed read gives a null image, whose size is 0 by 0, so the callers' size assertion stops the
// test before any pixel is read.
QImage decoded(const QByteArray& bytes) {
  QBuffer buffer;
  buffer.setData(bytes);
  QImageReader reader(&buffer, "gif");
  return reader.read().convertToFormat(QImage::Format_ARGB32);
}

// Alpha is ignored here; the tests check it separately.
int worstChannel(QRgb a, QRgb b) {
  return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                   std::abs(qBlue(a) - qBlue(b))});
}

TEST(GifWriterTest, FewColoursComeBackExactly) {
  velmora::test::ensureGuiApp();
  const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 128, 255), qRgb(20, 20, 20),
                          qRgb(250, 250, 240)};
  for (const QSize size : {QSize(1, 1), QSize(33, 17), QSize(16, 300)}) {
    QImage image(size, QImage::Format_ARGB32);
    // The colours form blocks three wide and two high: at x 7, y 5 the index is (2 + 2) % 4 = 0,
    // red.
    for (int y = 0; y < size.height(); ++y)
      for (int x = 0; x < size.width(); ++x) image.setPixel(x, y, colours[(x / 3 + y / 2) % 4]);
    const QImage back = decoded(gifBytes(image, Qt::white));
    ASSERT_EQ(back.size(), size);
    for (int y = 0; y < size.height(); ++y)
      for (int x = 0; x < size.width(); ++x)
        ASSERT_EQ(back.pixel(x, y), image.pixel(x, y)) << size.width() << " " << x << "," << y;
  }
}

// Thousands of colours: the palette is cut down to 256 and the code table
// fills and starts over many times; the picture must still come back whole.
TEST(GifWriterTest, ManyColoursComeBackClose) {
  velmora::test::ensureGuiApp();
  QImage image(320, 200, QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      image.setPixel(x, y, qRgb(x * 255 / 319, y * 255 / 199, (x * y) % 256));
  const QImage back = decoded(gifBytes(image, Qt::white));
  ASSERT_EQ(back.size(), image.size());
  long total = 0;
  int worst = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const int error = worstChannel(back.pixel(x, y), image.pixel(x, y));
      total += error;
      worst = std::max(worst, error);
    }
  // With 64000 pixels, this holds while the summed error stays below 1280000; the next check
  // bounds single pixels, which an average would hide.
  EXPECT_LT(total / (image.width() * image.height()), 20);
  EXPECT_LT(worst, 96);
}

TEST(GifWriterTest, ClearPixelsStayClearAndSoftEdgesBlendIntoTheMatte) {
  velmora::test::ensureGuiApp();
  QImage image(8, 4, QImage::Format_ARGB32);
  image.fill(qRgba(0, 0, 0, 0));
  for (int y = 0; y < 4; ++y) image.setPixel(6, y, qRgba(200, 0, 0, 255));
  image.setPixel(7, 0, qRgba(0, 0, 255, 128));  // half covered: blended
  image.setPixel(7, 1, qRgba(0, 0, 255, 40));   // barely covered: clear
  const QImage back = decoded(gifBytes(image, QColor(255, 255, 255)));
  ASSERT_EQ(back.size(), image.size());
  EXPECT_EQ(qAlpha(back.pixel(0, 0)), 0);
  EXPECT_EQ(qAlpha(back.pixel(7, 1)), 0);
  // qRgb sets alpha to 255, so this also proves the pixel opaque.
  EXPECT_EQ(back.pixel(6, 2), qRgb(200, 0, 0));
  // Blue at alpha 128 over white leaves 255 * 127 / 255 = 127 in red and green; the 1 allows for
  // rounding.
  EXPECT_LE(worstChannel(back.pixel(7, 0), qRgb(127, 127, 255)), 1);
  EXPECT_EQ(qAlpha(back.pixel(7, 0)), 255);
}

}  // namespace
}  // namespace pictures
