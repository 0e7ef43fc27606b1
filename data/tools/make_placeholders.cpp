// Build-time tool: draws a placeholder for every picture of data/pictures.txt
// (a plain tile of the picture's size with a frame) so that the working
// directory holds every picture the windows load, under its own name and at
// its own size, until the real artwork replaces them.
//
//   velmora-make-placeholders <pictures.txt> <output folder>
//
// JPEG, PNG and BMP go through QImage; GIF is written here, because Qt reads GIF
// but cannot write it.

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QString>
#include <QTextStream>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Picture {
  QString fileName;
  int width = 0;
  int height = 0;
};

std::vector<Picture> readList(const QString& path) {
  std::vector<Picture> pictures;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return pictures;
  QTextStream in(&file);
  while (!in.atEnd()) {
    const QString line = in.readLine().trimmed();
    if (line.isEmpty() || line.startsWith('#')) continue;
    const QStringList words = line.split(' ', Qt::SkipEmptyParts);
    if (words.size() != 4) continue;
    pictures.push_back({words[1], words[2].toInt(), words[3].toInt()});
  }
  return pictures;
}

// A stable colour per picture, lighter for the rollover ("_over") pictures so
// that the two states of a button can be told apart.
QRgb tileColour(const QString& fileName) {
  uint32_t hash = 2166136261u;
  for (QChar c : fileName) hash = (hash ^ c.unicode()) * 16777619u;
  const int base = fileName.contains("_over") ? 150 : 60;
  return qRgb(base + hash % 90, base + (hash >> 8) % 90, base + (hash >> 16) % 90);
}

bool isFrame(int x, int y, int width, int height) {
  return x < 2 || y < 2 || x >= width - 2 || y >= height - 2;
}

// GIF with a four-entry palette. Every pixel is sent as a clear code followed
// by a literal, which keeps every code at three bits: larger than real LZW but
// valid for every decoder and trivial to write.
QByteArray gifBytes(const Picture& p, QRgb fill) {
  QByteArray out("GIF89a");
  auto put16 = [&out](int v) {
    out.append(char(v & 0xff));
    out.append(char((v >> 8) & 0xff));
  };
  put16(p.width);
  put16(p.height);
  out.append(char(0x81));  // global palette of 4 entries
  out.append(char(0));
  out.append(char(0));
  const QRgb palette[4] = {fill, qRgb(20, 20, 20), qRgb(255, 255, 255), qRgb(0, 0, 0)};
  for (QRgb c : palette) {
    out.append(char(qRed(c)));
    out.append(char(qGreen(c)));
    out.append(char(qBlue(c)));
  }
  out.append(',');
  put16(0);
  put16(0);
  put16(p.width);
  put16(p.height);
  out.append(char(0));
  out.append(char(2));  // minimum code size

  QByteArray data;
  uint32_t bits = 0;
  int count = 0;
  auto code = [&](uint32_t c) {
    bits |= c << count;
    count += 3;
    while (count >= 8) {
      data.append(char(bits & 0xff));
      bits >>= 8;
      count -= 8;
    }
  };
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      code(4);
      code(isFrame(x, y, p.width, p.height) ? 1 : 0);
    }
  code(5);  // end of information
  if (count > 0) data.append(char(bits & 0xff));
  for (qsizetype i = 0; i < data.size(); i += 255) {
    const QByteArray block = data.mid(i, 255);
    out.append(char(block.size()));
    out.append(block);
  }
  out.append(char(0));
  out.append(';');
  return out;
}

bool writePicture(const Picture& p, const QString& folder) {
  const QString path = folder + "/" + p.fileName;
  const QRgb fill = tileColour(p.fileName);
  if (p.fileName.endsWith(".gif")) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(gifBytes(p, fill)) >= 0;
  }
  QImage image(p.width, p.height, QImage::Format_RGB32);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      image.setPixel(x, y, isFrame(x, y, p.width, p.height) ? qRgb(20, 20, 20) : fill);
  const char* format = p.fileName.endsWith(".jpg")   ? "JPG"
                       : p.fileName.endsWith(".png") ? "PNG"
                                                     : "BMP";
  return image.save(path, format, 90);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);  // lets QImage find its JPEG plugin
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <pictures.txt> <output folder>\n", argv[0]);
    return 2;
  }
  const std::vector<Picture> pictures = readList(QString::fromLocal8Bit(argv[1]));
  if (pictures.empty()) {
    std::fprintf(stderr, "no pictures listed in %s\n", argv[1]);
    return 1;
  }
  for (const Picture& p : pictures) {
    if (!writePicture(p, QString::fromLocal8Bit(argv[2]))) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(p.fileName));
      return 1;
    }
  }
  return 0;
}
