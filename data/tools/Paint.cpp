/*
 * Paints shaded shapes through a QPainter and builds the larger controls from the smaller ones. A
 * control typically makes a path and hands it to surface(), which fills it with gradients from
 * pictureVertical() and strokes the edge. softShadow() and scene() instead map their geometry to
 * picture pixels, paint with the transform reset and restore the painter afterwards. The painter
 * is the only state that calls share: several functions leave their own pen and brush set, so
 * callers must set both before drawing for themselves. Later calls cover earlier ones, so shadows
 * and glass go before what lies on them.
 */
#include "Paint.h"

#include <QImage>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace pictures {
namespace {

// One pass of a box blur along rows (`step` 1) or columns (`step` width);
// values beyond the edges count as zero, so shadows fade at the borders.
void boxPass(std::vector<float>& values, int lines, int length, int lineStep, int step,
             int radius) {
  // The line is copied first because the results overwrite `values` while the sliding window still
  // needs the original numbers behind it.
  std::vector<float> line(static_cast<size_t>(length));
  const float scale = 1.0f / static_cast<float>(2 * radius + 1);
  for (int l = 0; l < lines; ++l) {
    float* base = values.data() + static_cast<ptrdiff_t>(l) * lineStep;
    for (int i = 0; i < length; ++i) line[static_cast<size_t>(i)] = base[i * step];
    float sum = 0;
    for (int i = 0; i <= std::min(radius, length - 1); ++i) sum += line[static_cast<size_t>(i)];
    for (int i = 0; i < length; ++i) {
      base[i * step] = sum * scale;
      const int add = i + radius + 1;
      const int drop = i - radius;
      if (add < length) sum += line[static_cast<size_t>(add)];
      if (drop >= 0) sum -= line[static_cast<size_t>(drop)];
    }
  }
}

void blur(std::vector<float>& alpha, int width, int height, int radius) {
  if (radius < 1) return;
  // Three box passes come close to a Gaussian blur at a cost that does not grow with the radius.
  // Together they spread a value by up to 3 * radius in each direction.
  for (int pass = 0; pass < 3; ++pass) {
    boxPass(alpha, height, width, width, 1, radius);
    boxPass(alpha, width, height, 1, width, radius);
  }
}

// Lightness is the mean of the largest and smallest channel, from 0 to 255. finish::accent counts
// as light, with (108 + 230) / 2 = 169, while finish::graphite, at about 95, does not.
bool isLight(const QColor& c) { return c.lightness() > 150; }

}  // namespace

QColor withAlpha(QColor c, int alpha) {
  c.setAlpha(alpha);
  return c;
}

QLinearGradient pictureVertical(const QPainter& p, const QRectF& area) {
  // The top and bottom centres are found in picture space and mapped back, since a brush is read
  // in the painter's own coordinates. With the painter turned by 90 degrees, an area of 10 by 40
  // at the origin gets a gradient from (0, 20) to (10, 20), across its own width. The transform
  // must be invertible.
  const QTransform& t = p.worldTransform();
  const QRectF shown = t.mapRect(area);
  const QTransform back = t.inverted();
  return QLinearGradient(back.map(QPointF(shown.center().x(), shown.top())),
                         back.map(QPointF(shown.center().x(), shown.bottom())));
}

void softShadow(QPainter& p, const QPainterPath& shape, double blurRadius, QPointF offset,
                int alpha) {
  const QPainterPath shown = p.worldTransform().map(shape).translated(offset);
  // The margin leaves room for the blur to fade out: for a `blurRadius` of 6 the box radius is 3,
  // the three passes reach 9 pixels and the margin is 12.
  const QRect box = shown.boundingRect()
                        .adjusted(-2 * blurRadius, -2 * blurRadius, 2 * blurRadius, 2 * blurRadius)
                        .toAlignedRect();
  if (box.isEmpty()) return;
  QImage mask(box.size(), QImage::Format_Alpha8);
  mask.fill(0);
  {
    // The inner scope ends this painter before the mask is read. The translation moves the corner
    // of `box` to the origin of the mask.
    QPainter m(&mask);
    m.setRenderHint(QPainter::Antialiasing);
    m.translate(-box.topLeft());
    m.fillPath(shown, QColor(0, 0, 0, 255));
  }
  std::vector<float> values(static_cast<size_t>(box.width()) * box.height());
  for (int y = 0; y < box.height(); ++y)
    for (int x = 0; x < box.width(); ++x)
      values[static_cast<size_t>(y) * box.width() + x] = mask.constScanLine(y)[x];
  blur(values, box.width(), box.height(), static_cast<int>(std::lround(blurRadius / 2)));
  QImage shade(box.size(), QImage::Format_ARGB32_Premultiplied);
  const QColor c = colour::shadow;
  for (int y = 0; y < box.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(shade.scanLine(y));
    for (int x = 0; x < box.width(); ++x) {
      // Scales coverage by the wanted strength: half coverage, 127.5, at `alpha` 90 gives 45. The
      // clamp also catches small rounding errors that the running float sum of the blur can leave
      // below zero.
      const int a = std::clamp(
          static_cast<int>(values[static_cast<size_t>(y) * box.width() + x] * alpha / 255.0f), 0,
          255);
      row[x] = qPremultiply(qRgba(c.red(), c.green(), c.blue(), a));
    }
  }
  p.save();
  p.resetTransform();
  p.drawImage(box.topLeft(), shade);
  p.restore();
}

