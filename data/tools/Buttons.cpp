// Picture buttons: the device kinds, the orientations, the resolution
// classes, the portable player models and the button that reduces the
// progress to an icon. Each is a tile, plain or lit for the rollover state,
// with its drawing on it.

#include <QPainterPath>
#include <algorithm>
#include <vector>

#include "Drawings.h"
#include "Paint.h"

namespace pictures {
namespace {

// Lengths given for a reference size, scaled to the picture's width.
struct Scale {
  // Only the width counts: a picture 120 wide with reference 60 gives factor 2, and heights are
  // scaled by the same factor so that shapes keep their proportions.
  double factor;
  Scale(QSize size, double reference) : factor(size.width() / reference) {}
  double operator()(double v) const { return v * factor; }
  QRectF rect(double x, double y, double w, double h) const {
    return {x * factor, y * factor, w * factor, h * factor};
  }
  QPointF point(double x, double y) const { return {x * factor, y * factor}; }
};

QRectF whole(QSize size) { return {QPointF(0, 0), QSizeF(size)}; }

// A cone of light from `from` spreading over `target`: the convex hull of
// the lens and the four corners.
void beam(QPainter& p, QPointF from, const QRectF& target) {
  std::vector<QPointF> points{from, target.topLeft(), target.topRight(), target.bottomRight(),
                              target.bottomLeft()};
  // The hull is built by walking the points in order of x, with y deciding between equal x; the
  // walk below depends on this order.
  std::sort(points.begin(), points.end(),
            [](QPointF a, QPointF b) { return a.x() != b.x() ? a.x() < b.x() : a.y() < b.y(); });
  // Twice the signed area of the triangle o, a, b: its sign tells to which side the path turns at
  // a, and 0 means the three lie on one line.
  auto cross = [](QPointF o, QPointF a, QPointF b) {
    return (a.x() - o.x()) * (b.y() - o.y()) - (a.y() - o.y()) * (b.x() - o.x());
  };
  std::vector<QPointF> hull;
  // The first pass walks the points forwards and gives one side of the hull; the second walks them
  // backwards and gives the other.
  for (int pass = 0; pass < 2; ++pass) {
    // Points before base belong to the side already finished, and the size test below keeps the
    // second pass from removing them.
    const size_t base = hull.size();
    for (const QPointF& point : points) {
      // Drops the last point while it would make the outline bend inwards or lie straight, so only
      // true corners stay.
      while (hull.size() >= base + 2 && cross(hull[hull.size() - 2], hull.back(), point) <= 0)
        hull.pop_back();
      hull.push_back(point);
    }
    // The end of one side is the start of the other; without this each of the two extreme points
    // would be in the polygon twice.
    hull.pop_back();
    std::reverse(points.begin(), points.end());
  }
  QLinearGradient light(from, target.center());
  light.setColorAt(0, QColor(255, 250, 220, 200));
  light.setColorAt(1, QColor(255, 250, 220, 40));
  p.setPen(Qt::NoPen);
  p.setBrush(light);
  p.drawPolygon(QPolygonF(QList<QPointF>(hull.begin(), hull.end())));
}

void picture(QPainter& p, const QRectF& area, double line) {
  // The frame is drawn after the scene to cover its edge, but with the pen and brush set here, so
  // scene() has to leave both as they are.
  p.setPen(QPen(QColor(255, 255, 255), line));
  p.setBrush(Qt::NoBrush);
  scene(p, area);
  p.drawRect(area);
}

void projector(QPainter& p, const QRectF& body, double line) {
  // Lengths in here refer to a body 44 wide, whatever the button's own scale: a body of 22 halves
  // them, so the corner radius 6 becomes 3.
  const Scale u(QSize(static_cast<int>(body.width()), 0), 44);
  QPainterPath outline;
  outline.addRoundedRect(body, u(6), u(6));
  softShadow(p, outline, std::max(2.0, u(6)), QPointF(0, std::max(1.0, u(3))), 110);
  // The feet reach from 2 above the lower edge to 2 below it. They come before the body, which
  // then hides their upper half.
  for (double x : {0.18, 0.82}) {
    roundedSurface(p,
                   QRectF(body.left() + body.width() * x - u(3), body.bottom() - u(2), u(6), u(4)),
                   u(1.5), finish::graphite, line);
  }
  roundedSurface(p, body, u(6), finish::silver, line);
  p.setPen(QPen(QColor(0x6d, 0x77, 0x83), std::max(0.8, u(1.2)), Qt::SolidLine, Qt::RoundCap));
  for (int i = 0; i < 4; ++i) {
    const double x = body.left() + u(6) + i * u(4);
    p.drawLine(QPointF(x, body.top() + u(6)), QPointF(x, body.bottom() - u(6)));
  }
}

// Three circles on top of each other: a dark ring, the glass at 62% of its radius and a small pale
// reflection shifted up and to the left.
void lens(QPainter& p, QPointF c, double radius, double line) {
  roundButton(p, c, radius, finish::graphite, line);
  roundButton(p, c, radius * 0.62, finish::accent, line);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255, 170));
  p.drawEllipse(c + QPointF(-radius * 0.2, -radius * 0.22), radius * 0.18, radius * 0.18);
}

}  // namespace

