#pragma once

// The devices, drawn from one description each: the size of the screen, the
// body around it and the controls. The same description gives the 60-pixel
// buttons, the 200-pixel model pictures and the large preview backgrounds,
// so a device looks the same everywhere.

#include <QPainter>
#include <QRectF>

namespace pictures {

enum class Device {
  PocketPc,
  VgaPda,
  Smartphone,
  Palm,
  Monitor,
  Television,
  Handheld,
  MediaPlayer,  // the portable media player with a round pad
  MusicPlayer,  // the small music player with earphones
  Av300,
  Av400,
  Gmini400,
  Av500,
  Av700,
  A404,
  A504,
  A604,
};

// The proportions of the device's screen (width and height in any unit).
QSizeF screenSize(Device device);

// Draws `device` upright with its screen exactly on `screen` (picture
// coordinates; the screen's proportions are the device's own). The screen is
// one flat dark colour. Returns the body's outline rectangle.
QRectF drawAroundScreen(QPainter& p, Device device, const QRectF& screen);

// Draws `device` as large as it fits in `area`, turned by `quarterTurns`
// quarter turns clockwise, its screen showing the little landscape.
void drawFitted(QPainter& p, Device device, const QRectF& area, int quarterTurns = 0);

}  // namespace pictures
