#pragma once

// GIF output, which Qt reads but cannot write.

#include <QByteArray>
#include <QColor>
#include <QImage>

namespace pictures {

// `image` as a GIF89a of at most 256 colours (median cut when it has more).
// Pixels less than 3/8 opaque become transparent; the others are laid over
// `matte` first, so that soft edges blend into the colour the picture is
// shown on rather than fringing.
QByteArray gifBytes(const QImage& image, const QColor& matte);

}  // namespace pictures
