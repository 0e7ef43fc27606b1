/*
 * Paints devices from a Form, a fixed description in units, and a Layout, the same description
 * scaled to pixels. Both public drawing functions pick a scale, one from a given screen rectangle
 * and the other from an area to fill, and go through layoutFor into draw. draw works from back to
 * front: shadow, parts behind the body, body, face, glass, screen, controls, so that later layers
 * hide the inner ends of earlier ones. The hooks named in a Form place their parts relative to the
 * body or to the strips around the glass, which lets one set of numbers serve different sizes.
 */
#include "Devices.h"

#include <QPainterPath>
#include <algorithm>

#include "Paint.h"

namespace pictures {
namespace {

// Where a device lies once sized: its body and screen in the painter's
// coordinates, and `s`, the pixels per unit of its description. Units are
// the pixels of the large preview backgrounds.
struct Layout {
  // The body alone. Stands, stylus and earphones reach past it, and only drawFitted reserves room
  // for them.
  QRectF body;
  QRectF screen;
  double s = 1;
  // Line width and glass are already in pixels, so they must not go through u() again.
  double line = 1;
  double glass = 0;
  // Set above half scale, where some hooks draw a grille; otherwise they draw a plain slot or, in
  // vgaControls, nothing.
  bool detailed = false;

  double u(double units) const { return units * s; }
  // The screen with its glass rim. The four strips start from here, so what is centred in one is
  // centred in the visible frame: a right frame of 150 units with 8 of glass leaves a strip 142
  // wide.
  QRectF outer() const { return screen.adjusted(-glass, -glass, glass, glass); }
  // The side strips run the full body height and the top and bottom strips its full width, so they
  // overlap in the corners.
  QRectF right() const { return {QPointF(outer().right(), body.top()), body.bottomRight()}; }
  QRectF left() const { return {body.topLeft(), QPointF(outer().left(), body.bottom())}; }
  QRectF top() const { return {body.topLeft(), QPointF(body.right(), outer().top())}; }
  QRectF bottom() const { return {QPointF(body.left(), outer().bottom()), body.bottomRight()}; }
};

// The tables in form() fill these fields by position, so inserting or reordering one means
// changing every table. Margins run left, top, right, bottom.
struct Form {
  QSizeF screen;       // units
  QMarginsF frame;     // body around the screen, units
  // Enters only the fit in drawFitted. A hook that reaches farther out than this can spill past
  // the area it was given.
  QMarginsF overhang;  // parts beyond the body (stand, stylus, cable), units
  // Read only when outline is null; a custom outline sets its own corners.
  double radius;       // body corners, units
  double glass;        // dark glass around the screen, units
  const Finish* finish;
  // A null outline means a rounded rectangle, and each of the other three hooks is skipped when
  // null.
  QPainterPath (*outline)(const Layout&) = nullptr;
  void (*behind)(QPainter&, const Layout&) = nullptr;  // under the body
  void (*face)(QPainter&, const Layout&) = nullptr;    // on the body, under the glass
  void (*controls)(QPainter&, const Layout&) = nullptr;
};

// --- Handhelds ---------------------------------------------------------------

void pocketPcStylus(QPainter& p, const Layout& L) {
  // Starts 18 units left of the body, exactly the left overhang in the table. The remaining 22 of
  // its 40 units lie under the body, which is painted later and makes the stylus look tucked in.
  const QRectF pen(L.body.left() - L.u(18), L.body.top() + L.u(16), L.u(40), L.u(11));
  pillButton(p, pen, finish::graphite, L.line);
}

void pocketPcControls(QPainter& p, const Layout& L) {
  const QPointF c = L.right().center();
  directionPad(p, c, L.u(42), finish::graphite, finish::silver, L.line);
  // The signs give the four corners of a rectangle around the pad, 36 units to each side and 94
  // above and below the strip's centre.
  for (double dx : {-1.0, 1.0})
    for (double dy : {-1.0, 1.0})
      roundButton(p, c + QPointF(dx * L.u(36), dy * L.u(94)), L.u(14), finish::graphite, L.line);
  // This strip is 20 units wide, the 28-unit frame less 8 of glass, so the slot from 8 to 14 stays
  // inside it.
  const QRectF left = L.left();
  slot(p, QRectF(left.left() + L.u(8), left.center().y() - L.u(32), L.u(6), L.u(64)), L.line);
  lamp(p, QPointF(left.center().x(), L.body.bottom() - L.u(18)), L.u(3.5), colour::led);
}

void vgaFace(QPainter& p, const Layout& L) {
  const double inset = L.u(8);
  // The inset leaves an 8-unit rim of the body's finish. The corner of 12 is the body's 20 less
  // that inset, which keeps both curves concentric.
  roundedSurface(p, L.body.adjusted(inset, inset, -inset, -inset), L.u(12), finish::graphite,
                 L.line);
}

void vgaControls(QPainter& p, const Layout& L) {
  // The face stops 8 units short of the body's right edge, so its visible part is 144 of the
  // strip's 152 units wide; moving 4 to the left centres the plate on it.
  const QPointF c = L.right().center() + QPointF(-L.u(4), 0);
  const QRectF plate(c.x() - L.u(44), c.y() - L.u(124), L.u(88), L.u(248));
  // A corner of 44, half the plate's width of 88, rounds its ends into half circles.
  roundedSurface(p, plate, L.u(44), finish::silver, L.line);
  directionPad(p, c, L.u(28), finish::graphite, finish::silver, L.line);
  // Outwards from the centre come a pill from 56 to 76 units and a round button centred at 100,
  // all within the plate's half height of 124.
  for (double dy : {-1.0, 1.0}) {
    pillButton(p, QRectF(c.x() - L.u(26), c.y() + dy * L.u(66) - L.u(10), L.u(52), L.u(20)),
               finish::graphite, L.line);
    roundButton(p, c + QPointF(0, dy * L.u(100)), L.u(12), finish::graphite, L.line);
  }
  if (L.detailed) {
    const QRectF left = L.left();
    grille(p, QRectF(left.left() + L.u(10), left.center().y() - L.u(44), L.u(16), L.u(88)), L.u(7),
           QColor(0, 0, 0, 150));
  }
}

void smartphoneControls(QPainter& p, const Layout& L) {
  const QRectF zone = L.right();
  const QRectF left = L.left();
  slot(p, QRectF(left.center().x() - L.u(4), left.center().y() - L.u(36), L.u(8), L.u(72)), L.line);
  // The strip is 242 units wide and is shared out from its left edge: the navigation column is
  // centred at 54 and the keypad begins at 108.
  const QPointF nav(zone.left() + L.u(54), zone.center().y());
  directionPad(p, nav, L.u(36), finish::silver, finish::titanium, L.line);
  for (double dy : {-1.0, 1.0}) {
    pillButton(p, QRectF(nav.x() - L.u(12), nav.y() + dy * L.u(86) - L.u(24), L.u(24), L.u(48)),
               finish::silver, L.line);
  }
  const Finish call{QColor(0x7d, 0xd6, 0x9b), colour::ok, QColor(0x2a, 0x73, 0x47)};
  const Finish end{QColor(0xf0, 0x8c, 0x8c), colour::bad, QColor(0x8f, 0x2d, 0x2d)};
  // Pills are placed by their top edge, so mirrored keys need different offsets: this one spans
  // -118 to -82 and the next 82 to 118. Both end 102 units into the strip, 6 before the keypad.
  pillButton(p, QRectF(nav.x() + L.u(30), nav.y() - L.u(118), L.u(18), L.u(36)), call, L.line);
  pillButton(p, QRectF(nav.x() + L.u(30), nav.y() + L.u(82), L.u(18), L.u(36)), end, L.line);
  // Subtracting 132 accounts for the 108 units before the keypad and a margin of 24 after it,
  // leaving 110 for the keys.
  const QRectF keys(zone.left() + L.u(108), L.body.top() + L.u(26), zone.width() - L.u(132),
                    L.body.height() - L.u(52));
  keypad(p, keys, 4, 3, finish::silver, L.line);
}

// Runs clockwise from the top left. The straight edges stop 70 units before the right side, and
// two mirrored curves meet at mid-height. The result serves as shadow shape, as body and, in
// palmFace, as the cutter for the chin, so all three stay in step.
QPainterPath palmOutline(const Layout& L) {
  const QRectF b = L.body;
  // This sets the left corners; the radius in the Form is not consulted when an outline exists.
  const double r = L.u(26);
  const double bulge = L.u(70);
  QPainterPath path(QPointF(b.left() + r, b.top()));
  path.lineTo(b.right() - bulge, b.top());
  // The first control point lies on the top edge and the second on the right edge, so the curve
  // leaves horizontally and arrives vertically. The next curve starts vertically too, which avoids
  // a kink at mid-height.
  path.cubicTo(QPointF(b.right() - L.u(12), b.top()),
               QPointF(b.right(), b.top() + b.height() * 0.22), QPointF(b.right(), b.center().y()));
  path.cubicTo(QPointF(b.right(), b.bottom() - b.height() * 0.22),
               QPointF(b.right() - L.u(12), b.bottom()), QPointF(b.right() - bulge, b.bottom()));
  path.lineTo(b.left() + r, b.bottom());
  // The sharp corner serves as the control point, so the curve touches both edges smoothly.
  path.quadTo(b.bottomLeft(), QPointF(b.left(), b.bottom() - r));
  path.lineTo(b.left(), b.top() + r);
  path.quadTo(b.topLeft(), QPointF(b.left() + r, b.top()));
  path.closeSubpath();
  return path;
}

void palmFace(QPainter& p, const Layout& L) {
  QPainterPath chin;
  // The rectangle passes the body by one pixel at the top, right and bottom. Only its left side
  // then cuts the outline, and the other edges of the chin come from the body's own curve.
  chin.addRect(QRectF(QPointF(L.outer().right() + L.u(12), L.body.top() - 1),
                      L.body.bottomRight() + QPointF(1, 1)));
  surface(p, palmOutline(L).intersected(chin), finish::titanium, L.line);
}

void palmControls(QPainter& p, const Layout& L) {
  // Must start at the same 12 units as the chin in palmFace, or the controls drift off centre on
  // it.
  const QRectF zone(QPointF(L.outer().right() + L.u(12), L.body.top()), L.body.bottomRight());
  // The shift to the left makes up for the rounded right side, where the chin is narrower at top
  // and bottom.
  const QPointF c = zone.center() + QPointF(-L.u(8), 0);
  QPainterPath nav;
  nav.addEllipse(c, L.u(24), L.u(36));
  surface(p, nav, finish::silver, L.line);
  roundButton(p, c, L.u(10), finish::steel, L.line);
  // These offsets are in units and scaled inside the loop, unlike the plain signs used elsewhere.
  // The inner pair, at 56, clears the ellipse, which reaches 36.
  for (double dy : {-56.0, -100.0, 56.0, 100.0})
    roundButton(p, c + QPointF(0, L.u(dy)), L.u(15), finish::silver, L.line);
}

void handheldControls(QPainter& p, const Layout& L) {
  const QPointF c = L.right().center();
  directionPad(p, c, L.u(48), finish::silver, finish::pearl, L.line);
  for (double dy : {-1.0, 1.0})
    pillButton(p, QRectF(c.x() - L.u(10), c.y() + dy * L.u(98) - L.u(22), L.u(20), L.u(44)),
               finish::silver, L.line);
  lamp(p, QPointF(L.left().center().x(), L.body.top() + L.u(22)), L.u(3.5), colour::led);
}

void mediaPlayerControls(QPainter& p, const Layout& L) {
  const QPointF c = L.right().center();
  // The ring keeps at least the common line width, as 4 units shrink below one pixel under a scale
  // of 0.25.
  p.setPen(QPen(colour::accent, std::max(L.line, L.u(4))));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(c, L.u(66), L.u(66));
  directionPad(p, c, L.u(58), finish::silver, finish::pearl, L.line);
  for (double dy : {-1.0, 1.0})
    roundButton(p, c + QPointF(0, dy * L.u(114)), L.u(11), finish::silver, L.line);
  const QRectF left = L.left();
  // Both variants share the strip's centre, so the player keeps its balance when the scale crosses
  // one half.
  if (L.detailed)
    grille(p, QRectF(left.center().x() - L.u(20), left.center().y() - L.u(60), L.u(40), L.u(120)),
           L.u(9), QColor(0x5a, 0x64, 0x70, 170));
  else
    slot(p, QRectF(left.center().x() - L.u(5), left.center().y() - L.u(50), L.u(10), L.u(100)),
         L.line);
}

// Earphones hang on both sides of the player, their wires joining above it.
void musicPlayerEarphones(QPainter& p, const Layout& L) {
  // Being a hook behind the body, this runs before the body is painted, which covers whatever
  // reaches inside it.
  const QPointF jack(L.body.center().x(), L.body.top());
  const QPointF split(jack.x(), L.body.top() - L.u(44));
  const QPen wire(QColor(0x4a, 0x52, 0x5c), std::max(L.line * 1.2, L.u(8)), Qt::SolidLine,
                  Qt::RoundCap);
  p.setPen(wire);
  p.setBrush(Qt::NoBrush);
  p.drawLine(jack, split);
  for (double side : {-1.0, 1.0}) {
    // A bud of size 38 centred 36 units outside reaches at most 74 units out, within the side
    // overhang of 76.
    const QPointF bud(side < 0 ? L.body.left() - L.u(36) : L.body.right() + L.u(36),
                      L.body.top() + L.u(70));
    QPainterPath path(split);
    // The first control point lifts the wire to about 60 units above the body, inside the top
    // overhang of 80; the second stands straight above the bud, so the wire comes down into it
    // vertically.
    path.cubicTo(split + QPointF(side * L.u(60), -L.u(40)), bud + QPointF(0, -L.u(120)), bud);
    // Set again for each side, because the buttons of the first side are drawn with the same
    // painter.
    p.setPen(wire);
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    roundButton(p, bud, L.u(38), finish::pearl, L.line);
    roundButton(p, bud, L.u(18), finish::graphite, L.line);
  }
}

void musicPlayerControls(QPainter& p, const Layout& L) {
  const QPointF c = L.bottom().center();
  directionPad(p, c, L.u(84), finish::pearl, finish::accent, L.line);
  lamp(p, QPointF(L.body.right() - L.u(24), L.body.top() + L.u(20)), L.u(4), colour::led);
}

// --- Screens -----------------------------------------------------------------

void monitorStand(QPainter& p, const Layout& L) {
  const QPointF c(L.body.center().x(), L.body.bottom());
  // Begins 10 units inside the body, which later hides that end, so no gap can show at the joint.
  roundedSurface(p, QRectF(c.x() - L.u(34), c.y() - L.u(10), L.u(68), L.u(84)), L.u(6),
                 finish::titanium, L.line);
  // The foot spans 64 to 86 units below the body: it overlaps the neck's end at 74 and uses up the
  // bottom overhang of 86 exactly.
  roundedSurface(p, QRectF(c.x() - L.u(130), c.y() + L.u(64), L.u(260), L.u(22)), L.u(11),
                 finish::graphite, L.line);
}

void monitorControls(QPainter& p, const Layout& L) {
  const QRectF chin = L.bottom();
  // The floor of 0.6 pixels takes over below a scale of 0.24 and keeps the lamp from vanishing on
  // small buttons.
  lamp(p, QPointF(chin.right() - L.u(26), chin.center().y()), std::max(0.6, L.u(2.5)),
       colour::accentSoft);
}

void televisionStand(QPainter& p, const Layout& L) {
  const QPointF c(L.body.center().x(), L.body.bottom());
  roundedSurface(p, QRectF(c.x() - L.u(22), c.y() - L.u(8), L.u(44), L.u(40)), L.u(4),
                 finish::titanium, L.line);
  // Ends 42 units below the body, 2 short of the overhang reserved in the table.
  roundedSurface(p, QRectF(c.x() - L.u(110), c.y() + L.u(28), L.u(220), L.u(14)), L.u(7),
                 finish::graphite, L.line);
}

void televisionControls(QPainter& p, const Layout& L) {
  const QRectF chin = L.bottom();
  lamp(p, chin.center(), std::max(0.6, L.u(3)), colour::accentSoft);
}

// --- Portable players of the model strip --------------------------------------

void av300Face(QPainter& p, const Layout& L) {
  const double inset = L.u(8);
  roundedSurface(p, L.body.adjusted(inset, inset, -inset, -inset), L.u(10), finish::titanium,
                 L.line);
}

void av300Controls(QPainter& p, const Layout& L) {
  const QRectF zone = L.right();
  const QPointF c = zone.center();
  const double size = L.u(32);
  // Each direction is a unit step, so the squares sit 38 units from the centre. With a side of 32
  // they start 22 units out, leaving room for the round button between them.
  for (const QPointF& d : {QPointF(1, 0), QPointF(-1, 0), QPointF(0, 1), QPointF(0, -1)}) {
    const QPointF k = c + d * L.u(38);
    roundedSurface(p, QRectF(k.x() - size / 2, k.y() - size / 2, size, size), L.u(8),
                   finish::graphite, L.line);
  }
  roundButton(p, c, L.u(14), finish::silver, L.line);
  // A pitch of 38 units with pills 28 wide leaves gaps of 10.
  for (int i = -1; i <= 1; ++i)
    pillButton(p, QRectF(c.x() + i * L.u(38) - L.u(14), L.body.top() + L.u(30), L.u(28), L.u(13)),
               finish::graphite, L.line);
  for (double dx : {-1.0, 1.0})
    roundButton(p, QPointF(c.x() + dx * L.u(24), L.body.bottom() - L.u(38)), L.u(11),
                finish::graphite, L.line);
}

void av400Controls(QPainter& p, const Layout& L) {
  const QRectF zone = L.right();
  // The pad is measured from the strip's left edge and the buttons from its right, so widening the
  // frame moves them apart.
  const QPointF pad(zone.left() + L.u(58), zone.center().y());
  directionPad(p, pad, L.u(42), finish::graphite, finish::silver, L.line);
  for (double dy : {-48.0, 0.0, 48.0})
    roundButton(p, QPointF(zone.right() - L.u(30), pad.y() + L.u(dy)), L.u(11), finish::graphite,
                L.line);
  lamp(p, QPointF(zone.left() + L.u(20), L.body.top() + L.u(18)), L.u(3.5), colour::led);
}

void gmini400Controls(QPainter& p, const Layout& L) {
  const QPointF c = L.right().center();
  pillButton(p, QRectF(c.x() - L.u(22), c.y() - L.u(70), L.u(44), L.u(15)), finish::silver, L.line);
  roundButton(p, c, L.u(24), finish::accent, L.line);
  for (double dx : {-1.0, 1.0})
    roundButton(p, c + QPointF(dx * L.u(24), L.u(58)), L.u(12), finish::silver, L.line);
}

void av500Controls(QPainter& p, const Layout& L) {
  const QRectF top = L.top();
  // The top strip is 48 units high, its 56-unit frame less the glass, and spans the whole body, so
  // this centre is also the body's.
  slot(p, QRectF(top.center().x() - L.u(56), top.center().y() - L.u(4), L.u(112), L.u(8)), L.line);
  lamp(p, QPointF(top.left() + L.u(34), top.center().y()), L.u(3.5), colour::led);
  const QPointF c = L.bottom().center();
  directionPad(p, c, L.u(30), finish::graphite, finish::silver, L.line);
  for (double dx : {-1.0, 1.0}) {
    // The pills cover 60 to 108 units from the centre on each side, which leaves the middle to the
    // pad and the round buttons at 150 beyond them.
    pillButton(p, QRectF(c.x() + dx * L.u(84) - L.u(24), c.y() - L.u(8), L.u(48), L.u(16)),
               finish::graphite, L.line);
    roundButton(p, c + QPointF(dx * L.u(150), 0), L.u(11), finish::graphite, L.line);
  }
}

void av700Controls(QPainter& p, const Layout& L) {
  const QRectF left = L.left();
  const QRectF right = L.right();
  // Pad and buttons sit 20 units below the middle to make room for the speakers, which occupy 24
  // to 64 units from the top of both strips.
  directionPad(p, left.center() + QPointF(0, L.u(20)), L.u(36), finish::silver, finish::graphite,
               L.line);
  for (double dy : {-66.0, -22.0, 22.0, 66.0})
    roundButton(p, right.center() + QPointF(0, L.u(dy + 20)), L.u(12), finish::silver, L.line);
  for (const QRectF& zone : {left, right}) {
    const QRectF speaker(zone.center().x() - L.u(22), zone.top() + L.u(24), L.u(44), L.u(40));
    if (L.detailed)
      grille(p, speaker, L.u(8), QColor(0, 0, 0, 140));
    else
      slot(p, speaker.adjusted(L.u(14), 0, -L.u(14), 0), L.line);
  }
}

void a404Controls(QPainter& p, const Layout& L) {
  const QPointF c = L.right().center();
  directionPad(p, c, L.u(32), finish::silver, finish::onyx, L.line);
  // Pairs at equal distances keep the column symmetrical around the pad; the outermost, at 100,
  // stays within the body's half height of 143.
  for (double dy : {-100.0, -68.0, 68.0, 100.0})
    roundButton(p, c + QPointF(0, L.u(dy)), L.u(10), finish::silver, L.line);
}

void a504Controls(QPainter& p, const Layout& L) {
  const QPointF c = L.right().center();
  directionPad(p, c, L.u(22), finish::silver, finish::graphite, L.line);
  // The narrow strip, 63 units wide, takes a single column: three buttons on each side of the pad
  // at a pitch of 36.
  for (double dy : {-120.0, -84.0, -48.0, 48.0, 84.0, 120.0})
    roundButton(p, c + QPointF(0, L.u(dy)), L.u(10), finish::silver, L.line);
}

void a604Controls(QPainter& p, const Layout& L) {
  const QRectF zone = L.right();
  const QPointF c = zone.center();
  // Buttons fill the upper half, the lamp sits 20 units above the centre and the speaker runs from
  // 20 to 120 below it, so nothing overlaps.
  for (double dy : {-116.0, -88.0, -60.0})
    roundButton(p, c + QPointF(0, L.u(dy)), L.u(9), finish::silver, L.line);
  const QRectF speaker(c.x() - L.u(14), c.y() + L.u(20), L.u(28), L.u(100));
  if (L.detailed)
    grille(p, speaker, L.u(8), QColor(255, 255, 255, 90));
  else
    slot(p, speaker.adjusted(L.u(8), 0, -L.u(8), 0), L.line);
  lamp(p, QPointF(c.x(), c.y() - L.u(20)), L.u(3.5), colour::accentSoft);
}

// The tables are built on the first call and live until the program ends, so callers may keep the
// reference. A new device needs a table here and a case below; a value without a case gets the
// handheld.
const Form& form(Device device) {
  using F = Form;
  static const F pocketPc{{320, 240}, {28, 30, 150, 30}, {18, 0, 0, 0}, 26,
                          8,          &finish::silver,   nullptr,       pocketPcStylus,
                          nullptr,    pocketPcControls};
  static const F vgaPda{{320, 240},      {34, 30, 160, 30}, {},      20,      8,
                        &finish::silver, nullptr,           nullptr, vgaFace, vgaControls};
  static const F smartphone{{220, 176}, {56, 34, 250, 34}, {},      44,
                            8,          &finish::titanium, nullptr, nullptr,
                            nullptr,    smartphoneControls};
  static const F palm{{320, 213},     {30, 28, 150, 28}, {},      26,       8,
                      &finish::steel, palmOutline,       nullptr, palmFace, palmControls};
  static const F monitor{{512, 384}, {16, 16, 16, 12},  {0, 0, 0, 86}, 8,
                         5,          &finish::graphite, nullptr,       monitorStand,
                         nullptr,    monitorControls};
  static const F television{{512, 320}, {14, 14, 14, 24},  {0, 0, 0, 44}, 8,
                            5,          &finish::graphite, nullptr,       televisionStand,
                            nullptr,    televisionControls};
  static const F handheld{{320, 240},     {36, 32, 170, 36}, {},      34,      8,
                          &finish::pearl, nullptr,           nullptr, nullptr, handheldControls};
  static const F mediaPlayer{{320, 240}, {70, 34, 170, 34},  {},      90,
                             8,          &finish::pearl,     nullptr, nullptr,
                             nullptr,    mediaPlayerControls};
  static const F musicPlayer{{220, 176}, {34, 40, 34, 240},  {76, 80, 76, 0}, 40,
                             8,          &finish::silver,    nullptr,         musicPlayerEarphones,
                             nullptr,    musicPlayerControls};
  static const F av300{{320, 240},      {30, 28, 170, 32}, {},      16,        8,
                       &finish::rubber, nullptr,           nullptr, av300Face, av300Controls};
  static const F av400{{320, 240},      {30, 30, 150, 30}, {},      24,      8,
                       &finish::silver, nullptr,           nullptr, nullptr, av400Controls};
  static const F gmini400{{220, 176},     {24, 24, 130, 26}, {},      26,      7,
                          &finish::pearl, nullptr,           nullptr, nullptr, gmini400Controls};
  static const F av500{{480, 272},        {26, 56, 26, 72}, {},      24,      8,
                       &finish::titanium, nullptr,          nullptr, nullptr, av500Controls};
  static const F av700{{480, 272},        {92, 32, 92, 36}, {},      28,      8,
                       &finish::graphite, nullptr,          nullptr, nullptr, av700Controls};
  static const F a404{{320, 240},    {20, 22, 112, 24}, {},      18,      7,
                      &finish::onyx, nullptr,           nullptr, nullptr, a404Controls};
  static const F a504{{480, 272},        {22, 22, 70, 24}, {},      18,      7,
                      &finish::titanium, nullptr,          nullptr, nullptr, a504Controls};
  static const F a604{{480, 272},    {22, 22, 70, 24}, {},      18,      7,
                      &finish::onyx, nullptr,          nullptr, nullptr, a604Controls};
  switch (device) {
    case Device::PocketPc:
      return pocketPc;
    case Device::VgaPda:
      return vgaPda;
    case Device::Smartphone:
      return smartphone;
    case Device::Palm:
      return palm;
    case Device::Monitor:
      return monitor;
    case Device::Television:
      return television;
    case Device::Handheld:
      return handheld;
    case Device::MediaPlayer:
      return mediaPlayer;
    case Device::MusicPlayer:
      return musicPlayer;
    case Device::Av300:
      return av300;
    case Device::Av400:
      return av400;
    case Device::Gmini400:
      return gmini400;
    case Device::Av500:
      return av500;
    case Device::Av700:
      return av700;
    case Device::A404:
      return a404;
    case Device::A504:
      return a504;
    case Device::A604:
      return a604;
  }
  return handheld;
}

// Derives the screen from the body, so body and scale must belong together: the caller's body has
// to measure screen plus frame times s.
Layout layoutFor(const Form& f, const QRectF& body, double s) {
  Layout L;
  L.s = s;
  L.body = body;
  L.screen = QRectF(body.left() + f.frame.left() * s, body.top() + f.frame.top() * s,
                    f.screen.width() * s, f.screen.height() * s);
  // The width grows slower than the device: 1.2 pixels at a scale of 0.5, never under 1 and, from
  // about 1.17 upwards, held at 1.8.
  L.line = std::clamp(0.75 + 0.9 * s, 1.0, 1.8);
  L.glass = f.glass * s;
  L.detailed = s > 0.5;
  return L;
}

// The order of the steps matters: the face must come before the glass, which it would otherwise
// cover, and the controls come last to lie on top of everything.
void draw(QPainter& p, const Form& f, const Layout& L, bool lit) {
  QPainterPath outline;
  if (f.outline) {
    outline = f.outline(L);
  } else {
    outline.addRoundedRect(L.body, L.u(f.radius), L.u(f.radius));
  }
  // Only the body casts this shadow, without its overhanging parts. The floors of 2 and 1 pixels
  // keep it visible at button sizes.
  softShadow(p, outline, std::max(2.0, L.u(18)), QPointF(0, std::max(1.0, L.u(8))), 110);
  if (f.behind) f.behind(p, L);
  if (f.outline)
    surface(p, outline, *f.finish, L.line);
  else
    roundedSurface(p, L.body, L.u(f.radius), *f.finish, L.line);
  if (f.face) f.face(p, L);
  screenGlass(p, L.screen, L.glass, L.u(6), L.line);
  screenArea(p, L.screen, lit);
  if (f.controls) f.controls(p, L);
}

}  // namespace

QSizeF screenSize(Device device) { return form(device).screen; }

QRectF drawAroundScreen(QPainter& p, Device device, const QRectF& screen) {
  const Form& f = form(device);
  // The width alone sets the scale. With a screen of other proportions the drawn one would match
  // in width and differ in height.
  const double s = screen.width() / f.screen.width();
  const QRectF body = screen.adjusted(-f.frame.left() * s, -f.frame.top() * s, f.frame.right() * s,
                                      f.frame.bottom() * s);
  const Layout L = layoutFor(f, body, s);
  draw(p, f, L, false);
  // Overhanging parts are not included, so a caller that checks the fit must allow for a stand or
  // earphones itself.
  return body;
}

void drawFitted(QPainter& p, Device device, const QRectF& area, int quarterTurns) {
  const Form& f = form(device);
  // Width and height include the overhang, as in 320 + 28 + 150 + 18 = 516 by 300 units for the
  // Pocket PC.
  const double w =
      f.screen.width() + f.frame.left() + f.frame.right() + f.overhang.left() + f.overhang.right();
  const double h =
      f.screen.height() + f.frame.top() + f.frame.bottom() + f.overhang.top() + f.overhang.bottom();
  // Comparing with zero also catches negative odd turns, whose remainder is -1.
  const bool sideways = quarterTurns % 2 != 0;
  // A sideways device swaps its sides for the fit only: 516 by 300 units turned once fill an area
  // of 300 by 516 at scale 1.
  const double s = std::min(area.width() / (sideways ? h : w), area.height() / (sideways ? w : h));
  p.save();
  p.translate(area.center());
  p.rotate(90.0 * quarterTurns);
  // Centred on the origin, which now lies in the middle of the area, so the turn keeps the device
  // in place. With a one-sided overhang the body itself is off centre.
  const QRectF whole(-w * s / 2, -h * s / 2, w * s, h * s);
  const QRectF body = whole.adjusted(f.overhang.left() * s, f.overhang.top() * s,
                                     -f.overhang.right() * s, -f.overhang.bottom() * s);
  draw(p, f, layoutFor(f, body, s), true);
  p.restore();
}

}  // namespace pictures
