// Window backgrounds and the frosted glass panels laid over them.

#include <QPainterPath>

#include "Drawings.h"
#include "Paint.h"

namespace pictures {
namespace {

// A soft band sweeping across the lower part of the window.
void wave(QPainter& p, QSizeF s, double left, double c1, double c2, double right, QColor c,
          int strength) {
  // Heights are fractions of the window's height, measured downward. The curve starts at left and
  // ends at right; c1 and c2 only pull it, so values outside 0 to 1 such as 1.02 are usable.
  QPainterPath band(QPointF(0, s.height() * left));
  band.cubicTo(QPointF(s.width() * 0.35, s.height() * c1),
               QPointF(s.width() * 0.65, s.height() * c2), QPointF(s.width(), s.height() * right));
  // Copied before the band is closed, so that the white line follows the curve alone and not the
  // window's sides and bottom.
  QPainterPath crest = band;
  band.lineTo(s.width(), s.height());
  band.lineTo(0, s.height());
  band.closeSubpath();
  // The fade starts at the higher of left and c1: for 0.80 and 0.64 it runs from 64% of the height
  // to the bottom, with strength 34 falling to 11 (integer division).
  QLinearGradient fill(0, s.height() * std::min(c1, left), 0, s.height());
  fill.setColorAt(0, withAlpha(c, strength));
  fill.setColorAt(1, withAlpha(c, strength / 3));
  p.fillPath(band, fill);
  p.strokePath(crest, QPen(QColor(255, 255, 255, 150), 1.5));
}

}  // namespace

void drawWindowBackground(QPainter& p, QSize size) {
  const QSizeF s = size;
  QLinearGradient base(0, 0, s.width(), s.height());
  base.setColorAt(0, QColor(0xf8, 0xfa, 0xfc));
  base.setColorAt(1, QColor(0xd9, 0xe1, 0xea));
  p.fillRect(QRectF(QPointF(0, 0), s), base);
  QRadialGradient light(QPointF(s.width() * 0.78, s.height() * 0.08), s.width() * 0.55);
  light.setColorAt(0, QColor(255, 255, 255, 170));
  light.setColorAt(1, QColor(255, 255, 255, 0));
  p.fillRect(QRectF(QPointF(0, 0), s), light);
  wave(p, s, 0.80, 0.64, 0.98, 0.72, colour::accent, 34);
  wave(p, s, 0.90, 0.80, 1.02, 0.84, colour::accentDeep, 26);
  // Strength 0 gives the band no visible fill, which leaves just its white crest near the top
  // edge.
  wave(p, s, 0.12, -0.04, 0.20, 0.02, QColor(255, 255, 255), 0);
}

void drawGlass(QPainter& p, QSize size, Tint tint) {
  const QRectF r(QPointF(0, 0), QSizeF(size));
  const QColor low = tint == Tint::Blue   ? QColor(0xe4, 0xee, 0xf9)
                     : tint == Tint::Teal ? QColor(0xe2, 0xf2, 0xef)
                                          : QColor(0xea, 0xea, 0xf3);
  QLinearGradient base(r.topLeft(), r.bottomLeft());
  base.setColorAt(0, QColor(0xfd, 0xfe, 0xff));
  base.setColorAt(1, low);
  p.fillRect(r, base);
  QPainterPath gloss(r.topLeft());
  gloss.lineTo(r.topRight());
  // The gloss ends at 16% of the height on the right and sweeps down to 44% on the left, where the
  // shine gradient ends too.
  gloss.lineTo(r.right(), r.height() * 0.16);
  gloss.cubicTo(QPointF(r.width() * 0.6, r.height() * 0.22),
                QPointF(r.width() * 0.3, r.height() * 0.3), QPointF(0, r.height() * 0.44));
  gloss.closeSubpath();
  QLinearGradient shine(r.topLeft(), QPointF(0, r.height() * 0.44));
  shine.setColorAt(0, QColor(255, 255, 255, 200));
  shine.setColorAt(1, QColor(255, 255, 255, 60));
  p.fillPath(gloss, shine);
  // Above its start a gradient keeps its first colour, here fully transparent, so filling the
  // whole panel tints only the bottom fifth.
  QLinearGradient foot(QPointF(0, r.bottom() - r.height() * 0.2), r.bottomLeft());
  foot.setColorAt(0, withAlpha(colour::accent, 0));
  foot.setColorAt(1, withAlpha(colour::accent, 22));
  p.fillRect(r, foot);
  // Without this, drawRect would also fill the panel with whatever brush the painter holds.
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(0xc4, 0xcf, 0xdb), 1));
  // The half-pixel inset puts the 1-pixel pen on pixel centres: at width 100 the lines lie at 0.5
  // and 99.5, and the white frame just inside at 1.5 and 98.5.
  p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
  p.setPen(QPen(QColor(255, 255, 255, 210), 1));
  p.drawRect(r.adjusted(1.5, 1.5, -1.5, -1.5));
}

}  // namespace pictures
