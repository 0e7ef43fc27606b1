// The large device pictures of the preview: the device on a light backdrop
// with a faint reflection below it, its screen exactly where the preview
// plays the video.

#include <QImage>
#include <QPainterPath>
#include <cmath>

#include "Drawings.h"
#include "Paint.h"

namespace pictures {
namespace {

// A speaker box: a small tweeter at the top and `woofers` larger drivers.
void speaker(QPainter& p, const QRectF& box, int woofers) {
  QPainterPath outline;
  outline.addRoundedRect(box, 8, 8);
  softShadow(p, outline, 14, QPointF(0, 6), 100);
  roundedSurface(p, box, 8, finish::graphite, 1.6);
  const double r = box.width() * 0.34;
  const double step = box.height() / (woofers + 1.2);
  for (int i = 0; i <= woofers; ++i) {
    const QPointF c(box.center().x(), box.top() + step * (i + 0.6));
    const double size = i == 0 ? r * 0.55 : r;
    roundButton(p, c, size, finish::onyx, 1.4);
    roundButton(p, c, size * 0.36, finish::titanium, 1.2);
  }
}

// What stands beside some devices: a speaker tower beside the television,
// desk speakers beside the computer screen.
void companions(QPainter& p, Device device, const QRectF& picture, const QRectF& screen) {
  if (device == Device::Television) {
    const double left = screen.right() + 38;
    speaker(p,
            QRectF(left, screen.top() + 60, std::min(76.0, picture.right() - left - 16),
                   picture.bottom() - screen.top() - 62),
            2);
  } else if (device == Device::Monitor) {
    const double width = 50;
    const double top = picture.bottom() - 150;
    speaker(p, QRectF(12, top, width, 138), 1);
    speaker(p, QRectF(picture.right() - 12 - width, top, width, 138), 1);
  }
}

// Lays a mirrored, fading copy of the body's lower part under it.
void reflect(QPainter& p, const QImage& layer, const QRectF& body) {
  const int top = static_cast<int>(std::floor(body.bottom())) + 2;
  const int depth = std::min(90, layer.height() - top);
  if (depth <= 0) return;
  const int from = std::max(0, static_cast<int>(std::floor(body.bottom())) - depth);
  QImage mirror = layer.copy(0, from, layer.width(), depth).mirrored(false, true);
  mirror = mirror.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  {
    QPainter fade(&mirror);
    fade.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    QLinearGradient g(0, 0, 0, depth);
    g.setColorAt(0, QColor(0, 0, 0, 60));
    g.setColorAt(1, QColor(0, 0, 0, 0));
    fade.fillRect(mirror.rect(), g);
  }
  p.drawImage(0, top, mirror);
}

}  // namespace

bool drawDeviceBackground(QPainter& p, QSize size, Device device, const QRect& screenRect) {
  const QRectF picture(QPointF(0, 0), QSizeF(size));
  const QRectF screen(screenRect);
  const QSizeF own = screenSize(device);
  if (std::abs(own.height() * screen.width() / own.width() - screen.height()) > 0.5) return false;
  backdrop(p, picture, QPointF(screen.center().x(), screen.top()));
  QImage layer(size, QImage::Format_ARGB32_Premultiplied);
  layer.fill(Qt::transparent);
  QRectF body;
  {
    QPainter d(&layer);
    d.setRenderHint(QPainter::Antialiasing);
    companions(d, device, picture, screen);
    body = drawAroundScreen(d, device, screen);
    // The screen must be exactly the rectangle asked for: draw it last, on
    // whole pixels, so nothing of the body overlaps its edges.
    d.setRenderHint(QPainter::Antialiasing, false);
    d.fillRect(screenRect, colour::screenOff);
  }
  reflect(p, layer, body);
  p.drawImage(0, 0, layer);
  return picture.adjusted(-0.5, -0.5, 0.5, 0.5).contains(body);
}

}  // namespace pictures
