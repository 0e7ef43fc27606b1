/*
 * Turns an image into the bytes of a single-frame GIF. gifBytes lays each pixel over the matte or
 * marks it clear, counts the colours, and has medianCut reduce them when they exceed the table.
 * Pixels then become table indices, which lzw packs through BitWriter into the image data. Colours
 * are matched before the transparent entry joins the palette, so an opaque pixel cannot turn
 * clear.
 */
#include "GifWriter.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

namespace pictures {
namespace {

// Alpha 95 is dropped to fully clear, while 96 is blended with the matte and becomes opaque.
constexpr int kTransparentBelow = 96;
// Codes are at most 12 bits wide. lzw hands out codes up to 4094 and then starts over.
constexpr int kMaxCodes = 4095;
// Marks a clear pixel among the laid-over colours, which are all opaque.
constexpr QRgb kClear = 0;

using Counts = std::vector<std::pair<QRgb, int>>;

int channel(QRgb c, int which) { return which == 0 ? qRed(c) : which == 1 ? qGreen(c) : qBlue(c); }

// Median cut: split the box with the widest channel range at its weighted
// median until there are `limit` boxes; each box gives its mean colour.
std::vector<QRgb> medianCut(Counts colours, size_t limit) {
  std::vector<Counts> boxes{std::move(colours)};
  auto widest = [](const Counts& box, int& which) {
    int best = -1;
    for (int ch = 0; ch < 3; ++ch) {
      int low = 255;
      int high = 0;
      for (const auto& [c, n] : box) {
        low = std::min(low, channel(c, ch));
        high = std::max(high, channel(c, ch));
      }
      // On a tie the earlier channel wins, in the order red, green, blue.
      if (high - low > best) {
        best = high - low;
        which = ch;
      }
    }
    return best;
  };
  while (boxes.size() < limit) {
    size_t pick = boxes.size();
    int pickChannel = 0;
    int pickRange = 0;
    for (size_t i = 0; i < boxes.size(); ++i) {
      int which = 0;
      // A single colour cannot be split, so its range counts as 0 and the box is never picked.
      const int range = boxes[i].size() > 1 ? widest(boxes[i], which) : 0;
      if (range > pickRange) {
        pick = i;
        pickRange = range;
        pickChannel = which;
      }
    }
    if (pick == boxes.size()) break;
    Counts& box = boxes[pick];
    std::sort(box.begin(), box.end(), [pickChannel](const auto& a, const auto& b) {
      const int x = channel(a.first, pickChannel);
      const int y = channel(b.first, pickChannel);
      // The full colour breaks ties, so the cut does not depend on how the sort orders equal
      // channel values.
      return x != y ? x < y : a.first < b.first;
    });
    long total = 0;
    for (const auto& entry : box) total += entry.second;
    long running = 0;
    size_t cut = 1;
    for (; cut < box.size(); ++cut) {
      running += box[cut - 1].second;
      if (running * 2 >= total) break;
    }
    // Keeps both halves filled. Counts 1, 1, 1, 5 reach half the total only with the last entry,
    // so the loop ends at 4 and the cut moves back to 3.
    cut = std::clamp<size_t>(cut, 1, box.size() - 1);
    Counts upper(box.begin() + static_cast<ptrdiff_t>(cut), box.end());
    box.resize(cut);
    // Must come last, since growing the vector can invalidate the reference to the box.
    boxes.push_back(std::move(upper));
  }
  std::vector<QRgb> palette;
  for (const Counts& box : boxes) {
    double r = 0, g = 0, b = 0, n = 0;
    for (const auto& [c, count] : box) {
      r += qRed(c) * double(count);
      g += qGreen(c) * double(count);
      b += qBlue(c) * double(count);
      n += count;
    }
    palette.push_back(qRgb(int(r / n + 0.5), int(g / n + 0.5), int(b / n + 0.5)));
  }
  return palette;
}

// Squared distance with green weighted most and blue least. An exact match gives 0, and on a tie
// the lower index wins.
int nearest(const std::vector<QRgb>& palette, QRgb c) {
  int best = 0;
  long bestDistance = -1;
  for (size_t i = 0; i < palette.size(); ++i) {
    const long dr = qRed(c) - qRed(palette[i]);
    const long dg = qGreen(c) - qGreen(palette[i]);
    const long db = qBlue(c) - qBlue(palette[i]);
    const long d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
    if (bestDistance < 0 || d < bestDistance) {
      best = static_cast<int>(i);
      bestDistance = d;
    }
  }
  return best;
}

class BitWriter {
 public:
  // Packs codes from the lowest bit up. Codes 4, 1, 5 at 3 bits each give the bytes 0x4c and 0x01.
  // At most 7 bits wait between calls, so 12 more fit easily.
  void put(int code, int size) {
    bits_ |= static_cast<uint32_t>(code) << count_;
    count_ += size;
    while (count_ >= 8) {
      bytes_.append(static_cast<char>(bits_ & 0xff));
      bits_ >>= 8;
      count_ -= 8;
    }
  }
  QByteArray finish() {
    if (count_ > 0) bytes_.append(static_cast<char>(bits_ & 0xff));
    return bytes_;
  }

