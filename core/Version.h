#pragma once

#include <string>

namespace velmora {

// The version number ("0.3.92"), shown in the main window's caption and in
// place of the version mark of the readme and the change log.
std::string versionNumber();

// "Velmora <version number>", the text every program prints for --version.
std::string versionText();

}  // namespace velmora
