// velmora: the window program.

#include <QMessageBox>
#include <cstdio>
#include <cstring>

#include "core/Version.h"
#include "gui/CloseSignals.h"
#include "gui/widgets/Application.h"
#include "gui/widgets/WindowProgram.h"

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("%s\n", velmora::versionText().c_str());
    return 0;
  }
  std::unique_ptr<QApplication> application = velmora::createApplication(argc, argv);

  velmora::WindowProgramOptions options;
  options.arguments.assign(argv + 1, argv + argc);
  auto program = velmora::WindowProgram::open(std::move(options));
  if (!program) {
    // One window program per user: a second start ends at once, silently,
    // and its argument is dropped. A signal during the start (the folder
    // chooser open) ends it as the Quit button would: without a word.
    if (velmora::WindowProgram::isAnotherWindow(program.error()) ||
        velmora::CloseSignals::received())
      return 0;
    std::fprintf(stderr, "velmora: %s\n", program.error().c_str());
    QMessageBox::critical(nullptr, "Velmora", QString::fromStdString(program.error()));
    return 1;
  }
  QApplication::setQuitOnLastWindowClosed(false);
  QObject::connect(program->get(), &velmora::WindowProgram::ended, application.get(),
                   &QCoreApplication::quit, Qt::QueuedConnection);
  (*program)->start();
  if ((*program)->finished()) return 0;
  return application->exec();
}
