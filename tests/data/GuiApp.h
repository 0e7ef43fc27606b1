#pragma once

#include <QGuiApplication>

namespace velmora::test {

// Decoding JPEG and GIF and drawing text need a GUI application; one for the
// whole process, on the offscreen platform.
inline void ensureGuiApp() {
  if (QGuiApplication::instance()) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "data_tests";
  static char* argv[] = {name, nullptr};
  static QGuiApplication app(argc, argv);
}

}  // namespace velmora::test