void drawDeviceButton(QPainter& p, QSize size, Device device, int quarterTurns, bool highlighted) {
  const QRectF area = whole(size);
  tile(p, area, highlighted);
  // The margin comes from the width on all four sides and is larger at the bottom: a tile 100 wide
  // leaves 7 at the left, right and top and 9.8 below.
  const double pad = area.width() * 0.07;
  drawFitted(p, device, area.adjusted(pad, pad, -pad, -pad * 1.4), quarterTurns);
}

void drawOrientationButton(QPainter& p, QSize size, bool turnedLeft, bool highlighted) {
  const Scale u(size, 60);
  tile(p, whole(size), highlighted);
  drawFitted(p, Device::PocketPc, u.rect(6, 22, 48, 31), turnedLeft ? 0 : 2);
  const QRectF arc = u.rect(11, 6, 38, 26);
  // The right-hand arrow mirrors the left-hand one: 162 is 180 - 18, and the second angle changes
  // its sign. The device itself is half a turn apart between the two.
  const QColor ink = highlighted ? colour::accentDeep : colour::accent;
  if (turnedLeft)
    arcArrow(p, arc, 18, 140, u(2.4), ink);
  else
    arcArrow(p, arc, 162, -140, u(2.4), ink);
}

void drawHomeCinemaButton(QPainter& p, QSize size, bool highlighted) {
  const Scale u(size, 60);
  tile(p, whole(size), highlighted);
  const QRectF wall = u.rect(20, 10, 33, 21);
  // One point serves both the beam and the lens, so the light starts at the middle of the glass.
  // The beam is drawn first: the picture then covers its far end and the projector its near end.
  const QPointF lensAt = u.point(22.5, 44);
  beam(p, lensAt, wall);
  roundedSurface(p, u.rect(18, 6.5, 37, 4), u(2), finish::graphite, 1);
  picture(p, wall, 1);
  projector(p, u.rect(5, 39, 22, 11), 1);
  lens(p, lensAt, u(3.6), 1);
  // Two loudspeakers of width 8, at 35 to 43 and 46 to 54, each with a small driver above a larger
  // one.
  for (double x : {35.0, 46.0}) {
    const QRectF box = u.rect(x, 36, 8, 17);
    roundedSurface(p, box, u(2), finish::graphite, 1);
    roundButton(p, QPointF(box.center().x(), box.top() + u(5)), u(2), finish::onyx, 1);
    roundButton(p, QPointF(box.center().x(), box.bottom() - u(5.5)), u(2.8), finish::onyx, 1);
  }
}

void drawProjectorButton(QPainter& p, QSize size, bool highlighted) {
  const Scale u(size, 83);
  tile(p, whole(size), highlighted);
  const QRectF shown = u.rect(44, 9, 32, 21);
  // Halfway down the body, which spans 44 to 68. With radius 8.5 the lens reaches x = 55.5, a
  // little past the body's right edge at 54.
  const QPointF lensAt = u.point(47, 56);
  beam(p, lensAt, shown);
  picture(p, shown, 1.2);
  projector(p, u.rect(8, 44, 46, 24), 1.2);
  lens(p, lensAt, u(8.5), 1.2);
}

