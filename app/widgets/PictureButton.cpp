/*
 * Paints one of two pictures, chosen from the hover flag and the keyboard focus. Setting pictures,
 * entering and leaving only store state and request a repaint; paintEvent() reads that state
 * through showingOver().
 */
#include "app/widgets/PictureButton.h"

#include <QEnterEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace velmora {

PictureButton::PictureButton(QWidget* parent) : QAbstractButton(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
  setAttribute(Qt::WA_Hover);
}

void PictureButton::setPictures(const QPixmap& normal, const QPixmap& over) {
  normal_ = normal;
  over_ = over;
  update();
}

bool PictureButton::showingOver() const { return !over_.isNull() && (hovered_ || hasFocus()); }

QSize PictureButton::sizeHint() const {
  // Size in logical pixels: a 64x64 picture with a device pixel ratio of 2 asks for 32x32.
  return normal_.isNull() ? QSize(32, 32) : normal_.deviceIndependentSize().toSize();
}

void PictureButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  const QPixmap& shown = showingOver() ? over_ : normal_;
  QRect area = rect();
  // The pressed look: the picture moves one pixel right and down, and the widget's edge clips the
  // overhang.
  if (isDown()) area.translate(1, 1);
  if (!shown.isNull()) painter.drawPixmap(area, shown);
  // White at alpha 140 of 255 hides about 55 % of the picture, which fades a disabled button.
  if (!isEnabled()) painter.fillRect(rect(), QColor(255, 255, 255, 140));
  if (hasFocus()) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = rect().adjusted(1, 1, -1, -1);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
  }
}

void PictureButton::enterEvent(QEnterEvent* event) {
  hovered_ = true;
  update();
  QAbstractButton::enterEvent(event);
}

void PictureButton::leaveEvent(QEvent* event) {
  hovered_ = false;
  update();
  QAbstractButton::leaveEvent(event);
}

// The accessible name follows the hint, unless the button has a text.
bool PictureButton::event(QEvent* event) {
  if (event->type() == QEvent::ToolTipChange && text().isEmpty()) setAccessibleName(toolTip());
  return QAbstractButton::event(event);
}

}  // namespace velmora