void surface(QPainter& p, const QPainterPath& shape, const Finish& f, double line) {
  const QRectF area = shape.boundingRect();
  QLinearGradient body = pictureVertical(p, area);
  body.setColorAt(0, f.light);
  body.setColorAt(1, f.dark);
  // fillPath and strokePath take their brush and pen as arguments, so the painter's own stay
  // untouched. The outline comes last because half of its width lies over the fill.
  p.fillPath(shape, body);
  QLinearGradient sheen = pictureVertical(p, area);
  sheen.setColorAt(0, QColor(255, 255, 255, isLight(f.light) ? 90 : 55));
  sheen.setColorAt(0.45, QColor(255, 255, 255, 0));
  p.fillPath(shape, sheen);
  p.strokePath(shape, QPen(f.edge, line));
}

void roundedSurface(QPainter& p, const QRectF& area, double radius, const Finish& f, double line) {
  QPainterPath shape;
  shape.addRoundedRect(area, radius, radius);
  surface(p, shape, f, line);
  const double inset = line * 1.2;
  // The rim needs room: with a line of 1 the inset is 1.2, and a surface under 7.2 in either
  // direction goes without. The painter's pen and brush are then left as they were.
  if (area.width() < 6 * inset || area.height() < 6 * inset) return;
  const QRectF inner = area.adjusted(inset, inset, -inset, -inset);
  QLinearGradient rim = pictureVertical(p, inner);
  rim.setColorAt(0, QColor(255, 255, 255, isLight(f.light) ? 200 : 90));
  rim.setColorAt(0.5, QColor(255, 255, 255, 0));
  p.setPen(QPen(QBrush(rim), line * 0.8));
  p.setBrush(Qt::NoBrush);
  const double r = std::max(0.0, radius - inset);
  p.drawRoundedRect(inner, r, r);
}

void screenGlass(QPainter& p, const QRectF& screen, double margin, double radius, double line) {
  const QRectF glass = screen.adjusted(-margin, -margin, margin, margin);
  QLinearGradient g = pictureVertical(p, glass);
  g.setColorAt(0, colour::glass);
  g.setColorAt(1, colour::glassDeep);
  p.setPen(QPen(QColor(0x14, 0x18, 0x1d), line));
  p.setBrush(g);
  p.drawRoundedRect(glass, radius, radius);
}

void screenArea(QPainter& p, const QRectF& screen, bool lit) {
  if (lit) {
    scene(p, screen);
    return;
  }
  p.fillRect(screen, colour::screenOff);
}

void scene(QPainter& p, const QRectF& area) {
  // An area turned by a quarter maps to an upright rectangle, and everything after this is laid
  // out in it. The clip set below replaces the caller's own until restore(), so a rounded clip set
  // outside does not trim the scene.
  const QRectF r = p.worldTransform().mapRect(area);
  p.save();
  p.resetTransform();
  p.setClipRect(r);
  p.setPen(Qt::NoPen);
  QLinearGradient sky(r.topLeft(), r.bottomLeft());
  sky.setColorAt(0, colour::skyHigh);
  sky.setColorAt(1, colour::skyLow);
  p.fillRect(r, sky);
  const double unit = std::min(r.width(), r.height());
  const QPointF sun(r.left() + r.width() * 0.72, r.top() + r.height() * 0.32);
  QRadialGradient halo(sun, unit * 0.3);
  halo.setColorAt(0, withAlpha(colour::sun, 150));
  halo.setColorAt(1, withAlpha(colour::sun, 0));
  p.setBrush(halo);
  p.drawEllipse(sun, unit * 0.3, unit * 0.3);
  p.setBrush(colour::sun);
  p.drawEllipse(sun, unit * 0.12, unit * 0.12);
  // Heights are fractions measured from the top, so a smaller one is higher. The curve is only
  // pulled towards `crestY`: the far hill, with 0.42, reaches about 0.50 halfway along. The
  // corners lie 1 pixel outside the clip to keep soft edges out of view.
  auto hill = [&](double base, double crestX, double crestY, const QColor& c) {
    QPainterPath path(QPointF(r.left(), r.top() + r.height() * base));
    path.cubicTo(QPointF(r.left() + r.width() * (crestX - 0.2), r.top() + r.height() * crestY),
                 QPointF(r.left() + r.width() * (crestX + 0.2), r.top() + r.height() * crestY),
                 QPointF(r.right(), r.top() + r.height() * (base + 0.08)));
    path.lineTo(r.bottomRight() + QPointF(1, 1));
    path.lineTo(r.bottomLeft() + QPointF(-1, 1));
    path.closeSubpath();
    p.fillPath(path, c);
  };
  hill(0.70, 0.30, 0.42, colour::hillFar);
  hill(0.88, 0.78, 0.60, colour::hillNear);
  QPainterPath gloss(r.topLeft());
  gloss.lineTo(r.left() + r.width() * 0.58, r.top());
  gloss.lineTo(r.left() + r.width() * 0.22, r.bottom());
  gloss.lineTo(r.bottomLeft());
  gloss.closeSubpath();
  p.fillPath(gloss, QColor(255, 255, 255, 34));
  p.restore();
}

