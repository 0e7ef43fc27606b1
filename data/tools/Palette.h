#pragma once

// The one palette every picture draws from: cool light neutrals for the
// surfaces, a handful of device finishes, one blue accent and the three
// verdict colours. Keeping every colour here keeps the pictures one family.

#include <QColor>

namespace pictures {

// A surface finish: the light and dark ends of its vertical gradient and the
// colour of its outline.
struct Finish {
  QColor light;
  QColor dark;
  QColor edge;
};

namespace finish {
inline const Finish graphite{QColor(0x56, 0x5e, 0x69), QColor(0x2e, 0x34, 0x3b),
                             QColor(0x1c, 0x21, 0x27)};
inline const Finish titanium{QColor(0x6b, 0x74, 0x80), QColor(0x3b, 0x42, 0x4b),
                             QColor(0x24, 0x29, 0x2f)};
inline const Finish onyx{QColor(0x45, 0x4b, 0x53), QColor(0x1a, 0x1d, 0x22),
                         QColor(0x0f, 0x12, 0x15)};
inline const Finish silver{QColor(0xee, 0xf1, 0xf4), QColor(0xa9, 0xb2, 0xbc),
                           QColor(0x6d, 0x77, 0x83)};
inline const Finish pearl{QColor(0xfd, 0xfd, 0xfe), QColor(0xd2, 0xd8, 0xdf),
                          QColor(0x8c, 0x96, 0xa2)};
inline const Finish steel{QColor(0xc9, 0xd4, 0xe0), QColor(0x86, 0x95, 0xa6),
                          QColor(0x55, 0x62, 0x71)};
inline const Finish accent{QColor(0x6c, 0xaa, 0xe6), QColor(0x2f, 0x6f, 0xb6),
                           QColor(0x1f, 0x4f, 0x86)};
inline const Finish rubber{QColor(0x3d, 0x43, 0x4a), QColor(0x25, 0x29, 0x2e),
                           QColor(0x14, 0x17, 0x1a)};
}  // namespace finish

namespace colour {
inline const QColor ink(0x2b, 0x34, 0x40);
inline const QColor accent(0x35, 0x7d, 0xc8);
inline const QColor accentDeep(0x1f, 0x55, 0x94);
inline const QColor accentSoft(0xcf, 0xe3, 0xf8);
inline const QColor surfaceLight(0xf7, 0xf9, 0xfb);
inline const QColor surfaceDark(0xdc, 0xe3, 0xeb);
// What lies around a rounded tile: close to every window background.
inline const QColor surround(0xec, 0xf0, 0xf4);
// The active screen area of a device background: the preview plays the
// video there, so it is one flat colour, darker than any glass around it.
inline const QColor screenOff(0x0c, 0x11, 0x16);
inline const QColor glass(0x3a, 0x42, 0x4c);
inline const QColor glassDeep(0x2b, 0x31, 0x39);
inline const QColor shadow(0x1b, 0x27, 0x33);
inline const QColor led(0x4f, 0xd1, 0x8b);
inline const QColor ok(0x3f, 0xae, 0x6a);
inline const QColor bad(0xdd, 0x4f, 0x4f);
inline const QColor doubt(0xee, 0xa1, 0x2f);
inline const QColor sun(0xff, 0xd3, 0x6b);
inline const QColor skyHigh(0x58, 0xa2, 0xe4);
inline const QColor skyLow(0xcd, 0xe6, 0xfa);
inline const QColor hillFar(0x8a, 0xc9, 0x9c);
inline const QColor hillNear(0x4c, 0x9a, 0x68);
}  // namespace colour

}  // namespace pictures
