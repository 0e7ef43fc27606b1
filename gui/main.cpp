// velmora: the window program.

#include <QMessageBox>
#include <cstdio>
#include <cstring>

#include "core/Version.h"
#include "gui/widgets/Application.h"
#include "gui/widgets/WindowProgram.h"
#include "platform/InstanceLock.h"

// Answers --version before any Qt object exists, so it works without a display. After that the
// order is application, instance lock, window program.
int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("%s\n", velmora::versionText().c_str());
    return 0;
  }
  std::unique_ptr<QApplication> application = velmora::createApplication(argc, argv);

  // One window program per user: a second start ends at once, silently,
  // and its argument is dropped.
  auto instance = velmora::InstanceLock::acquire();
  if (instance && !instance->held()) return 0;
  // A failed attempt at the lock is only reported; the window still opens.
  if (!instance) std::fprintf(stderr, "velmora: %s\n", instance.error().c_str());

  velmora::WindowProgramOptions options;
  // QApplication has already taken Qt's own options out of argc and argv.
  options.arguments.assign(argv + 1, argv + argc);
  auto program = velmora::WindowProgram::open(std::move(options));
  if (!program) {
    std::fprintf(stderr, "velmora: %s\n", program.error().c_str());
    QMessageBox::critical(nullptr, "Velmora", QString::fromStdString(program.error()));
    return 1;
  }
  // Closing the last window does not stop the event loop; the ended signal does, queued so that
  // the loop itself handles it.
  QApplication::setQuitOnLastWindowClosed(false);
  QObject::connect(program->get(), &velmora::WindowProgram::ended, application.get(),
                   &QCoreApplication::quit, Qt::QueuedConnection);
  (*program)->start();
  if ((*program)->finished()) return 0;
  return application->exec();
}