void roundButton(QPainter& p, QPointF centre, double radius, const Finish& f, double line) {
  QPainterPath shape;
  shape.addEllipse(centre, radius, radius);
  surface(p, shape, f, line);
}

void pillButton(QPainter& p, const QRectF& area, const Finish& f, double line) {
  const double r = std::min(area.width(), area.height()) / 2;
  QPainterPath shape;
  shape.addRoundedRect(area, r, r);
  surface(p, shape, f, line);
}

void directionPad(QPainter& p, QPointF c, double radius, const Finish& ring, const Finish& middle,
                  double line) {
  roundButton(p, c, radius, ring, line);
  const QColor mark =
      isLight(ring.light) ? withAlpha(colour::ink, 170) : QColor(255, 255, 255, 170);
  p.setPen(Qt::NoPen);
  p.setBrush(mark);
  const double tip = radius * 0.86;
  const double size = radius * 0.15;
  // With y pointing down, the quarters run right, down, left, up. The heads span from 0.665 to
  // 0.86 of the radius, clear of the middle button at 0.42.
  for (int quarter = 0; quarter < 4; ++quarter) {
    const double a = quarter * std::numbers::pi / 2;
    const QPointF dir(std::cos(a), std::sin(a));
    const QPointF side(-dir.y(), dir.x());
    const QPointF point = c + dir * tip;
    const QPointF back = c + dir * (tip - size * 1.3);
    const QPolygonF head{point, back + side * size, back - side * size};
    p.drawPolygon(head);
  }
  roundButton(p, c, radius * 0.42, middle, line);
}

void keypad(QPainter& p, const QRectF& area, int columns, int rows, const Finish& f, double line) {
  const double pitchX = area.width() / columns;
  const double pitchY = area.height() / rows;
  // Half a gap lies on each side of a key. Three columns and four rows in 90 by 120 give a pitch
  // of 30, a gap of 5.4 and keys 24.6 square.
  const double gap = std::min(pitchX, pitchY) * 0.18;
  for (int row = 0; row < rows; ++row)
    for (int column = 0; column < columns; ++column) {
      const QRectF key(area.left() + column * pitchX + gap / 2, area.top() + row * pitchY + gap / 2,
                       pitchX - gap, pitchY - gap);
      roundedSurface(p, key, std::min(key.width(), key.height()) * 0.3, f, line);
    }
}

void grille(QPainter& p, const QRectF& area, double pitch, const QColor& c) {
  p.setPen(Qt::NoPen);
  p.setBrush(c);
  // Only whole pitches count, at least one, and the leftover is split evenly: a width of 20 at
  // pitch 6 gives three columns, the first 6 left of the centre.
  const int columns = std::max(1, static_cast<int>(area.width() / pitch));
  const int rows = std::max(1, static_cast<int>(area.height() / pitch));
  const double x0 = area.center().x() - (columns - 1) * pitch / 2;
  const double y0 = area.center().y() - (rows - 1) * pitch / 2;
  for (int row = 0; row < rows; ++row)
    for (int column = 0; column < columns; ++column)
      p.drawEllipse(QPointF(x0 + column * pitch, y0 + row * pitch), pitch * 0.24, pitch * 0.24);
}

void slot(QPainter& p, const QRectF& area, double line) {
  const double r = std::min(area.width(), area.height()) / 2;
  p.setPen(QPen(QColor(255, 255, 255, 70), line * 0.8));
  p.setBrush(QColor(0x1a, 0x1f, 0x25));
  p.drawRoundedRect(area, r, r);
}

