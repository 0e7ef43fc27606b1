#pragma once

// Drawing primitives shared by every picture. Geometry is in the painter's
// current coordinates, which may be rotated (a device turned on its side);
// light always falls from the top of the picture, whatever the rotation, so
// gradients are laid out in picture space. Line widths are in pixels.

#include <QPainter>
#include <QPainterPath>
#include <QRectF>

#include "Palette.h"

namespace pictures {

QColor withAlpha(QColor c, int alpha);

// A gradient running from the top to the bottom of `area` as seen in the
// finished picture.
QLinearGradient pictureVertical(const QPainter& p, const QRectF& area);

// A blurred shadow of `shape`, moved by `offset` pixels of the picture.
void softShadow(QPainter& p, const QPainterPath& shape, double blur, QPointF offset, int alpha);

// A filled, outlined surface with a soft sheen on its upper part.
void surface(QPainter& p, const QPainterPath& shape, const Finish& finish, double line);
void roundedSurface(QPainter& p, const QRectF& area, double radius, const Finish& finish,
                    double line);

// The dark glass around a screen and, inside it, the screen itself: flat
// and dark (`lit` false) or showing the little landscape of every picture.
void screenGlass(QPainter& p, const QRectF& screen, double margin, double radius, double line);
void screenArea(QPainter& p, const QRectF& screen, bool lit);

// The little landscape (sky, sun, two hills) that stands for a video,
// drawn upright in picture space whatever the painter's rotation.
void scene(QPainter& p, const QRectF& area);

// Controls.
void roundButton(QPainter& p, QPointF centre, double radius, const Finish& finish, double line);
void pillButton(QPainter& p, const QRectF& area, const Finish& finish, double line);
void directionPad(QPainter& p, QPointF centre, double radius, const Finish& ring,
                  const Finish& middle, double line);
void keypad(QPainter& p, const QRectF& area, int columns, int rows, const Finish& finish,
            double line);
void grille(QPainter& p, const QRectF& area, double pitch, const QColor& colour);
void slot(QPainter& p, const QRectF& area, double line);
void lamp(QPainter& p, QPointF centre, double radius, const QColor& colour);

// The square behind a picture button: plain, or lit for the rollover state;
// `around` fills the corners outside its rounding.
void tile(QPainter& p, const QRectF& area, bool highlighted,
          const QColor& around = colour::surround);

// A curved arrow along the arc of `box` from `startDegrees` sweeping
// `sweepDegrees` (Qt's angle convention), with its head at the end.
void arcArrow(QPainter& p, const QRectF& box, double startDegrees, double sweepDegrees,
              double width, const QColor& colour);

// A straight arrow from `from` to `to`.
void arrow(QPainter& p, QPointF from, QPointF to, double width, const QColor& colour);

// The light backdrop of the large pictures: cool, brightest at `focus`.
void backdrop(QPainter& p, const QRectF& area, QPointF focus);

}  // namespace pictures
