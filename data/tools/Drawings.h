#pragma once

// The drawings, by kind. Each draws a whole picture into a painter on a
// transparent image of the picture's size.

#include <QPainter>
#include <QRect>
#include <QSize>
#include <QString>

#include "Devices.h"

namespace pictures {

// Window surfaces.
void drawWindowBackground(QPainter& p, QSize size);
enum class Tint { Blue, Teal, Slate };
void drawGlass(QPainter& p, QSize size, Tint tint);

// A large picture of `device` for the preview, its screen on `screen`.
// Fails (false) when the screen's proportions are not the device's or the
// device does not fit in the picture.
bool drawDeviceBackground(QPainter& p, QSize size, Device device, const QRect& screen);

// Picture buttons: a tile, plain or lit, with a drawing on it.
void drawDeviceButton(QPainter& p, QSize size, Device device, int quarterTurns, bool highlighted);
void drawOrientationButton(QPainter& p, QSize size, bool turnedLeft, bool highlighted);
void drawHomeCinemaButton(QPainter& p, QSize size, bool highlighted);
void drawProjectorButton(QPainter& p, QSize size, bool highlighted);
void drawTelevisionWithPlayerButton(QPainter& p, QSize size, bool highlighted);
void drawModelButton(QPainter& p, QSize size, Device device, bool highlighted);
void drawTrayButton(QPainter& p, QSize size, bool highlighted);
// The playback and screen-area buttons of the preview.
enum class Control { Back, Forward, Step, Pause, Play, Narrow, Widen, Lower, Raise };
void drawControlButton(QPainter& p, QSize size, Control control, bool highlighted);

// Verdicts of the file information.
enum class Verdict { Accepted, Rejected, Doubtful };
void drawVerdict(QPainter& p, QSize size, Verdict verdict, bool highlighted);

// The application icon, rendered from its SVG source; false when the source
// cannot be read.
bool drawIcon(QPainter& p, QSize size, const QString& svgPath);

// Pictures of the help page.
void drawHome(QPainter& p, QSize size);
void drawLogo(QPainter& p, QSize size, const QString& svgPath, const QString& fontPath);
void drawBullet(QPainter& p, QSize size, int number);
void drawSmiley(QPainter& p, QSize size);
void drawTip(QPainter& p, QSize size);
void drawWarning(QPainter& p, QSize size);
void drawDeinterlace(QPainter& p, QSize size);

// A badge of the help window's thanks: an emblem of what the project gives
// and its name.
enum class Emblem { Player, Film, Sound, Frames, Window };
void drawThanks(QPainter& p, QSize size, Emblem emblem, const QString& name,
                const QString& fontPath);

}  // namespace pictures
