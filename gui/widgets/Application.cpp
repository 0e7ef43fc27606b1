/*
 * Creates the QApplication and then gives it the locale, names, style and font that the windows
 * rely on.
 */
#include "gui/widgets/Application.h"

#include <QStyleFactory>
#include <clocale>

#include "app/widgets/WindowFont.h"

namespace velmora {

std::unique_ptr<QApplication> createApplication(int& argc, char** argv) {
  auto application = std::make_unique<QApplication>(argc, argv);
  prepareApplication(*application);
  return application;
}

void prepareApplication(QApplication& application) {
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setApplicationName("Velmora");
  QApplication::setApplicationDisplayName("Velmora");
  QGuiApplication::setDesktopFileName("velmora");
  // create returns null for a style that is not available; the default style then stays.
  if (QStyle* fusion = QStyleFactory::create("Fusion")) QApplication::setStyle(fusion);
  application.setFont(windowFont());
}

}  // namespace velmora