void lamp(QPainter& p, QPointF centre, double radius, const QColor& c) {
  QRadialGradient glow(centre, radius * 2.2);
  glow.setColorAt(0, withAlpha(c, 140));
  glow.setColorAt(1, withAlpha(c, 0));
  p.setPen(Qt::NoPen);
  p.setBrush(glow);
  p.drawEllipse(centre, radius * 2.2, radius * 2.2);
  p.setBrush(c);
  p.drawEllipse(centre, radius, radius);
}

void tile(QPainter& p, const QRectF& area, bool highlighted, const QColor& around) {
  p.fillRect(area, around);
  const double radius = std::min(std::min(area.width(), area.height()) * 0.16, 14.0);
  const QRectF card = area.adjusted(0.5, 0.5, -0.5, -0.5);
  QLinearGradient fill(card.topLeft(), card.bottomLeft());
  fill.setColorAt(0, highlighted ? QColor(0xf1, 0xf8, 0xff) : QColor(0xff, 0xff, 0xff));
  fill.setColorAt(1, highlighted ? QColor(0xc4, 0xdd, 0xf6) : QColor(0xe6, 0xeb, 0xf1));
  p.setPen(QPen(highlighted ? colour::accent : QColor(0xc3, 0xcc, 0xd6), highlighted ? 1.6 : 1.0));
  p.setBrush(fill);
  p.drawRoundedRect(card, radius, radius);
  if (!highlighted) return;
  QRadialGradient glow(QPointF(card.center().x(), card.bottom()), card.width() * 0.7);
  glow.setColorAt(0, QColor(0x5f, 0xa8, 0xf0, 90));
  glow.setColorAt(1, QColor(0x5f, 0xa8, 0xf0, 0));
  p.setPen(Qt::NoPen);
  p.setBrush(glow);
  p.drawRoundedRect(card.adjusted(1.5, 1.5, -1.5, -1.5), radius, radius);
}

void arcArrow(QPainter& p, const QRectF& box, double start, double sweep, double width,
              const QColor& c) {
  const double head = width * 2.4;
  // Stop the shaft short of the end so that the head covers its end cleanly.
  const double radius = (box.width() + box.height()) / 4;
  // Turns an arc length into degrees, signed like the sweep. At width 5 the head is 12; on a
  // circle of radius 20 the trim is 9.6 / 20 radians, about 27.5 degrees.
  const double trim = std::copysign(head * 0.8 / radius * 180 / std::numbers::pi, sweep);
  QPainterPath shaft;
  shaft.arcMoveTo(box, start);
  shaft.arcTo(box, start, sweep - trim);
  p.setPen(QPen(c, width, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  p.drawPath(shaft);
  const double end = (start + sweep) * std::numbers::pi / 180;
  const QPointF tip(box.center().x() + box.width() / 2 * std::cos(end),
                    box.center().y() - box.height() / 2 * std::sin(end));
  const double sign = sweep >= 0 ? 1 : -1;
  // The derivative of the end point by angle, reversed for a clockwise sweep, gives the direction
  // of travel. The sine is negated in y because Qt's angles run counterclockwise while y points
  // down.
  QPointF dir(-box.width() / 2 * std::sin(end) * sign, -box.height() / 2 * std::cos(end) * sign);
  dir /= std::hypot(dir.x(), dir.y());
  const QPointF side(-dir.y(), dir.x());
  const QPointF back = tip - dir * head * 1.2;
  p.setPen(Qt::NoPen);
  p.setBrush(c);
  p.drawPolygon(QPolygonF{tip + dir * head * 0.3, back + side * head, back - side * head});
}

void arrow(QPainter& p, QPointF from, QPointF to, double width, const QColor& c) {
  QPointF dir = to - from;
  const double length = std::hypot(dir.x(), dir.y());
  if (length <= 0) return;
  dir /= length;
  const QPointF side(-dir.y(), dir.x());
  const double head = width * 2.2;
  p.setPen(QPen(c, width, Qt::SolidLine, Qt::RoundCap));
  // The shaft stops one `head` short while the triangle reaches back 1.6, so the round cap ends
  // hidden inside it instead of blunting the tip.
  p.drawLine(from, to - dir * head);
  p.setPen(Qt::NoPen);
  p.setBrush(c);
  const QPointF back = to - dir * head * 1.6;
  p.drawPolygon(QPolygonF{to, back + side * head, back - side * head});
}

void backdrop(QPainter& p, const QRectF& area, QPointF focus) {
  QRadialGradient light(focus, std::max(area.width(), area.height()) * 0.8);
  light.setColorAt(0, colour::surfaceLight);
  light.setColorAt(1, colour::surfaceDark);
  p.fillRect(area, light);
}

}  // namespace pictures