void drawTelevisionWithPlayerButton(QPainter& p, QSize size, bool highlighted) {
  const Scale u(size, 83);
  tile(p, whole(size), highlighted);
  drawFitted(p, Device::Television, u.rect(5, 7, 66, 50));
  // The cable runs from inside the player's area to inside the television's. It is drawn between
  // the two devices, so it lies over the television while the player covers its near end.
  QPainterPath cable(u.point(50, 66));
  cable.cubicTo(u.point(38, 70), u.point(24, 66), u.point(24, 50));
  p.setPen(QPen(QColor(0x4a, 0x52, 0x5c), u(2), Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  p.drawPath(cable);
  drawFitted(p, Device::Av400, u.rect(46, 52, 32, 24));
}

void drawModelButton(QPainter& p, QSize size, Device device, bool highlighted) {
  const Scale u(size, 200);
  // The model strip of the device chooser is white.
  tile(p, whole(size), highlighted, Qt::white);
  // Leaves 14 of the 200 units free on either side.
  drawFitted(p, device, u.rect(14, 18, 172, 158));
}

void drawTrayButton(QPainter& p, QSize size, bool highlighted) {
  const Scale u(size, 32);
  tile(p, whole(size), highlighted);
  const QRectF window = u.rect(5, 5, 17, 13);
  roundedSurface(p, window, u(2), finish::pearl, 1);
  p.fillRect(QRectF(window.left() + u(1), window.top() + u(1), window.width() - u(2), u(3)),
             colour::accent);
  roundedSurface(p, u.rect(5, 23, 22, 5), u(2.5), finish::graphite, 1);
  lamp(p, u.point(23, 25.5), u(1.3), colour::accentSoft);
  // Drawn last because it starts inside the window and ends just above the bar, whose top is at
  // 23, crossing the window's lower edge.
  arrow(p, u.point(15, 13), u.point(22.5, 21.5), u(1.8), colour::accentDeep);
}

namespace {

// The tip, width and height are unscaled reference units, as u is applied here; passing scaled
// values would scale them twice. Outline and fill are the caller's current pen and brush.
void triangle(QPainter& p, const Scale& u, QPointF tip, double width, double height) {
  const double back = tip.x() - width;
  p.drawPolygon(QPolygonF{u.point(tip.x(), tip.y()), u.point(back, tip.y() - height / 2),
                          u.point(back, tip.y() + height / 2)});
}

// Two bars and two arrows: the visible area narrowed or widened (along x),
// lowered or raised (along y).
void squeeze(QPainter& p, const Scale& u, bool inward, bool vertical, const QColor& ink) {
  // Swapping the two coordinates lets one set of numbers serve both directions: with vertical set,
  // the upright bars become level ones.
  auto at = [&](double along, double across) {
    return vertical ? u.point(across, along) : u.point(along, across);
  };
  p.setPen(QPen(ink, u(1.6), Qt::SolidLine, Qt::RoundCap));
  p.drawLine(at(13.5, 9), at(13.5, 23));
  p.drawLine(at(18.5, 9), at(18.5, 23));
  // Mirrors the arrow about the centre 16: side -1 gives outer 3.5 and inner 11.5, side 1 gives
  // 28.5 and 20.5. Exchanging the two ends turns the arrow round.
  for (double side : {-1.0, 1.0}) {
    const double outer = 16 + side * 12.5;
    const double inner = 16 + side * 4.5;
    if (inward)
      arrow(p, at(outer, 16), at(inner, 16), u(2), ink);
    else
      arrow(p, at(inner, 16), at(outer, 16), u(2), ink);
  }
}

}  // namespace

void drawControlButton(QPainter& p, QSize size, Control control, bool highlighted) {
  const Scale u(size, 32);
  tile(p, whole(size), highlighted);
  const QColor ink = highlighted ? colour::accentDeep : colour::ink;
  // The triangles and rounded bars below rely on this pen and brush; squeeze sets its own pen.
  p.setPen(QPen(ink, u(1.2), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(ink);
  switch (control) {
    case Control::Play:
      triangle(p, u, QPointF(23, 16), 11, 14);
      break;
    case Control::Pause:
      // The bars span 10 to 14.5 and 17.5 to 22, evenly placed about the centre 16.
      p.drawRoundedRect(u.rect(10, 9, 4.5, 14), u(1), u(1));
      p.drawRoundedRect(u.rect(17.5, 9, 4.5, 14), u(1), u(1));
      break;
    case Control::Step:
      triangle(p, u, QPointF(19, 16), 10, 14);
      p.drawRoundedRect(u.rect(20.5, 9, 3, 14), u(1), u(1));
      break;
    case Control::Back:  // a negative width points the triangles left
      triangle(p, u, QPointF(15, 16), -10, 14);
      triangle(p, u, QPointF(5, 16), -10, 14);
      break;
    case Control::Forward:
      // Tips at 17 and 27 with width 10 make the second triangle start where the first ends. The
      // pair covers 7 to 27, the mirror image of Back's 5 to 25.
      triangle(p, u, QPointF(17, 16), 10, 14);
      triangle(p, u, QPointF(27, 16), 10, 14);
      break;
    case Control::Narrow:
      squeeze(p, u, true, false, ink);
      break;
    case Control::Widen:
      squeeze(p, u, false, false, ink);
      break;
    case Control::Lower:
      squeeze(p, u, true, true, ink);
      break;
    case Control::Raise:
      squeeze(p, u, false, true, ink);
      break;
  }
}

}  // namespace pictures
