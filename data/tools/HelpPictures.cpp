// The pictures of the generated help page: the home mark of the chapter
// titles, the logo, the bullets, the tip and warning marks and the
// de-interlacing illustration.

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>
#include <QPainterPath>
#include <QSvgRenderer>
#include <cmath>
#include <numbers>

#include "Drawings.h"
#include "Paint.h"

namespace pictures {
namespace {

QColor lift(const QColor& c, int percent) { return c.lighter(percent); }

// A glossy ball: light from the upper left.
void ball(QPainter& p, QPointF c, double r, const QColor& colour) {
  // The highlight sits 0.53 r from the centre of the ball and the gradient ends 1.3 r from there,
  // so the lower right rim, about 1.53 r away, lies past the last stop and keeps the darkest
  // shade.
  QRadialGradient shade(c + QPointF(-r * 0.35, -r * 0.4), r * 1.3);
  shade.setColorAt(0, lift(colour, 175));
  shade.setColorAt(0.55, colour);
  shade.setColorAt(1, colour.darker(140));
  p.setPen(QPen(colour.darker(170), 1));
  p.setBrush(shade);
  p.drawEllipse(c, r, r);
}

// The landscape of the illustration with a ball at `ballX`.
QImage frame(QSize size, double ballX) {
  // drawDeinterlace copies rows of these frames as QRgb, so the format must stay one with 32 bits
  // per pixel.
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  scene(p, QRectF(QPointF(0, 0), QSizeF(size)));
  ball(p, QPointF(ballX, size.height() * 0.58), size.height() * 0.2, colour::bad);
  return image;
}

void framed(QPainter& p, const QImage& image, QPointF at) {
  const QRectF box(at, QSizeF(image.size()));
  QPainterPath outline;
  outline.addRoundedRect(box, 6, 6);
  // The shadow goes down first so that the picture covers its middle. The clip rounds the corners
  // of the image and is lifted by restore() before the outline is stroked; otherwise the outer
  // half of that line would be cut away.
  softShadow(p, outline, 6, QPointF(0, 2), 90);
  p.save();
  p.setClipPath(outline);
  p.drawImage(at, image);
  p.restore();
  p.setPen(QPen(colour::ink, 1.2));
  p.setBrush(Qt::NoBrush);
  p.drawPath(outline);
}

// The typeface of `fontPath` in bold, at the largest pixel size up to
// `largest` that sets `text` within `width`.
QFont fittedFont(const QString& fontPath, const QString& text, double width, int largest) {
  QFont font;
  const int id = QFontDatabase::addApplicationFont(fontPath);
  // A font file that cannot be loaded gives the id -1; the application's default font then stays
  // in use.
  if (id >= 0) font = QFont(QFontDatabase::applicationFontFamilies(id).value(0));
  font.setBold(true);
  font.setPixelSize(largest);
  // Advance is taken to grow in proportion to pixel size, so one measurement at `largest` is
  // enough: at 20 pixels, text 120 wide with room for 90 gets 20 * 90 / 120 = 15. The minimum of 8
  // pixels wins over the width, so a very long text can still run past it.
  const double natural = QFontMetricsF(font).horizontalAdvance(text);
  if (natural > width)
    font.setPixelSize(std::max(8, static_cast<int>(std::floor(largest * width / natural))));
  return font;
}

// Draws `text` starting at `left`, centred on the line `middle`; returns
// its baseline.
double drawCentredText(QPainter& p, const QString& text, double left, double middle) {
  const QFontMetricsF metrics(p.font());
  // Centres the span from ascent to descent, not the letters themselves, so the baseline does not
  // depend on which letters the text holds. With ascent 15, descent 5 and middle 40 the baseline
  // is 45 and the span runs from 30 to 50.
  const double baseline = middle + (metrics.ascent() - metrics.descent()) / 2;
  p.drawText(QPointF(left, baseline), text);
  return baseline;
}

void emblemMark(QPainter& p, Emblem emblem, QPointF c, double r) {
  const QColor ink = Qt::white;
  p.setPen(QPen(ink, r * 0.13, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  switch (emblem) {
    case Emblem::Player:
      p.setBrush(ink);
      p.drawPolygon(QPolygonF{c + QPointF(r * 0.5, 0), c + QPointF(-r * 0.3, -r * 0.45),
                              c + QPointF(-r * 0.3, r * 0.45)});
      break;
    case Emblem::Film: {
      const QRectF strip(c.x() - r * 0.55, c.y() - r * 0.45, r * 1.1, r * 0.9);
      p.drawRoundedRect(strip, r * 0.08, r * 0.08);
      p.setPen(Qt::NoPen);
      p.setBrush(ink);
      for (int i = 0; i < 3; ++i) {
        // The holes start 0.16, 0.48 and 0.80 r from the left edge and are 0.14 r wide, so the
        // last ends at 0.94 r of 1.1 r and leaves the same 0.16 r margin on the right.
        const double x = strip.left() + r * (0.16 + i * 0.32);
        p.drawRect(QRectF(x, strip.top() + r * 0.1, r * 0.14, r * 0.12));
        p.drawRect(QRectF(x, strip.bottom() - r * 0.22, r * 0.14, r * 0.12));
      }
      break;
    }
    case Emblem::Sound: {
      const double heights[] = {0.35, 0.7, 1.0, 0.6, 0.3};
      for (int i = 0; i < 5; ++i) {
        const double x = c.x() + (i - 2) * r * 0.24;
        const double h = heights[i] * r * 0.5;
        p.drawLine(QPointF(x, c.y() - h), QPointF(x, c.y() + h));
      }
      break;
    }
    case Emblem::Frames:
      p.drawRoundedRect(QRectF(c.x() - r * 0.55, c.y() - r * 0.2, r * 0.8, r * 0.6), r * 0.08,
                        r * 0.08);
      p.drawRoundedRect(QRectF(c.x() - r * 0.25, c.y() - r * 0.45, r * 0.8, r * 0.6), r * 0.08,
                        r * 0.08);
      break;
    case Emblem::Window: {
      const QRectF frame(c.x() - r * 0.55, c.y() - r * 0.42, r * 1.1, r * 0.84);
      p.drawRoundedRect(frame, r * 0.12, r * 0.12);
      p.drawLine(QPointF(frame.left(), frame.top() + r * 0.26),
                 QPointF(frame.right(), frame.top() + r * 0.26));
      break;
    }
  }
}

}  // namespace

void drawHome(QPainter& p, QSize size) {
  const double u = size.width() / 32.0;
  QPainterPath house;
  house.addRoundedRect(QRectF(7 * u, 14 * u, 18 * u, 14 * u), 1.5 * u, 1.5 * u);
  surface(p, house, finish::pearl, 1);
  roundedSurface(p, QRectF(13.5 * u, 19 * u, 5 * u, 9 * u), 1.2 * u, finish::accent, 1);
  // Paint order does the joining: the roof comes last and hides both the top corners of the walls
  // and the foot of the chimney, which ends at 12 units, below the slope of the roof there.
  roundedSurface(p, QRectF(20 * u, 5 * u, 3.5 * u, 7 * u), 0.8 * u, finish::graphite, 1);
  QPainterPath roof;
  roof.moveTo(16 * u, 3.5 * u);
  roof.lineTo(29.5 * u, 15.5 * u);
  roof.lineTo(2.5 * u, 15.5 * u);
  roof.closeSubpath();
  QPainterPath rounded;
  // Uniting the triangle with its own 2-unit stroke grows it by 1 unit all round and rounds its
  // corners. simplified() then merges the contours, so that surface() outlines just the outer
  // edge.
  rounded.addPath(
      QPainterPathStroker(QPen(Qt::black, 2 * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin))
          .createStroke(roof)
          .united(roof));
  surface(p, rounded.simplified(), finish::accent, 1);
}

void drawLogo(QPainter& p, QSize size, const QString& svgPath, const QString& fontPath) {
  const double h = size.height();
  const double mark = h * 0.7;
  QSvgRenderer svg(svgPath);
  svg.render(&p, QRectF(4, (h - mark) / 2, mark, mark));
  const double left = 4 + mark + 5;
  const double room = size.width() - left - 3;
  p.setFont(fittedFont(fontPath, "Velmora", room, 20));
  p.setPen(colour::ink);
  const double baseline = drawCentredText(p, "Velmora", left, h / 2);
  p.setPen(QPen(colour::accent, 2, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(left + 1, baseline + 5), QPointF(left + room * 0.45, baseline + 5));
}

void drawBullet(QPainter& p, QSize size, int number) {
  static const QColor colours[] = {colour::accent, QColor(0x2b, 0xa8, 0x9a), colour::ok,
                                   colour::doubt, QColor(0xd4, 0x5a, 0x84)};
  // Numbers count from 1 and the colours repeat after five: 5 gives the last, 6 the first again.
  // Zero and negative numbers are treated as 1, which keeps the index from going negative.
  const QColor c = colours[(std::max(1, number) - 1) % 5];
  const double w = size.width();
  ball(p, QPointF(w / 2, w / 2), w * 0.36, c);
}

void drawSmiley(QPainter& p, QSize size) {
  const double u = size.width() / 16.0;
  const QPointF c(8 * u, 8 * u);
  ball(p, c, 6.8 * u, QColor(0xf7, 0xc2, 0x45));
  p.setPen(Qt::NoPen);
  p.setBrush(colour::ink);
  p.drawEllipse(QPointF(5.7 * u, 6.6 * u), 1.0 * u, 1.2 * u);
  p.drawEllipse(QPointF(10.3 * u, 6.6 * u), 1.0 * u, 1.2 * u);
  p.setPen(QPen(colour::ink, 1.2 * u, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  // Qt measures arcs in sixteenths of a degree, counterclockwise from three o'clock. Starting at
  // 205 and sweeping 130 degrees passes through 270, the bottom of the box, so the mouth turns up
  // at its ends.
  p.drawArc(QRectF(4.5 * u, 5 * u, 7 * u, 6.5 * u), 205 * 16, 130 * 16);
}

void drawTip(QPainter& p, QSize size) {
  const double u = size.width() / 32.0;
  const QPointF c(16 * u, 12.5 * u);
  p.setPen(QPen(colour::doubt, 1.6 * u, Qt::SolidLine, Qt::RoundCap));
  for (int i = 0; i < 5; ++i) {
    const double a = (200 + i * 35) * std::numbers::pi / 180;
    const QPointF d(std::cos(a), -std::sin(a));
    p.drawLine(c + d * 11.5 * u, c + d * 14.5 * u);
  }
  QPainterPath bulb;
  bulb.addEllipse(c, 8.5 * u, 8.5 * u);
  QPainterPath neck;
  neck.moveTo(11.5 * u, 17 * u);
  neck.lineTo(20.5 * u, 17 * u);
  neck.lineTo(19.5 * u, 23 * u);
  neck.lineTo(12.5 * u, 23 * u);
  neck.closeSubpath();
  QRadialGradient glow(c + QPointF(-2.5 * u, -3 * u), 12 * u);
  glow.setColorAt(0, QColor(0xff, 0xf8, 0xd8));
  glow.setColorAt(0.6, colour::sun);
  glow.setColorAt(1, colour::doubt);
  const QPainterPath glass = bulb.united(neck);
  p.setPen(QPen(colour::doubt.darker(150), 1));
  p.setBrush(glow);
  p.drawPath(glass);
  // The rings start at 22.5 units, just above the end of the neck at 23, and follow one another
  // without a gap to 29.7, where the cap below overlaps the last one.
  for (int i = 0; i < 3; ++i)
    roundedSurface(p, QRectF(12.5 * u, (22.5 + i * 2.4) * u, 7 * u, 2.4 * u), 1 * u, finish::silver,
                   0.8);
  roundedSurface(p, QRectF(14 * u, 29.4 * u, 4 * u, 1.8 * u), 0.9 * u, finish::graphite, 0.8);
}

void drawWarning(QPainter& p, QSize size) {
  const double u = size.width() / 32.0;
  QPainterPath sign;
  sign.moveTo(16 * u, 3.5 * u);
  sign.lineTo(29.5 * u, 27.5 * u);
  sign.lineTo(2.5 * u, 27.5 * u);
  sign.closeSubpath();
  const QPainterPath rounded =
      QPainterPathStroker(QPen(Qt::black, 3 * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin))
          .createStroke(sign)
          .united(sign)
          .simplified();
  const Finish amber{colour::sun, colour::doubt, colour::doubt.darker(160)};
  surface(p, rounded, amber, 1);
  p.setPen(Qt::NoPen);
  p.setBrush(colour::ink);
  p.drawRoundedRect(QRectF(14.6 * u, 10 * u, 2.8 * u, 10.5 * u), 1.4 * u, 1.4 * u);
  p.drawEllipse(QPointF(16 * u, 23.6 * u), 1.7 * u, 1.7 * u);
}

void drawDeinterlace(QPainter& p, QSize size) {
  p.fillRect(QRectF(QPointF(0, 0), QSizeF(size)), Qt::white);
  const QSize panel(128, 96);
  const double top = (size.height() - panel.height()) / 2.0;
  // Two fields of a moving ball woven into one frame: the comb of an
  // interlaced picture, then the clean picture after de-interlacing.
  const QImage early = frame(panel, panel.width() * 0.42);
  // The ball moves 14 pixels between the fields, from 53.76 to 67.76; the clean frame below shows
  // it at the midpoint, 60.76.
  const QImage late = frame(panel, panel.width() * 0.42 + 14);
  // The copy shares its pixels with `early` until scanLine() detaches it, so `early` stays
  // unchanged. Even rows remain from `early` and odd rows come from `late`; copying by pixel count
  // relies on both having the same size and format.
  QImage woven = early;
  for (int y = 1; y < woven.height(); y += 2)
    std::copy_n(reinterpret_cast<const QRgb*>(late.constScanLine(y)), woven.width(),
                reinterpret_cast<QRgb*>(woven.scanLine(y)));
  const QImage clean = frame(panel, panel.width() * 0.42 + 7);
  framed(p, woven, QPointF(12, top));
  framed(p, clean, QPointF(size.width() - 12 - panel.width(), top));
  // The panels leave a gap from 140 to width - 140 and the arrow is 36 long, so it clears them
  // only in a picture wider than 316.
  arrow(p, QPointF(size.width() / 2.0 - 18, size.height() / 2.0),
        QPointF(size.width() / 2.0 + 18, size.height() / 2.0), 4, colour::accent);
}

void drawThanks(QPainter& p, QSize size, Emblem emblem, const QString& name,
                const QString& fontPath) {
  const QRectF card = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(0.5, 0.5, -0.5, -0.5);
  p.fillRect(QRectF(QPointF(0, 0), QSizeF(size)), Qt::white);
  QLinearGradient fill(card.topLeft(), card.bottomLeft());
  fill.setColorAt(0, Qt::white);
  fill.setColorAt(1, QColor(0xea, 0xef, 0xf5));
  p.setPen(QPen(QColor(0xc3, 0xcc, 0xd6), 1));
  p.setBrush(fill);
  p.drawRoundedRect(card, 8, 8);
  const double r = card.height() * 0.36;
  // The button sits in a square at the left end, as wide as the card is high. For a height of 41
  // the card is 40 high, the radius 14.4 and the centre at 20.5, so the name, starting at 38.5,
  // clears the button's edge at 34.9.
  const QPointF centre(card.left() + card.height() / 2, card.center().y());
  roundButton(p, centre, r, finish::accent, 1);
  emblemMark(p, emblem, centre, r);
  const double left = card.left() + card.height() - 2;
  p.setFont(fittedFont(fontPath, name, card.right() - left - 8, 19));
  p.setPen(colour::ink);
  drawCentredText(p, name, left, card.center().y());
}

}  // namespace pictures