 private:
  QByteArray bytes_;
  uint32_t bits_ = 0;
  int count_ = 0;
};

// LZW as GIF decoders expect it: the code size grows once the next free
// code no longer fits, and the table starts over when it is full.
QByteArray lzw(const std::vector<uint8_t>& indices, int minCodeSize) {
  const int clear = 1 << minCodeSize;
  const int end = clear + 1;
  BitWriter out;
  std::unordered_map<uint32_t, int> table;
  int next = end + 1;
  int size = minCodeSize + 1;
  out.put(clear, size);
  int prefix = indices.front();
  for (size_t i = 1; i < indices.size(); ++i) {
    // The low 8 bits hold the new index and the bits above it the prefix, so each pair has its own
    // key.
    const uint32_t key = static_cast<uint32_t>(prefix) << 8 | indices[i];
    if (const auto found = table.find(key); found != table.end()) {
      prefix = found->second;
      continue;
    }
    out.put(prefix, size);
    if (next < kMaxCodes) {
      table.emplace(key, next++);
      // A decoder's table lags one entry behind, so the width grows one step late: from 3 bits,
      // adding code 7 changes nothing and adding code 8 moves to 4 bits.
      if (next > (1 << size) && size < 12) ++size;
    } else {
      out.put(clear, size);
      table.clear();
      next = end + 1;
      size = minCodeSize + 1;
    }
    prefix = indices[i];
  }
  out.put(prefix, size);
  // The last prefix added no entry here, yet the decoder's table still advances, so the end code's
  // width is worked out as if one had been added.
  if (next + 1 > (1 << size) && size < 12) ++size;
  out.put(end, size);
  return out.finish();
}

void put16(QByteArray& out, int value) {
  out.append(static_cast<char>(value & 0xff));
  out.append(static_cast<char>((value >> 8) & 0xff));
}

}  // namespace

// Width and height must lie between 1 and 65535, as lzw reads a first index and put16 keeps 16
// bits.
QByteArray gifBytes(const QImage& source, const QColor& matte) {
  const QImage image = source.convertToFormat(QImage::Format_ARGB32);
  const int w = image.width();
  const int h = image.height();
  std::vector<QRgb> flat(static_cast<size_t>(w) * h);
  std::map<QRgb, int> histogram;
  bool anyTransparent = false;
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < w; ++x) {
      const QRgb c = row[x];
      const int a = qAlpha(c);
      QRgb& f = flat[static_cast<size_t>(y) * w + x];
      if (a < kTransparentBelow) {
        f = kClear;
        anyTransparent = true;
        continue;
      }
      auto mix = [a](int over, int under) { return (over * a + under * (255 - a) + 127) / 255; };
      f = qRgb(mix(qRed(c), matte.red()), mix(qGreen(c), matte.green()),
               mix(qBlue(c), matte.blue()));
      ++histogram[f];
    }
  }
  // Holding back one entry keeps the transparent index at 255 or less, within a byte.
  const size_t limit = anyTransparent ? 255 : 256;
  Counts colours(histogram.begin(), histogram.end());
  std::vector<QRgb> palette;
  if (colours.size() <= limit) {
    for (const auto& entry : colours) palette.push_back(entry.first);
  } else {
    palette = medianCut(colours, limit);
  }
  std::map<QRgb, int> indexOf;
  for (const auto& entry : colours) indexOf[entry.first] = nearest(palette, entry.first);
  const int transparent = static_cast<int>(palette.size());
  if (anyTransparent) palette.push_back(matte.rgb());

  // The table length must be a power of two, at least 2: five colours give 3 bits and eight
  // entries. The black padding is never referenced.
  int tableBits = 1;
  while ((1 << tableBits) < static_cast<int>(palette.size())) ++tableBits;
  palette.resize(size_t{1} << tableBits, qRgb(0, 0, 0));

  std::vector<uint8_t> indices(flat.size());
  for (size_t i = 0; i < flat.size(); ++i)
    indices[i] = static_cast<uint8_t>(flat[i] == kClear ? transparent : indexOf[flat[i]]);

  QByteArray out("GIF89a");
  put16(out, w);
  put16(out, h);
  out.append(static_cast<char>(0xf0 | (tableBits - 1)));  // global table, 8-bit colour
  out.append('\0');
  out.append('\0');
  for (QRgb c : palette) {
    out.append(static_cast<char>(qRed(c)));
    out.append(static_cast<char>(qGreen(c)));
    out.append(static_cast<char>(qBlue(c)));
  }
  if (anyTransparent) {
    out.append("\x21\xf9\x04\x01", 4);  // graphic control: transparent index follows
    put16(out, 0);
    out.append(static_cast<char>(transparent));
    out.append('\0');
  }
  out.append(',');
  put16(out, 0);
  put16(out, 0);
  put16(out, w);
  put16(out, h);
  out.append('\0');
  // GIF allows no code size under 2, even for a table of two colours.
  const int minCodeSize = std::max(2, tableBits);
  out.append(static_cast<char>(minCodeSize));
  const QByteArray data = lzw(indices, minCodeSize);
  // Data travels in blocks of up to 255 bytes behind a length byte, so 600 bytes split into 255,
  // 255 and 90; a zero length ends them.
  for (qsizetype i = 0; i < data.size(); i += 255) {
    const QByteArray block = data.mid(i, 255);
    out.append(static_cast<char>(block.size()));
    out.append(block);
  }
  out.append('\0');
  out.append(';');
  return out;
}

}  // namespace pictures
