#pragma once

// The application object of the window program, made the way every window
// needs it. Qt's application object adopts the user's locale for the whole
// C library; right after it, numbers go back to the "C" locale (a point as
// the decimal separator), because frame rates and sizes are written with
// printf-style formats and read back with strtod into task lines and
// scripts, where "25,000" would split a field in two. Messages, character
// classes and collation stay the user's.
//
// Also: the application's name (the title of a message box without one),
// the Fusion style, so the fixed layout looks the same on every desktop, and
// the window font (app/widgets/WindowFont.h).

#include <QApplication>
#include <memory>

namespace velmora {

// `argc` and `argv` must outlive the application, as Qt requires.
std::unique_ptr<QApplication> createApplication(int& argc, char** argv);

// What createApplication does after the object exists; an application made
// elsewhere (a test's) gets the same treatment from it.
void prepareApplication(QApplication& application);

}  // namespace velmora
