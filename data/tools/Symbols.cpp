// The verdict marks of the file information and the application icon.

#include <QPainterPath>
#include <QSvgRenderer>

#include "Drawings.h"
#include "Paint.h"

namespace pictures {
namespace {

QColor verdictColour(Verdict verdict) {
  switch (verdict) {
    case Verdict::Accepted:
      return colour::ok;
    case Verdict::Rejected:
      return colour::bad;
    case Verdict::Doubtful:
      return colour::doubt;
  }
  // Reached only by a value outside the three enumerators. The switch has no default, so a
  // compiler can warn when a new verdict lacks a case.
  return colour::doubt;
}

// Both axes are scaled by w, so the mark assumes a square picture. The path is left open, to be
// stroked and not filled.
QPainterPath verdictMark(Verdict verdict, double w) {
  QPainterPath mark;
  switch (verdict) {
    case Verdict::Accepted:
      mark.moveTo(w * 0.29, w * 0.52);
      mark.lineTo(w * 0.44, w * 0.66);
      mark.lineTo(w * 0.71, w * 0.35);
      break;
    case Verdict::Rejected:
      mark.moveTo(w * 0.35, w * 0.35);
      mark.lineTo(w * 0.65, w * 0.65);
      mark.moveTo(w * 0.65, w * 0.35);
      mark.lineTo(w * 0.35, w * 0.65);
      break;
    case Verdict::Doubtful: {
      const QRectF bow(w * 0.37, w * 0.24, w * 0.26, w * 0.24);
      // Qt counts angles counterclockwise from three o'clock. The hook starts at the left (165),
      // runs 235 degrees clockwise over the top and ends at -70, near the bottom. Without
      // arcMoveTo, arcTo would first draw a line from the origin.
      mark.arcMoveTo(bow, 165);
      mark.arcTo(bow, 165, -235);
      mark.lineTo(w * 0.5, w * 0.58);
      break;
    }
  }
  return mark;
}

}  // namespace

void drawVerdict(QPainter& p, QSize size, Verdict verdict, bool highlighted) {
  const double w = size.width();
  const QPointF c(w / 2, w / 2);
  const QColor base = verdictColour(verdict);
  // The halo comes first so that the button covers its middle. Its colour is even out to 70% of
  // the radius, then fades to nothing at the picture's edge.
  if (highlighted) {
    QRadialGradient halo(c, w / 2);
    halo.setColorAt(0.7, withAlpha(base, 120));
    halo.setColorAt(1, withAlpha(base, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(halo);
    p.drawEllipse(c, w / 2, w / 2);
  }
  const Finish f{base.lighter(highlighted ? 150 : 130), highlighted ? base : base.darker(112),
                 base.darker(165)};
  roundButton(p, c, w * 0.4, f, 1);
  const double stroke = w * 0.11;
  p.setPen(QPen(Qt::white, stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  // The hook and the tick are open paths, which drawPath would fill if a brush were still set.
  p.setBrush(Qt::NoBrush);
  p.drawPath(verdictMark(verdict, w));
  // The dot is separate because the mark is only stroked. At width 100 the hook's round end
  // reaches down to 63.5 and the dot, radius about 6.8, starts near 66.
  if (verdict == Verdict::Doubtful) {
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(w * 0.5, w * 0.73), stroke * 0.62, stroke * 0.62);
  }
}

bool drawIcon(QPainter& p, QSize size, const QString& svgPath) {
  QSvgRenderer svg(svgPath);
  // Returns before anything is painted, so a missing or broken SVG leaves the picture as it was.
  if (!svg.isValid()) return false;
  svg.render(&p, QRectF(QPointF(0, 0), QSizeF(size)));
  return true;
}

}  // namespace pictures
