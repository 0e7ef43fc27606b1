#pragma once

// The one QApplication of a GUI test process (offscreen under ctest), for
// every test that builds widgets or shows a dialog.

#include <QApplication>

namespace velmora::test {

inline QApplication& widgetsApplication() {
  if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance())) return *existing;
  static int argc = 1;
  static char name[] = "gui_tests";
  static char* argv[] = {name, nullptr};
  static QApplication application(argc, argv);
  return application;
}

}  // namespace velmora::test
